-- Views of the charts window. Both take the closed bills' journal rows of Q_adisyon: one row per
-- payment line of a closed bill; not the placeholder of a bill still open (islem NULL) and not the
-- rows a table transfer moved to another bill (islem 'Transfer'). The day's parts are read from its
-- "yyyy-MM-dd" text, and the Turkish month and day names from their numbers, by the same expression
-- on both databases. indirim and servis are stored once per bill (on its last payment type's row),
-- so their sums are the bills' own; adstop counts the distinct bills.

-- Bill totals per year and month of closing. Gun is the month's name, ay its number (1 = Ocak).
CREATE VIEW Q_ADSAY AS
SELECT CAST(CASE a.ay WHEN 1 THEN 'Ocak' WHEN 2 THEN 'Şubat' WHEN 3 THEN 'Mart' WHEN 4 THEN 'Nisan'
                      WHEN 5 THEN 'Mayıs' WHEN 6 THEN 'Haziran' WHEN 7 THEN 'Temmuz' WHEN 8 THEN 'Ağustos'
                      WHEN 9 THEN 'Eylül' WHEN 10 THEN 'Ekim' WHEN 11 THEN 'Kasım' ELSE 'Aralık' END
            AS VARCHAR(10)) AS Gun,
       a.yil, a.ay,
       CAST(SUM(a.ind) AS DOUBLE PRECISION) AS indirim,
       CAST(SUM(a.servis) AS DOUBLE PRECISION) AS servis,
       CAST(SUM(a.tutar) AS DOUBLE PRECISION) AS tutar,
       CAST(COUNT(DISTINCT a.adisyon) AS INTEGER) AS adstop
FROM (SELECT CAST(SUBSTR(CAST(tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS yil,
             CAST(SUBSTR(CAST(tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS ay,
             COALESCE(ind, 0) AS ind, COALESCE(servis, 0) AS servis, COALESCE(tutar, 0) AS tutar, adisyon
      FROM Q_adisyon
      WHERE islem IS NOT NULL AND islem <> 'Transfer' AND tarih IS NOT NULL) a
GROUP BY a.yil, a.ay;

-- Bill totals per year and day of the week of closing. Gun is the day's name, gunno its number
-- (1 = Pazartesi ... 7 = Pazar). The weekday is computed from the year, month and day by integer
-- arithmetic (0 = Sunday), which both databases evaluate alike.
CREATE VIEW Q_ADSGUN3 AS
SELECT CAST(CASE w.gunno WHEN 1 THEN 'Pazartesi' WHEN 2 THEN 'Salı' WHEN 3 THEN 'Çarşamba' WHEN 4 THEN 'Perşembe'
                         WHEN 5 THEN 'Cuma' WHEN 6 THEN 'Cumartesi' ELSE 'Pazar' END
            AS VARCHAR(10)) AS Gun,
       w.yil, w.gunno,
       CAST(SUM(w.ind) AS DOUBLE PRECISION) AS indirim,
       CAST(SUM(w.servis) AS DOUBLE PRECISION) AS servis,
       CAST(SUM(w.tutar) AS DOUBLE PRECISION) AS tutar,
       CAST(COUNT(DISTINCT w.adisyon) AS INTEGER) AS adstop
FROM (SELECT d.yil,
             (d.y2 + d.y2 / 4 - d.y2 / 100 + d.y2 / 400
              + CASE d.ay WHEN 1 THEN 0 WHEN 2 THEN 3 WHEN 3 THEN 2 WHEN 4 THEN 5 WHEN 5 THEN 0 WHEN 6 THEN 3
                          WHEN 7 THEN 5 WHEN 8 THEN 1 WHEN 9 THEN 4 WHEN 10 THEN 6 WHEN 11 THEN 2 ELSE 4 END
              + d.gun + 6) % 7 + 1 AS gunno,
             d.ind, d.servis, d.tutar, d.adisyon
      FROM (SELECT c.yil, c.ay, c.gun, c.yil - CASE WHEN c.ay < 3 THEN 1 ELSE 0 END AS y2,
                   c.ind, c.servis, c.tutar, c.adisyon
            FROM (SELECT CAST(SUBSTR(CAST(tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS yil,
                         CAST(SUBSTR(CAST(tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS ay,
                         CAST(SUBSTR(CAST(tarih AS VARCHAR(10)), 9, 2) AS INTEGER) AS gun,
                         COALESCE(ind, 0) AS ind, COALESCE(servis, 0) AS servis, COALESCE(tutar, 0) AS tutar,
                         adisyon
                  FROM Q_adisyon
                  WHERE islem IS NOT NULL AND islem <> 'Transfer' AND tarih IS NOT NULL) c) d) w
GROUP BY w.yil, w.gunno;
