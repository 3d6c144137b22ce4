-- Journals and ledgers: the bill journal, customer accounts and their movements, cash boxes and the
-- cash book, stock movements and waste, the fiscal-register hand-off, the foreign-cash exchange journal
-- and the hotel folios. Layout rules as in open_tables.sql.

-- Bill journal: one placeholder row per open bill (islem NULL, holds only the number), then one row
-- per payment line once the bill is closed. A bill number therefore appears on several rows.
CREATE TABLE Q_adisyon (
    ADS_NO @IDENTITY@,
    adisyon DOUBLE PRECISION DEFAULT 0,
    islem VARCHAR(50),
    tarih DATE,
    saat VARCHAR(10) DEFAULT '',
    kasiyer VARCHAR(50) DEFAULT '',
    garson VARCHAR(50) DEFAULT '',
    cari VARCHAR(80) DEFAULT '',
    carikod VARCHAR(20) DEFAULT '',
    tutar DOUBLE PRECISION DEFAULT 0,
    ind DOUBLE PRECISION DEFAULT 0,
    servis DOUBLE PRECISION DEFAULT 0,
    kuver DOUBLE PRECISION DEFAULT 0,
    pax DOUBLE PRECISION DEFAULT 0,
    detay VARCHAR(100) DEFAULT '',
    hall_name VARCHAR(50) DEFAULT '',
    masa VARCHAR(80) DEFAULT '',
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT '',
    PC_TARIHI VARCHAR(100) DEFAULT ''
);
CREATE INDEX ix_q_adisyon_adisyon ON Q_adisyon (adisyon);
CREATE INDEX ix_q_adisyon_tarih ON Q_adisyon (tarih);

-- Customer accounts. An account of group "Kasa" is a hall's own account.
CREATE TABLE Q_Customer (
    CARIHESAP_ID @IDENTITY@,
    HESNO VARCHAR(20) DEFAULT '',
    HESADI VARCHAR(80) DEFAULT '',
    MUHHESAP_ID BIGINT DEFAULT 0,
    muhasebekodu VARCHAR(20) DEFAULT '',
    Grup VARCHAR(15) DEFAULT '',
    auto_ind DOUBLE PRECISION DEFAULT 0,
    tarih DATE,
    Telefon VARCHAR(20) DEFAULT '',
    Fax VARCHAR(20) DEFAULT '',
    Verda VARCHAR(20) DEFAULT '',
    Verno VARCHAR(20) DEFAULT '',
    Adres VARCHAR(250) DEFAULT '',
    Adres2 VARCHAR(250) DEFAULT '',
    Adres3 VARCHAR(250) DEFAULT '',
    Adres4 VARCHAR(250) DEFAULT '',
    Adres5 VARCHAR(250) DEFAULT '',
    mail VARCHAR(100) DEFAULT '',
    ustlimit DOUBLE PRECISION DEFAULT 0,
    usedkredi DOUBLE PRECISION DEFAULT 0,
    Borc DOUBLE PRECISION DEFAULT 0,
    Alacak DOUBLE PRECISION DEFAULT 0,
    Bakiye DOUBLE PRECISION DEFAULT 0,
    garson_maxodenmez DOUBLE PRECISION DEFAULT 0,
    garson_maxodenmez1 DOUBLE PRECISION DEFAULT 0,
    garson_primsure VARCHAR(10) DEFAULT '',
    garson_kota DOUBLE PRECISION DEFAULT 0,
    garson_kotaprim DOUBLE PRECISION DEFAULT 0,
    garson_kotaaltiprim DOUBLE PRECISION DEFAULT 0,
    garson_yuzde DOUBLE PRECISION DEFAULT 0,
    maas DOUBLE PRECISION DEFAULT 0,
    bastar DATE,
    borclandirma VARCHAR(1) DEFAULT '',
    fandbind INTEGER DEFAULT 0,
    ice DOUBLE PRECISION DEFAULT 0,
    yiye DOUBLE PRECISION DEFAULT 0,
    aktif INTEGER DEFAULT 0
);
CREATE INDEX ix_q_customer_hesno ON Q_Customer (HESNO);
CREATE INDEX ix_q_customer_hesadi ON Q_Customer (HESADI);

