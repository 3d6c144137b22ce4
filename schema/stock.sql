-- Purchase order lines written by the order window. OD_ID keeps the order in which the lines were stored.
CREATE TABLE Q_ORDER_DETAY (
    OD_ID @IDENTITY@,
    SIPTAR VARCHAR(50) DEFAULT '',
    KODU VARCHAR(20) DEFAULT '',
    ADI VARCHAR(100) DEFAULT '',
    BIRIM VARCHAR(20) DEFAULT '',
    BIRIMAGR DOUBLE PRECISION DEFAULT 0,
    BIRIMMIK DOUBLE PRECISION DEFAULT 0,
    AFIYAT DOUBLE PRECISION DEFAULT 0,
    BARKOD VARCHAR(50) DEFAULT '',
    BRMKATSAYI DOUBLE PRECISION DEFAULT 0,
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    GRUP VARCHAR(30) DEFAULT '',
    HESNO VARCHAR(20) DEFAULT '',
    HESADI VARCHAR(80) DEFAULT '',
    CariGrup VARCHAR(15) DEFAULT '',
    SONTAR TIMESTAMP,
    department VARCHAR(20) DEFAULT '',
    ISTEYEN VARCHAR(50) DEFAULT '',
    sip_key TIMESTAMP,
    SIP_ID1 BIGINT DEFAULT 0,
    JJOIN VARCHAR(50) DEFAULT ''
);

-- Stock-count sheets: one row per product of a department, with the stock left when the sheet was made
-- (kalan) and the counted quantity typed in later (Adet).
CREATE TABLE Q_ITEMS_INVENTORY2 (
    C_ID @IDENTITY@,
    tarih DATE,
    Saat VARCHAR(8) DEFAULT '',
    StokKodu VARCHAR(20) DEFAULT '',
    StokAdi VARCHAR(100) DEFAULT '',
    Grup VARCHAR(30) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    kalan DOUBLE PRECISION DEFAULT 0,
    Adet DOUBLE PRECISION DEFAULT 0,
    emp VARCHAR(50) DEFAULT ''
);
CREATE INDEX ix_q_items_inventory2_department ON Q_ITEMS_INVENTORY2 (department);

-- Units of measure offered by the order list.
CREATE TABLE Q_Birims (
    Olcu VARCHAR(10) DEFAULT ''
);

-- File-exchange paths of the central link.
CREATE TABLE Q_GTF (
    Q_G @IDENTITY@,
    stok VARCHAR(250) DEFAULT '',
    cari VARCHAR(250) DEFAULT '',
    siparis VARCHAR(250) DEFAULT '',
    satis VARCHAR(50) DEFAULT '',
    st_auto INTEGER DEFAULT 0,
    c_auto INTEGER DEFAULT 0,
    sp_auto INTEGER DEFAULT 0,
    sa_auto INTEGER DEFAULT 0
);

-- Stock left per product and department, from the stock movements of the products: every sum counts a
-- missing quantity as 0, so one empty Giren, Cikan or Zayi never empties the product's figure.
CREATE VIEW Q_KALANS AS
SELECT m.StokKodu AS StokKodu, i.ADI AS ADI, i.AFIYAT AS AFIYAT, i.GRUP AS GRUP, m.department AS department,
       COALESCE(SUM(m.Giren), 0) AS giren, COALESCE(SUM(m.Cikan), 0) AS cikan, COALESCE(SUM(m.Zayi), 0) AS zayi,
       COALESCE(SUM(m.Giren), 0) - COALESCE(SUM(m.Cikan), 0) - COALESCE(SUM(m.Zayi), 0) AS kalan,
       i.AMBMIKTAR AS AMBMIKTAR
FROM Q_Items_mov m
JOIN Q_ITEMS i ON i.KODU = m.StokKodu
GROUP BY m.StokKodu, i.ADI, i.AFIYAT, i.GRUP, m.department, i.AMBMIKTAR;
