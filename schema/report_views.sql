-- The report views of the period reports (report selector, cash reports, cashier report, customer
-- statements), read-only, each commented with the rows it takes. Every "zaman" is the row's day joined
-- with its time text (@DATETIME@), the value a period is decided on; a view with a zaman of each row
-- also carries the day and the time text it is made of, which the dialect's period test compares first.
-- A view whose rows carry only a day says so, and its readers compare that day with the period's days.
-- Flags and amounts are compared as numbers. These views read tables only (no view of views.sql), so a
-- view there can be made again alone.

-- Invoice headers, one row per invoice; written by the invoice window and by outside programs, created
-- empty so that every report over it runs.
CREATE TABLE Q_invoice (
    SiraNo @IDENTITY@,
    HESNO VARCHAR(20) DEFAULT '',
    HESADI VARCHAR(80) DEFAULT '',
    hesgrup VARCHAR(15) DEFAULT '',
    tur VARCHAR(20) DEFAULT '',
    Fno VARCHAR(20) DEFAULT '',
    fatno VARCHAR(20) DEFAULT '',
    tarih DATE,
    saat VARCHAR(8) DEFAULT '',
    IrsaliyeNo VARCHAR(20) DEFAULT '',
    Department VARCHAR(20) DEFAULT '',
    Durum VARCHAR(20) DEFAULT '',
    Fgrup VARCHAR(20) DEFAULT '',
    Opsiyon DOUBLE PRECISION DEFAULT 0,
    iskonto DOUBLE PRECISION DEFAULT 0,
    Vadeoran DOUBLE PRECISION DEFAULT 0,
    VadeTutar DOUBLE PRECISION DEFAULT 0,
    KDV DOUBLE PRECISION DEFAULT 0,
    KDVTutar DOUBLE PRECISION DEFAULT 0,
    Tutar DOUBLE PRECISION DEFAULT 0,
    Toplam DOUBLE PRECISION DEFAULT 0,
    emp VARCHAR(50) DEFAULT '',
    kayit_tar DATE,
    kayit_saat VARCHAR(8) DEFAULT '',
    ACK VARCHAR(250) DEFAULT '',
    odemetipi VARCHAR(50) DEFAULT '',
    KASAADI VARCHAR(80) DEFAULT '',
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT '',
    PC_TARIHI VARCHAR(100) DEFAULT '',
    vadetar DATE,
    sirket VARCHAR(10) DEFAULT ''
);
CREATE INDEX ix_q_invoice_kayit_tar ON Q_invoice (kayit_tar);

-- Invoice headers: every row of Q_invoice. Periods on kayit_tar, a day.
CREATE VIEW Q_invoicev AS
SELECT SiraNo, HESNO, HESADI, hesgrup, tur, Fno, fatno, tarih, saat, IrsaliyeNo, Department, Durum, Fgrup,
       Opsiyon, iskonto, Vadeoran, VadeTutar, KDV, KDVTutar, Tutar, Toplam, emp, kayit_tar, kayit_saat, ACK,
       odemetipi, KASAADI, PC_NAME, PC_USER, PC_TARIHI, vadetar, sirket
FROM Q_invoice;

-- Credit given to named customers: the account rows of bill postings (no cash-book pair) in the payment
-- type "KREDI" on accounts other than a hall's own ("Kasa"), with the cashier who closed the bill.
CREATE VIEW Q_Customer_Kredi AS
SELECT d.HESADI, d.Borc, d.indirim, d.Alacak,
       CAST(COALESCE((SELECT MIN(a.kasiyer) FROM Q_adisyon a WHERE a.adisyon = d.ads AND a.islem = 'KREDI'), '')
            AS VARCHAR(50)) AS kasiyer,
       d.Tarih, @DATETIME(d.Tarih, d.Saat)@ AS zaman, d.Saat
FROM Q_Customer_details d
WHERE d.CARIHESAP_ID IS NULL AND d.Q_odemetipi = 'KREDI' AND d.Grup <> 'Kasa';