-- Account movements. CARIHESAP_ID pairs a cash-desk posting with its cash-book row (KAYIT_NO) and is
-- NULL on bill postings. Detay holds a close kind, two blanks and a reason text.
CREATE TABLE Q_Customer_details (
    KAYIT_NO @IDENTITY@,
    CARIHESAP_ID BIGINT,
    HESNO VARCHAR(50) DEFAULT '',
    HESADI VARCHAR(80) DEFAULT '',
    Grup VARCHAR(15) DEFAULT '',
    DOVIZ_ID BIGINT DEFAULT 0,
    irsno VARCHAR(20) DEFAULT '',
    fno VARCHAR(20) DEFAULT '',
    Tarih DATE,
    Saat VARCHAR(8) DEFAULT '',
    ads DOUBLE PRECISION DEFAULT 0,
    Detay VARCHAR(110) DEFAULT '',
    Islem VARCHAR(30) DEFAULT '',
    Q_odemetipi VARCHAR(50) DEFAULT '',
    Borc DOUBLE PRECISION DEFAULT 0,
    Alacak DOUBLE PRECISION DEFAULT 0,
    Garson VARCHAR(80) DEFAULT '',
    Salon VARCHAR(50) DEFAULT '',
    Pax DOUBLE PRECISION DEFAULT 0,
    indirim DOUBLE PRECISION DEFAULT 0,
    mahsup BIGINT DEFAULT 0,
    toplu INTEGER DEFAULT 0,
    PC_NAME VARCHAR(100) DEFAULT '',
    sirket VARCHAR(10) DEFAULT '',
    sube VARCHAR(100) DEFAULT '',
    subeonay INTEGER DEFAULT 0
);
CREATE INDEX ix_q_customer_details_hesno ON Q_Customer_details (HESNO);
CREATE INDEX ix_q_customer_details_ads ON Q_Customer_details (ads);
CREATE INDEX ix_q_customer_details_tarih ON Q_Customer_details (Tarih);

-- Cash boxes, one per cashier, named after the user.
CREATE TABLE Q_Kasa (
    KASA_ID @IDENTITY@,
    KASAADI VARCHAR(80) DEFAULT '',
    ACIKLAMA VARCHAR(20) DEFAULT '',
    SIRKET INTEGER DEFAULT 0,
    KASANO VARCHAR(20) DEFAULT '',
    DOVIZ_ID BIGINT DEFAULT 0,
    HESAP_ID BIGINT DEFAULT 0,
    KOD BIGINT DEFAULT 0,
    devirtop DOUBLE PRECISION DEFAULT 0
);

-- Cash book. CARIHESAP_ID marks an expense: NULL on collections, payments and transfers.
CREATE TABLE Q_Kasa_Detay (
    KAYIT_NO @IDENTITY@,
    HESADI VARCHAR(80) DEFAULT '',
    Tarih DATE,
    Saat VARCHAR(8) DEFAULT '',
    Detay VARCHAR(50) DEFAULT '',
    Islem VARCHAR(30) DEFAULT '',
    Q_odemetipi VARCHAR(50) DEFAULT '',
    Alacak DOUBLE PRECISION DEFAULT 0,
    Borc DOUBLE PRECISION DEFAULT 0,
    Bakiye DOUBLE PRECISION DEFAULT 0,
    CARIHESAP_ID BIGINT,
    HESNO VARCHAR(20) DEFAULT '',
    Grup VARCHAR(15) DEFAULT '',
    AHESAP VARCHAR(50) DEFAULT '',
    AADI VARCHAR(80) DEFAULT '',
    AGRUP VARCHAR(15) DEFAULT '',
    DOVIZ_ID BIGINT DEFAULT 0,
    ADEGIS DOUBLE PRECISION DEFAULT 0,
    FDETAY VARCHAR(50) DEFAULT '',
    tfol VARCHAR(150) DEFAULT '',
    SIRKET INTEGER DEFAULT 0,
    bileklik VARCHAR(56) DEFAULT '',
    subeonay INTEGER DEFAULT 0,
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT '',
    PC_TARIHI VARCHAR(100) DEFAULT ''
);
CREATE INDEX ix_q_kasa_detay_tarih ON Q_Kasa_Detay (Tarih);
CREATE INDEX ix_q_kasa_detay_adegis ON Q_Kasa_Detay (ADEGIS);
CREATE INDEX ix_q_kasa_detay_hesadi ON Q_Kasa_Detay (HESADI);

