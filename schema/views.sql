-- Views over the tables of open_tables.sql, settings.sql and journals.sql. A view is created when it
-- is missing, and all are made again when a definition here changes. Every "zaman" is the row's day
-- joined with its "HH:mm:ss" time text (@DATETIME@; NULL when the text is no time of day), the value
-- on which report periods are filtered. Computed columns carry an explicit CAST so that both databases
-- report the intended type.

-- Time text of each table's latest order line (the highest QD_ID, so a table open across midnight
-- still shows its last order). The grouped maximum reads the index on (hall_name, Masa, QD_ID) once
-- per hall, whatever the number of lines per table.
CREATE VIEW Q_table_time AS
SELECT d.hall_name, d.Masa AS masa, CAST(d.sip_time AS VARCHAR(10)) AS sonsip
FROM (SELECT x.hall_name, x.Masa, MAX(x.QD_ID) AS last_id FROM Q_master_detay x GROUP BY x.hall_name, x.Masa) m
JOIN Q_master_detay d ON d.QD_ID = m.last_id AND d.hall_name = m.hall_name AND d.Masa = m.Masa;

-- One row per product that has a quick-sale number, with its group's category and the kitchen
-- department its group prints on (the first in name order when halls differ; the quick add takes the
-- department of its own hall wherever that hall has a row for the group).
CREATE VIEW Q_FAST_SALE AS
SELECT i.ADI, i.GRUP,
       CAST(COALESCE((SELECT MIN(g.CATEGORY) FROM Q_Grups g WHERE g.GRUP = i.GRUP), '') AS VARCHAR(20)) AS CATEGORY,
       i.KODU, i.MALIYET, i.SFIYAT, i.SATNO,
       CAST(COALESCE((SELECT MIN(s.DEPARTMENT) FROM Q_Admin_Second s WHERE s.GRUP = i.GRUP), '') AS VARCHAR(20)) AS DEPARTMENT
FROM Q_ITEMS i
WHERE COALESCE(i.SATNO, 0) <> 0;

-- Discount base per table: the sum of the lines whose product may be discounted (one row per table
-- that has such lines). A line is excluded from discount when its name, or its product's name, is
-- listed in Q_ITEMS_IND.
CREATE VIEW Q_master_detay_w_n AS
SELECT d.hall_name, d.Masa AS masa, CAST(SUM(d.total) AS DOUBLE PRECISION) AS total
FROM Q_master_detay d
WHERE NOT EXISTS (SELECT 1 FROM Q_ITEMS_IND x WHERE x.ADI = d.ReceteAdi
                  OR EXISTS (SELECT 1 FROM Q_ITEMS i WHERE i.KODU = d.ReceteKodu AND i.ADI = x.ADI))
GROUP BY d.hall_name, d.Masa;

-- The lines excluded from discount, one row per line; the base above plus their sum is the table's total.
CREATE VIEW Q_master_detay_w_y AS
SELECT d.QD_ID, d.hall_name, d.Masa AS masa, d.ReceteKodu, d.ReceteAdi, d.total
FROM Q_master_detay d
WHERE EXISTS (SELECT 1 FROM Q_ITEMS_IND x WHERE x.ADI = d.ReceteAdi
              OR EXISTS (SELECT 1 FROM Q_ITEMS i WHERE i.KODU = d.ReceteKodu AND i.ADI = x.ADI));

-- The bill journal with the time of closing.
CREATE VIEW Q_Ads AS
SELECT ADS_NO, adisyon, islem, tarih, saat, kasiyer, garson, cari, tutar, ind, servis, kuver, pax, detay,
       hall_name, masa, PC_NAME, PC_USER, PC_TARIHI,
       @DATETIME(tarih, saat)@ AS zaman
FROM Q_adisyon;

-- The cash book with the time of each movement.
CREATE VIEW Q_kasa_sorgu AS
SELECT KAYIT_NO, HESADI, Tarih, Saat, Detay, Islem, Q_odemetipi, Alacak, Borc, Bakiye, CARIHESAP_ID, HESNO,
       Grup, AHESAP, AADI, AGRUP, DOVIZ_ID, ADEGIS, FDETAY, tfol, SIRKET, bileklik, subeonay,
       PC_NAME, PC_USER, PC_TARIHI,
       @DATETIME(Tarih, Saat)@ AS zaman
FROM Q_Kasa_Detay;