-- Collections from and payments to customer accounts at the cash desk: the cash-book rows (not
-- expenses) whose counter-account is a customer card; cari is the account's name, HESADI the cash box.
CREATE VIEW Q_Customer_tahted AS
SELECT k.AADI AS cari, k.HESADI, k.Q_odemetipi, k.Borc, k.Alacak,
       k.Tarih, @DATETIME(k.Tarih, k.Saat)@ AS zaman, k.Saat
FROM Q_Kasa_Detay k
WHERE k.CARIHESAP_ID IS NULL AND k.AHESAP <> ''
  AND EXISTS (SELECT 1 FROM Q_Customer c WHERE c.HESNO = k.AHESAP);

-- Expense lines of the cash boxes: the cash-book rows with an expense mark.
CREATE VIEW Q_Kasiyer_islem_MASRAF AS
SELECT @DATETIME(k.Tarih, k.Saat)@ AS zaman, k.HESADI AS KASAADI,
       CAST(COALESCE((SELECT MIN(b.ACIKLAMA) FROM Q_Kasa b WHERE b.KASAADI = k.HESADI), '') AS VARCHAR(20)) AS ACIKLAMA,
       k.HESADI, k.Tarih, k.Saat, k.Detay, k.Islem, k.Q_odemetipi, k.Borc, k.Alacak, k.Bakiye, k.CARIHESAP_ID,
       k.AHESAP, k.AADI, k.AGRUP
FROM Q_Kasa_Detay k
WHERE k.CARIHESAP_ID IS NOT NULL;

-- Collection lines of the cash boxes: money in that is neither an expense nor half of a transfer
-- between boxes (bill collections and collections from accounts).
CREATE VIEW Q_Kasiyer_islem_TAHSIL AS
SELECT @DATETIME(k.Tarih, k.Saat)@ AS zaman, k.HESADI AS KASAADI,
       CAST(COALESCE((SELECT MIN(b.ACIKLAMA) FROM Q_Kasa b WHERE b.KASAADI = k.HESADI), '') AS VARCHAR(20)) AS ACIKLAMA,
       k.HESADI, k.Tarih, k.Saat, k.Detay, k.Islem, k.Q_odemetipi, k.Borc, k.Alacak, k.Bakiye, k.CARIHESAP_ID,
       k.AHESAP, k.AADI, k.AGRUP
FROM Q_Kasa_Detay k
WHERE k.CARIHESAP_ID IS NULL AND COALESCE(k.DOVIZ_ID, 0) = 0 AND k.Alacak > 0;

-- Balance lines of the cash boxes: every cash-book row, its Bakiye the money in less the money out.
CREATE VIEW Q_Kasiyer_bakiye AS
SELECT @DATETIME(k.Tarih, k.Saat)@ AS zaman, k.HESADI AS KASAADI,
       CAST(COALESCE((SELECT MIN(b.ACIKLAMA) FROM Q_Kasa b WHERE b.KASAADI = k.HESADI), '') AS VARCHAR(20)) AS ACIKLAMA,
       k.HESADI, k.Tarih, k.Saat, k.Detay, k.Islem, k.Q_odemetipi, k.Borc, k.Alacak,
       CAST(COALESCE(k.Alacak, 0) - COALESCE(k.Borc, 0) AS DOUBLE PRECISION) AS Bakiye, k.CARIHESAP_ID,
       k.AHESAP, k.AADI, k.AGRUP
FROM Q_Kasa_Detay k;