-- Stock movements: a sold line, each of its recipe ingredients, and waste. StokAdi holds a product
-- name or an order line's name; ack holds a waiter's name or a close kind followed by a reason text;
-- HESNO an account number or, for a walk-in close, the hall name. ReceteAdi holds, on a sale row of a
-- close or a split bill, the order line's name as the bill showed it (with its portion, as the order
-- line's own column); '' on the other rows.
CREATE TABLE Q_Items_mov (
    S_ID @IDENTITY@,
    tarih DATE,
    Saat VARCHAR(8) DEFAULT '',
    Islem VARCHAR(50) DEFAULT '',
    adsno DOUBLE PRECISION DEFAULT 0,
    hall_name VARCHAR(50) DEFAULT '',
    waiter VARCHAR(50) DEFAULT '',
    HESNO VARCHAR(50) DEFAULT '',
    HESADI VARCHAR(80) DEFAULT '',
    hesgrup VARCHAR(15) DEFAULT '',
    StokKodu VARCHAR(20) DEFAULT '',
    StokAdi VARCHAR(200) DEFAULT '',
    ReceteAdi VARCHAR(200) DEFAULT '',
    Grup VARCHAR(30) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    Olcu VARCHAR(10) DEFAULT '',
    Birim VARCHAR(20) DEFAULT '',
    BIRIMMIK DOUBLE PRECISION DEFAULT 0,
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    Adet DOUBLE PRECISION DEFAULT 0,
    Giren DOUBLE PRECISION DEFAULT 0,
    Cikan DOUBLE PRECISION DEFAULT 0,
    Zayi DOUBLE PRECISION DEFAULT 0,
    tuketim DOUBLE PRECISION DEFAULT 0,
    urun INTEGER DEFAULT 0,
    Maliyet DOUBLE PRECISION DEFAULT 0,
    Fiyat DOUBLE PRECISION DEFAULT 0,
    Tutar DOUBLE PRECISION DEFAULT 0,
    Kdv DOUBLE PRECISION DEFAULT 0,
    KdvTutari DOUBLE PRECISION DEFAULT 0,
    Vade DOUBLE PRECISION DEFAULT 0,
    afiyat DOUBLE PRECISION DEFAULT 0,
    ack VARCHAR(150) DEFAULT '',
    subeonay INTEGER DEFAULT 0,
    ozet VARCHAR(20) DEFAULT '',
    fno VARCHAR(20) DEFAULT '',
    irsno VARCHAR(20) DEFAULT '',
    receno VARCHAR(20) DEFAULT '',
    uretno BIGINT DEFAULT 0,
    ISKONTO1 INTEGER DEFAULT 0,
    ISKONTO2 INTEGER DEFAULT 0,
    ISKTUTAR1 DOUBLE PRECISION DEFAULT 0,
    ISKTUTAR2 DOUBLE PRECISION DEFAULT 0,
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT '',
    PC_TARIHI VARCHAR(100) DEFAULT ''
);
CREATE INDEX ix_q_items_mov_tarih ON Q_Items_mov (tarih);
CREATE INDEX ix_q_items_mov_adsno ON Q_Items_mov (adsno);
CREATE INDEX ix_q_items_mov_stokkodu ON Q_Items_mov (StokKodu);

