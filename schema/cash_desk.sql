-- Expense places: the names a cashier books an expense against, stored in the cash book's AADI.
CREATE TABLE Q_masraflar (
    M_ID @IDENTITY@,
    MASRAFYERI VARCHAR(50) DEFAULT ''
);

-- Expense lines of the cash book (CARIHESAP_ID set: collections, payments and transfers leave it NULL),
-- with their moment and the Turkish names of the month (AYY) and of the weekday (Gun), taken from the
-- day's "yyyy-MM-dd" text by the same arithmetic on both databases (Zeller's congruence: 0 is Saturday).
CREATE VIEW Q_Masraf_graf AS
SELECT c.KAYIT_NO, c.CARIHESAP_ID, c.HESNO, c.HESADI, c.DOVIZ_ID, c.Grup, c.Saat, c.Tarih, c.Detay, c.Islem,
       c.Q_odemetipi, c.Borc, c.Alacak, c.Bakiye, c.SIRKET, c.AHESAP, c.AADI, c.AGRUP, c.zaman,
       CAST(CASE c.m WHEN 1 THEN 'Ocak' WHEN 2 THEN 'Şubat' WHEN 3 THEN 'Mart' WHEN 4 THEN 'Nisan'
                     WHEN 5 THEN 'Mayıs' WHEN 6 THEN 'Haziran' WHEN 7 THEN 'Temmuz' WHEN 8 THEN 'Ağustos'
                     WHEN 9 THEN 'Eylül' WHEN 10 THEN 'Ekim' WHEN 11 THEN 'Kasım' WHEN 12 THEN 'Aralık' END
            AS VARCHAR(15)) AS AYY,
       CAST(CASE (c.d + (13 * (c.mm + 1)) / 5 + c.yy % 100 + (c.yy % 100) / 4 + (c.yy / 100) / 4 + 5 * (c.yy / 100)) % 7
                 WHEN 0 THEN 'Cumartesi' WHEN 1 THEN 'Pazar' WHEN 2 THEN 'Pazartesi' WHEN 3 THEN 'Salı'
                 WHEN 4 THEN 'Çarşamba' WHEN 5 THEN 'Perşembe' WHEN 6 THEN 'Cuma' END
            AS VARCHAR(10)) AS Gun
FROM (SELECT n.*,
             CASE WHEN n.m < 3 THEN n.m + 12 ELSE n.m END AS mm,
             CASE WHEN n.m < 3 THEN n.y - 1 ELSE n.y END AS yy
      FROM (SELECT k.KAYIT_NO, k.CARIHESAP_ID, k.HESNO, k.HESADI, k.DOVIZ_ID, k.Grup, k.Saat, k.Tarih, k.Detay,
                   k.Islem, k.Q_odemetipi, k.Borc, k.Alacak, k.Bakiye, k.SIRKET, k.AHESAP, k.AADI, k.AGRUP,
                   @DATETIME(k.Tarih, k.Saat)@ AS zaman,
                   CAST(SUBSTR(CAST(k.Tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS y,
                   CAST(SUBSTR(CAST(k.Tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS m,
                   CAST(SUBSTR(CAST(k.Tarih AS VARCHAR(10)), 9, 2) AS INTEGER) AS d
            FROM Q_Kasa_Detay k
            WHERE k.CARIHESAP_ID IS NOT NULL AND k.Tarih IS NOT NULL) n) c;