-- Every stock movement with its time (the cashier report's sold products).
CREATE VIEW Q_ITEMS_Move AS
SELECT m.S_ID, m.StokKodu, m.StokAdi, m.Grup, m.Adet, m.Maliyet, m.Fiyat, m.Tutar, m.Islem, m.urun, m.tarih,
       @DATETIME(m.tarih, m.Saat)@ AS zaman, m.Saat
FROM Q_Items_mov m;

-- Cancelled bills: the audit rows "Adisyon Iptal" of the closed bills' cancellation; Expr1 is the
-- row's detail text (the bill and its customer).
CREATE VIEW Q_ads_iptal AS
SELECT @DATETIME(b.GUN, b.ZAMAN)@ AS zaman, b.S_ID, b.GUN, b.deta AS Expr1, b.garson, b.username, b.hall_name,
       b.masa, b.total, b.adisyon, b.sebep, b.URUN_ADI, b.ZAMAN AS saat
FROM Q_bugs b
WHERE b.sebep = 'Adisyon Iptal';

-- Lines of unpaid and complimentary closes: the stock movements "ODENMEZ" and "IKRAM" (products and
-- their ingredients), with the bill's table from the bill journal and the amounts net of VAT.
CREATE VIEW Q_Odenmez AS
SELECT @DATETIME(m.tarih, m.Saat)@ AS zaman, m.adsno AS adisyon, m.S_ID, m.tarih, m.Saat, m.waiter, m.ozet, m.fno,
       m.irsno, m.receno, m.Islem, m.HESNO, m.HESADI, m.hesgrup, m.StokKodu, m.StokAdi, m.Grup, m.department,
       m.Olcu, m.Birim, m.BIRIMMIK, m.AMBMIKTAR, m.Adet, m.Giren, m.Cikan, m.Zayi, m.tuketim, m.urun, m.Maliyet,
       m.Fiyat, m.Tutar, m.Kdv, m.KdvTutari, m.Vade, m.afiyat, m.hall_name, m.adsno, m.uretno, m.ISKONTO1,
       m.ISKONTO2, m.ISKTUTAR1, m.ISKTUTAR2, m.PC_NAME, m.PC_USER, m.PC_TARIHI,
       CAST(CASE WHEN COALESCE(m.Kdv, 0) = -100 THEN m.Tutar
                 ELSE m.Tutar * 100 / (100 + COALESCE(m.Kdv, 0)) END AS DOUBLE PRECISION) AS kdvsiztutfat,
       CAST(CASE WHEN COALESCE(m.Kdv, 0) = -100 THEN m.Fiyat
                 ELSE m.Fiyat * 100 / (100 + COALESCE(m.Kdv, 0)) END AS DOUBLE PRECISION) AS kdvsizfiyfat,
       CAST('' AS VARCHAR(10)) AS sirket, m.ack, CAST('' AS VARCHAR(100)) AS sube, m.subeonay,
       CAST(COALESCE((SELECT MIN(a.masa) FROM Q_adisyon a WHERE a.adisyon = m.adsno), '') AS VARCHAR(80)) AS masa
FROM Q_Items_mov m
WHERE m.Islem IN ('ODENMEZ', 'IKRAM');

-- The products (urun 1) of unpaid and complimentary closes, with their group's category (GRUPLAR) and
-- whether it is food (YIYEICE 1 for the category "Yiyecek"), the product's list prices (SFIYAT, and
-- SFIYAT1 the price times the quantity) and Expr1 the amount at list price less the amount charged. A
-- group name and a product code are unique (ux_q_grups_grup, ux_q_items_kodu), so each join finds at
-- most one row, read once per group or product rather than once per movement, and left out when the
-- reader takes none of its columns.
CREATE VIEW Q_Odenmez_ikramS AS
SELECT @DATETIME(m.tarih, m.Saat)@ AS zaman,
       CAST(COALESCE(g.CATEGORY, '') AS VARCHAR(20)) AS GRUPLAR,
       CAST(CASE WHEN g.CATEGORY = 'Yiyecek' THEN 1 ELSE 0 END AS INTEGER) AS YIYEICE,
       m.S_ID, m.tarih, m.Saat, m.waiter, m.ozet, m.fno, m.irsno, m.receno, m.Islem, m.HESNO, m.HESADI, m.hesgrup,
       m.StokKodu, m.StokAdi, m.Grup, m.department, m.Olcu, m.Birim, m.BIRIMMIK, m.AMBMIKTAR, m.Adet, m.Giren,
       m.Cikan, m.Zayi, m.tuketim, m.urun, m.Maliyet, m.Fiyat, m.Tutar, m.Kdv, m.KdvTutari, m.Vade, m.afiyat,
       m.hall_name, m.adsno, m.uretno, m.ISKONTO1, m.ISKONTO2, m.ISKTUTAR1, m.ISKTUTAR2, m.PC_NAME, m.PC_USER,
       m.PC_TARIHI,
       CAST(COALESCE(i.SFIYAT, 0) AS DOUBLE PRECISION) AS SFIYAT,
       CAST(COALESCE(i.SFIYAT, 0) * COALESCE(m.Adet, 0) AS DOUBLE PRECISION) AS SFIYAT1,
       CAST(COALESCE(i.SFIYAT, 0) * COALESCE(m.Adet, 0) - COALESCE(m.Tutar, 0) AS DOUBLE PRECISION) AS Expr1,
       m.urun AS urunmu, m.ack