-- Stock movements with their time and their price and amount net of VAT (Kdv percent).
CREATE VIEW Q_ITEMS_MOVE_PRODUCT AS
SELECT S_ID, tarih, Saat, Islem, adsno, hall_name, waiter, HESNO, HESADI, hesgrup, StokKodu, StokAdi, Grup,
       department, Olcu, Birim, BIRIMMIK, AMBMIKTAR, Adet, Giren, Cikan, Zayi, tuketim, urun, Maliyet, Fiyat,
       Tutar, Kdv, KdvTutari, Vade, afiyat, ack, subeonay, ozet, fno, irsno, receno, uretno, ISKONTO1,
       ISKONTO2, ISKTUTAR1, ISKTUTAR2, PC_NAME, PC_USER, PC_TARIHI, ReceteAdi,
       @DATETIME(tarih, Saat)@ AS zaman,
       CAST(CASE WHEN COALESCE(Kdv, 0) = -100 THEN Fiyat
                 ELSE Fiyat * 100 / (100 + COALESCE(Kdv, 0)) END AS DOUBLE PRECISION) AS kdvsizfiyfat,
       CAST(CASE WHEN COALESCE(Kdv, 0) = -100 THEN Tutar
                 ELSE Tutar * 100 / (100 + COALESCE(Kdv, 0)) END AS DOUBLE PRECISION) AS kdvsiztutfat,
       CAST('' AS VARCHAR(10)) AS sirket,
       CAST('' AS VARCHAR(100)) AS sube
FROM Q_Items_mov;

-- Per hall: the amount due of its open tables and its occupancy in percent (open tables over the
-- tables on the map, i.e. other than table "0"; 0 for a hall without any).
CREATE VIEW Q_acikmasa AS
SELECT h.hall_name,
       CAST(COALESCE((SELECT SUM(t.subtotal) FROM Q_master_table t
                      WHERE t.hall_name = h.hall_name AND t.subtotal > 0), 0) AS DOUBLE PRECISION) AS toplam,
       CAST(CASE WHEN (SELECT COUNT(*) FROM Q_master_table t WHERE t.hall_name = h.hall_name AND t.Masa <> '0') = 0
                 THEN 0
                 ELSE 100.0 * (SELECT COUNT(*) FROM Q_master_table t
                               WHERE t.hall_name = h.hall_name AND t.Masa <> '0' AND t.subtotal > 0)
                      / (SELECT COUNT(*) FROM Q_master_table t WHERE t.hall_name = h.hall_name AND t.Masa <> '0')
            END AS DOUBLE PRECISION) AS oran
FROM (SELECT hall_name FROM Q_Admin UNION SELECT hall_name FROM Q_master_table) h;

-- The lines of the open tables as the fiscal register takes them, one row per order line (QD_ID gives
-- the order of entry). The product is the line's ReceteKodu in Q_ITEMS; its DEPARTMENT is its register
-- department, kept only when Q_yazarkasa_dep defines it (else empty, so the line is refused before
-- anything reaches the register), with that department's register number KSM. toplam and total are
-- the line's total. Adsno is the line's bill number, or the table header's for a line added after the
-- last bill print.
CREATE VIEW Q_YAZARKASA_POS AS
SELECT d.QD_ID, d.hall_name, d.Masa AS masa,
       CAST(d.total AS DOUBLE PRECISION) AS toplam,
       CAST(COALESCE((SELECT MIN(i.KDV) FROM Q_ITEMS i WHERE i.KODU = d.ReceteKodu), 0) AS DOUBLE PRECISION) AS KDV,
       CAST(COALESCE((SELECT MIN(y.DEPARTMENT) FROM Q_yazarkasa_dep y
                      WHERE y.DEPARTMENT <> ''
                        AND y.DEPARTMENT = (SELECT MIN(i.DEPARTMENT) FROM Q_ITEMS i WHERE i.KODU = d.ReceteKodu)),
                     '') AS VARCHAR(20)) AS DEPARTMENT,
       CAST(COALESCE((SELECT MIN(y.KSM) FROM Q_yazarkasa_dep y
                      WHERE y.DEPARTMENT <> ''
                        AND y.DEPARTMENT = (SELECT MIN(i.DEPARTMENT) FROM Q_ITEMS i WHERE i.KODU = d.ReceteKodu)),
                     '') AS VARCHAR(10)) AS KSM,
       d.ReceteAdi, d.adet, d.bfiyat, d.total,
       CAST(CASE WHEN COALESCE(d.Adsno, 0) <> 0 THEN d.Adsno
                 ELSE COALESCE((SELECT MIN(t.Adsno) FROM Q_master_table t
                                WHERE t.hall_name = d.hall_name AND t.Masa = d.Masa), 0)
            END AS DOUBLE PRECISION) AS Adsno
FROM Q_master_detay d;