-- Waste journal; its columns are typed as the same-named columns of the stock movements.
CREATE TABLE Q_Items_zayi (
    tarih DATE,
    Saat VARCHAR(8) DEFAULT '',
    Islem VARCHAR(50) DEFAULT '',
    StokKodu VARCHAR(20) DEFAULT '',
    StokAdi VARCHAR(100) DEFAULT '',
    Grup VARCHAR(30) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    Olcu VARCHAR(10) DEFAULT '',
    Birim VARCHAR(20) DEFAULT '',
    BIRIMMIK DOUBLE PRECISION DEFAULT 0,
    Adet DOUBLE PRECISION DEFAULT 0,
    Fiyat DOUBLE PRECISION DEFAULT 0,
    Tutar DOUBLE PRECISION DEFAULT 0,
    urun INTEGER DEFAULT 0,
    waiter VARCHAR(50) DEFAULT '',
    Maliyet DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX ix_q_items_zayi_tarih ON Q_Items_zayi (tarih);

-- Payment split of a bill for the fiscal register.
CREATE TABLE Q_yazarkasa_C (
    ID @IDENTITY@,
    adsno DOUBLE PRECISION DEFAULT 0,
    TUTAR VARCHAR(20) DEFAULT '',
    odemetipi VARCHAR(50) DEFAULT '',
    BankaIndex INTEGER DEFAULT 0
);
CREATE INDEX ix_q_yazarkasa_c_adsno ON Q_yazarkasa_C (adsno);

-- Receipt rows handed to the fiscal-register agent, which answers in onay and hatakodu.
CREATE TABLE Q_Yazarkasa_total (
    K_ID @IDENTITY@,
    adsno DOUBLE PRECISION DEFAULT 0,
    onay INTEGER DEFAULT 0,
    hatakodu VARCHAR(100) DEFAULT '',
    DEPARTMENT VARCHAR(20) DEFAULT '',
    TUTAR DOUBLE PRECISION DEFAULT 0,
    Adet DOUBLE PRECISION DEFAULT 0,
    Fiyat DOUBLE PRECISION DEFAULT 0,
    StokAdi VARCHAR(100) DEFAULT '',
    odemetipi VARCHAR(50) DEFAULT '',
    BankaIndex INTEGER DEFAULT 0,
    TaksitSayisi INTEGER DEFAULT 0,
    fistutar DOUBLE PRECISION DEFAULT 0,
    HESADI VARCHAR(80) DEFAULT '',
    verda VARCHAR(20) DEFAULT '',
    verno VARCHAR(20) DEFAULT ''
);
CREATE INDEX ix_q_yazarkasa_total_adsno ON Q_Yazarkasa_total (adsno);

-- Foreign-cash exchange journal.
CREATE TABLE exchanget (
    kisa VARCHAR(10) DEFAULT '',
    kisacevir VARCHAR(10) DEFAULT '',
    toplam DOUBLE PRECISION DEFAULT 0,
    kur DOUBLE PRECISION DEFAULT 0,
    miktar DOUBLE PRECISION DEFAULT 0,
    istar DATE,
    emp VARCHAR(50) DEFAULT ''
);

-- Hotel guest folios by room, filled by the hotel front-office program.
CREATE TABLE folioex (
    auto_folex @IDENTITY@,
    rezno DOUBLE PRECISION DEFAULT 0,
    odano VARCHAR(10) DEFAULT '',
    musteriadi VARCHAR(50) DEFAULT '',
    tar DATE,
    emp VARCHAR(50) DEFAULT '',
    aciklama VARCHAR(50) DEFAULT '',
    borc DOUBLE PRECISION DEFAULT 0,
    alacak DOUBLE PRECISION DEFAULT 0,
    kalan DOUBLE PRECISION DEFAULT 0,
    topboc DOUBLE PRECISION DEFAULT 0,
    topalacak DOUBLE PRECISION DEFAULT 0,
    grup VARCHAR(50) DEFAULT '',
    ex1 VARCHAR(20) DEFAULT '',
    ex2 VARCHAR(20) DEFAULT '',
    ex3 VARCHAR(20) DEFAULT '',
    ex4 VARCHAR(20) DEFAULT '',
    ex5 VARCHAR(20) DEFAULT '',
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT '',
    PC_TARIHI VARCHAR(100) DEFAULT ''
);
CREATE INDEX ix_folioex_odano ON folioex (odano);

-- Charges posted to a hotel reservation.
CREATE TABLE folioextra (
    auto_no @IDENTITY@,
    rezno DOUBLE PRECISION DEFAULT 0,
    odano VARCHAR(10) DEFAULT '',
    musteriadi VARCHAR(50) DEFAULT '',
    tar DATE,
    emp VARCHAR(50) DEFAULT '',
    ack VARCHAR(50) DEFAULT '',
    detay VARCHAR(50) DEFAULT '',
    borc DOUBLE PRECISION DEFAULT 0,
    alacak DOUBLE PRECISION DEFAULT 0,
    kalan DOUBLE PRECISION DEFAULT 0,
    topborc DOUBLE PRECISION DEFAULT 0,
    topalacak DOUBLE PRECISION DEFAULT 0,
    ex1 VARCHAR(20) DEFAULT '',
    ex2 VARCHAR(20) DEFAULT '',
    ex3 VARCHAR(50) DEFAULT '',
    ex4 VARCHAR(20) DEFAULT '',
    ex5 VARCHAR(20) DEFAULT ''
);
CREATE INDEX ix_folioextra_rezno ON folioextra (rezno);

-- The currencies the exchange offers (code kisa, name ad); a new installation gets EUR, USD and GBP.
CREATE TABLE kurtanim (
    ad VARCHAR(50) DEFAULT '',
    kisa VARCHAR(10) DEFAULT ''
);

-- The in-house hotel guests by room, filled by the hotel front-office program.
CREATE TABLE Q_Pda_Rack (
    odano VARCHAR(10) DEFAULT '',
    musteriadi VARCHAR(50) DEFAULT '',
    pansiyon VARCHAR(20) DEFAULT '',
    uyruk VARCHAR(30) DEFAULT ''
);