FROM Q_Items_mov m
LEFT JOIN Q_Grups g ON g.GRUP = m.Grup
LEFT JOIN Q_ITEMS i ON i.KODU = m.StokKodu
WHERE m.Islem IN ('ODENMEZ', 'IKRAM') AND m.urun = 1;

-- Product waste: the stock movements "Zayi" (waste entries and returns booked as waste), pers the
-- waiter who booked it. Periods on tarih, a day.
CREATE VIEW Q_urun_zayi AS
SELECT m.S_ID, m.tarih, m.Saat, m.waiter, m.Islem, m.HESNO, m.HESADI, m.hesgrup, m.StokKodu, m.StokAdi, m.Grup,
       m.department, m.Olcu, m.Birim, m.BIRIMMIK, m.AMBMIKTAR, m.Adet, m.Giren, m.Cikan, m.Zayi, m.tuketim, m.urun,
       m.Maliyet, m.Fiyat, m.Tutar, m.Kdv, m.KdvTutari, m.Vade, m.afiyat, m.PC_NAME, m.PC_USER, m.PC_TARIHI,
       m.waiter AS pers, CAST('' AS VARCHAR(10)) AS sirket,
       @DATETIME(m.tarih, m.Saat)@ AS zaman
FROM Q_Items_mov m
WHERE m.Islem = 'Zayi';

-- Waste and consumption entries: every row of the waste journal; a waste entry's quantity is its Zayi,
-- consumption has no writer (tuketim 0). The journal has no row number (Z_ID 0).
CREATE VIEW Q_zayi_tuketim AS
SELECT @DATETIME(z.tarih, z.Saat)@ AS zaman, CAST(0 AS BIGINT) AS Z_ID, z.StokKodu, z.StokAdi, z.Grup, z.department,
       z.Olcu, z.Birim, z.BIRIMMIK, CAST('' AS VARCHAR(10)) AS AMBMIKTAR, z.Adet,
       CAST(CASE WHEN z.Islem = 'Zayi' THEN z.Adet ELSE 0 END AS DOUBLE PRECISION) AS Zayi,
       CAST(CASE WHEN z.Islem = 'Zayi' THEN 0 ELSE z.Adet END AS DOUBLE PRECISION) AS tuketim,
       z.tarih, z.Saat AS saat, z.waiter AS emp, z.tarih AS kayittar, z.Fiyat, z.Tutar,
       CAST(0 AS DOUBLE PRECISION) AS KdvTutari
FROM Q_Items_zayi z;

-- Staff consumption: the products (urun 1) of unpaid and complimentary closes on accounts of the
-- customer group "Personel", with their group's category joined as in Q_Odenmez_ikramS.
CREATE VIEW Q_zayipersonel AS
SELECT @DATETIME(m.tarih, m.Saat)@ AS zaman,
       CAST(COALESCE(g.CATEGORY, '') AS VARCHAR(20)) AS GRUPLAR,
       CAST(CASE WHEN g.CATEGORY = 'Yiyecek' THEN 1 ELSE 0 END AS INTEGER) AS YIYEICE,
       m.S_ID, m.tarih, m.Saat, m.waiter, m.ozet, m.fno, m.irsno, m.receno, m.Islem, m.HESNO, m.HESADI, m.hesgrup,
       m.StokKodu, m.StokAdi, m.Grup, m.department, m.Olcu, m.Birim, m.BIRIMMIK, m.AMBMIKTAR, m.Adet, m.Giren,
       m.Cikan, m.Zayi, m.tuketim, m.urun, m.Maliyet, m.Fiyat, m.Tutar, m.Kdv, m.KdvTutari, m.Vade, m.afiyat,
       m.hall_name, m.adsno, m.uretno
FROM Q_Items_mov m
LEFT JOIN Q_Grups g ON g.GRUP = m.Grup
WHERE m.Islem IN ('ODENMEZ', 'IKRAM') AND m.urun = 1 AND m.hesgrup = 'Personel';

-- Average prices by sale: per day and product, the quantity and amount sold (products, "Satış") and
-- the average price (amount over quantity, 0 without quantity). Periods on Tarih, a day.
CREATE VIEW Q_cikan_urun_ort AS
SELECT m.tarih AS Tarih, m.StokKodu, m.StokAdi, m.Grup,
       CAST(SUM(m.Adet) AS DOUBLE PRECISION) AS Adet, CAST(SUM(m.Tutar) AS DOUBLE PRECISION) AS Tutar,
       CAST(CASE WHEN SUM(m.Adet) = 0 THEN 0 ELSE SUM(m.Tutar) / SUM(m.Adet) END AS DOUBLE PRECISION) AS OrtFiyat
FROM Q_Items_mov m
WHERE m.Islem = 'Satış' AND m.urun = 1
GROUP BY m.tarih, m.StokKodu, m.StokAdi, m.Grup;

-- Account movements: every row of Q_Customer_details with its time.
CREATE VIEW Q_CUSTOMER_MOVE AS
SELECT @DATETIME(d.Tarih, d.Saat)@ AS zaman, d.KAYIT_NO, d.CARIHESAP_ID, d.HESNO, d.HESADI, d.DOVIZ_ID, d.Grup,
       d.irsno, d.fno, d.Saat, d.Tarih, d.ads, d.Detay, d.Islem, d.Q_odemetipi, d.Borc, d.Alacak, d.Garson, d.Salon,
       d.Pax, d.indirim, d.mahsup, d.toplu, d.PC_NAME, d.sirket, d.sube, d.subeonay
FROM Q_Customer_details d;

-- Income by food and drink group: the amounts of the sold products ("Satış", urun 1) with their group's
-- category and department. A group name is unique (ux_q_grups_grup), so the join finds at most one
-- category, read once per group rather than once per movement.
CREATE VIEW Q_yiyecek_icecek_grup AS
SELECT m.Tutar,
       CAST(COALESCE(g.CATEGORY, '') AS VARCHAR(20)) AS CATEGORY,
       m.Grup AS GRUP, m.department,
       m.tarih, @DATETIME(m.tarih, m.Saat)@ AS zaman, m.Saat
FROM Q_Items_mov m
LEFT JOIN Q_Grups g ON g.GRUP = m.Grup
WHERE m.Islem = 'Satış' AND m.urun = 1;

-- The covers of each closed bill, counted once: every close writes the bill's covers (Pax) on the
-- hall's own account rows (group "Kasa"), one or two per payment line; the journal's pax is written by
-- the quick closes alone. A bill is its number (ads) on its day of closing in its hall; a cancelled
-- bill's account rows are deleted with it.
CREATE VIEW Q_adisyon_kuver AS
SELECT d.ads AS adisyon, d.Tarih, d.Salon, CAST(MAX(COALESCE(d.Pax, 0)) AS DOUBLE PRECISION) AS pax,
       MIN(@DATETIME(d.Tarih, d.Saat)@) AS zaman
FROM Q_Customer_details d
WHERE d.ads > 0 AND d.Grup = 'Kasa'
GROUP BY d.ads, d.Tarih, d.Salon;

-- Covers per day and hall: the covers of the bills closed on the day in the hall, each bill counted once
-- as in Q_adisyon_kuver (the bill's account row of the most covers, the first of those). Periods on
-- Tarih, a day, which reaches the account rows' day index: on SQLite through one grouping only, where
-- each bill's row of the most covers is picked beside its siblings; PostgreSQL carries it through two,
-- and there the grouping per bill costs less than a look at each row's siblings.
-- Ay and Gun are the month's and the weekday's Turkish names, taken from the day's "yyyy-MM-dd" text by
-- the same arithmetic on both databases (Zeller's congruence: 0 is Saturday).
CREATE VIEW Q_kuver AS
SELECT c.kuver, c.Tarih, c.Salon,
       CAST(CASE c.m WHEN 1 THEN 'Ocak' WHEN 2 THEN 'Şubat' WHEN 3 THEN 'Mart' WHEN 4 THEN 'Nisan'
                     WHEN 5 THEN 'Mayıs' WHEN 6 THEN 'Haziran' WHEN 7 THEN 'Temmuz' WHEN 8 THEN 'Ağustos'
                     WHEN 9 THEN 'Eylül' WHEN 10 THEN 'Ekim' WHEN 11 THEN 'Kasım' WHEN 12 THEN 'Aralık' END
            AS VARCHAR(10)) AS Ay,
       CAST(CASE (c.d + (13 * (c.mm + 1)) / 5 + c.yy % 100 + (c.yy % 100) / 4 + (c.yy / 100) / 4 + 5 * (c.yy / 100)) % 7
                 WHEN 0 THEN 'Cumartesi' WHEN 1 THEN 'Pazar' WHEN 2 THEN 'Pazartesi' WHEN 3 THEN 'Salı'
                 WHEN 4 THEN 'Çarşamba' WHEN 5 THEN 'Perşembe' WHEN 6 THEN 'Cuma' END
            AS VARCHAR(10)) AS Gun
FROM (SELECT n.kuver, n.Tarih, n.Salon, n.m, n.d,
             CASE WHEN n.m < 3 THEN n.m + 12 ELSE n.m END AS mm,
             CASE WHEN n.m < 3 THEN n.y - 1 ELSE n.y END AS yy
      FROM (SELECT CAST(SUM(COALESCE(b.Pax, 0)) AS DOUBLE PRECISION) AS kuver, b.Tarih, b.Salon,
                   CAST(SUBSTR(CAST(b.Tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS y,
                   CAST(SUBSTR(CAST(b.Tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS m,
                   CAST(SUBSTR(CAST(b.Tarih AS VARCHAR(10)), 9, 2) AS INTEGER) AS d
@SQLITE@
            FROM Q_Customer_details b
            WHERE b.ads > 0 AND b.Grup = 'Kasa'
              AND NOT EXISTS (SELECT 1 FROM Q_Customer_details x
                              WHERE x.ads = b.ads AND x.Grup = 'Kasa'
                                AND (x.Tarih = b.Tarih OR (x.Tarih IS NULL AND b.Tarih IS NULL))
                                AND (x.Salon = b.Salon OR (x.Salon IS NULL AND b.Salon IS NULL))
                                AND (COALESCE(x.Pax, 0) > COALESCE(b.Pax, 0)
                                     OR (COALESCE(x.Pax, 0) = COALESCE(b.Pax, 0) AND x.KAYIT_NO < b.KAYIT_NO)))
@POSTGRES@
            FROM (SELECT d.Tarih, d.Salon, MAX(COALESCE(d.Pax, 0)) AS Pax
                  FROM Q_Customer_details d
                  WHERE d.ads > 0 AND d.Grup = 'Kasa'
                  GROUP BY d.ads, d.Tarih, d.Salon) b
@END@
            GROUP BY b.Tarih, b.Salon) n) c;

-- Product sales net of VAT: the sold products ("Satış", urun 1) with their group's category, the amount
-- net of VAT (NETFIYAT) and the VAT in it (KDVSI) at the line's rate; the category joined as in
-- Q_yiyecek_icecek_grup.
CREATE VIEW Q_URUN_SAT_KDV AS
SELECT m.Grup,
       CAST(COALESCE(g.CATEGORY, '') AS VARCHAR(20)) AS Kategori,
       m.StokAdi AS Urun, m.Maliyet, m.Tutar, m.Adet,
       CAST(CASE WHEN COALESCE(m.Kdv, 0) = -100 THEN m.Tutar
                 ELSE m.Tutar * 100 / (100 + COALESCE(m.Kdv, 0)) END AS DOUBLE PRECISION) AS NETFIYAT,
       CAST(CASE WHEN COALESCE(m.Kdv, 0) = -100 THEN 0
                 ELSE m.Tutar - m.Tutar * 100 / (100 + COALESCE(m.Kdv, 0)) END AS DOUBLE PRECISION) AS KDVSI,
       m.tarih, @DATETIME(m.tarih, m.Saat)@ AS zaman, m.Saat
FROM Q_Items_mov m
LEFT JOIN Q_Grups g ON g.GRUP = m.Grup
WHERE m.Islem = 'Satış' AND m.urun = 1;

-- VAT of bill payments: each payment row of the bill journal split over the VAT rates of its bill's sold
-- products, in the share of each rate in the bill's product amounts (a bill without products counts at
-- rate 0); tutar is the row's share, NETFIYAT that share net of VAT and KDVSI the VAT in it. The rates
-- are grouped per payment row, so that a filter on the row's day (or zaman) reaches the journal's
-- index and only that day's bills have their movements read. The bill's product amount is the sum of
-- its rates' amounts, over the payment row's window: the window is partitioned by the columns a period
-- filter reads as well (they belong to the payment row), so that the filter still reaches the index.
CREATE VIEW Q_odemetipleri_kdv AS
SELECT CAST(CASE WHEN s.rate = -100 THEN s.pay ELSE s.pay * 100 / (100 + s.rate) END AS DOUBLE PRECISION) AS NETFIYAT,
       CAST(CASE WHEN s.rate = -100 THEN 0 ELSE s.pay - s.pay * 100 / (100 + s.rate) END AS DOUBLE PRECISION) AS KDVSI,
       CAST(s.rate AS DOUBLE PRECISION) AS KDVORAN, s.zaman, s.tarih, s.saat, s.ADS_NO, s.islem, s.adisyon,
       CAST(s.pay AS DOUBLE PRECISION) AS tutar
FROM (SELECT t.ADS_NO, t.islem, t.adisyon, t.tarih, t.saat, t.zaman, t.rate,
             CASE WHEN t.rtotal IS NULL OR t.total = 0 THEN t.tutar ELSE t.tutar * t.rtotal / t.total END AS pay
      FROM (SELECT g.ADS_NO, g.islem, g.adisyon, g.tarih, g.saat, g.zaman, g.tutar, g.rate, g.rtotal,
                   SUM(g.rtotal) OVER (PARTITION BY g.ADS_NO, g.tarih, g.saat, g.zaman) AS total
            FROM (SELECT a.ADS_NO, a.islem, a.adisyon, a.tarih, a.saat, @DATETIME(a.tarih, a.saat)@ AS zaman, a.tutar,
                         COALESCE(m.Kdv, 0) AS rate, SUM(m.Tutar) AS rtotal
                  FROM Q_adisyon a
                  LEFT JOIN Q_Items_mov m ON m.adsno = a.adisyon AND m.Islem = 'Satış' AND m.urun = 1
                  WHERE a.islem IS NOT NULL
                  GROUP BY a.ADS_NO, a.islem, a.adisyon, a.tarih, a.saat, a.tutar, COALESCE(m.Kdv, 0)) g) t) s;

-- Waiter sales per day and payment type: the payment rows of the bill journal (not the rows of a bill
-- transferred away); adstop is the row's amount.
CREATE VIEW Q_Ads_wai_islem AS
SELECT a.ind AS indirim, a.servis, a.tutar,
       CAST(COALESCE(a.tutar, 0) AS DOUBLE PRECISION) AS adstop,
       a.garson, @DATETIME(a.tarih, a.saat)@ AS zaman, a.islem, a.tarih, a.saat
FROM Q_adisyon a
WHERE a.islem IS NOT NULL AND a.islem <> 'Transfer';

-- Returns: the audit rows "Iade" of the returned order lines.
CREATE VIEW Q_iadeler AS
SELECT @DATETIME(b.GUN, b.ZAMAN)@ AS zaman, b.GUN, b.garson, b.sebep, b.URUN_ADI, b.ADET, b.deta,
       b.ZAMAN AS saat
FROM Q_bugs b
WHERE b.sebep = 'Iade';
