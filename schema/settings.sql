-- Settings and master data: halls, terminals, department printers and menu groups, constants, timed
-- items, the scale-barcode layout, the fiscal register, payment types, users, products and groups,
-- recipes, options, menu components, departments, the back-office link, branches, exchange rates and
-- the wristband pool. Layout rules as in open_tables.sql.

-- Hall settings, one row per hall.
CREATE TABLE Q_Admin (
    hall_id @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    hall_pwd VARCHAR(50) DEFAULT '',
    view_table INTEGER DEFAULT 0,
    caption1 VARCHAR(50) DEFAULT '',
    caption2 VARCHAR(50) DEFAULT '',
    caption3 VARCHAR(50) DEFAULT '',
    auto_print INTEGER DEFAULT 0,
    ask_del INTEGER DEFAULT 0,
    ask_back INTEGER DEFAULT 0,
    ask_disc INTEGER DEFAULT 0,
    ask_ser INTEGER DEFAULT 0,
    ask_mrs INTEGER DEFAULT 0,
    ask_bill_trnsfer INTEGER DEFAULT 0,
    ask_item_trnsfer INTEGER DEFAULT 0,
    ask_waiter_pwd INTEGER DEFAULT 0,
    auto_cust_ind INTEGER DEFAULT 0,
    which_port VARCHAR(50) DEFAULT '',
    which_prnt INTEGER DEFAULT 0,
    table_count INTEGER DEFAULT 0,
    waiter_prim_percent DOUBLE PRECISION DEFAULT 0,
    add_service_percent DOUBLE PRECISION DEFAULT 0,
    fiyat_degisim INTEGER DEFAULT 0,
    fiyat_degisim_askpwd INTEGER DEFAULT 0,
    odenmez_ikram INTEGER DEFAULT 0,
    takeaway INTEGER DEFAULT 0,
    DVZ INTEGER DEFAULT 0,
    kuversor INTEGER DEFAULT 0,
    cariadres INTEGER DEFAULT 0,
    otel INTEGER DEFAULT 0,
    adisyonyaz INTEGER DEFAULT 0,
    masaac INTEGER DEFAULT 0,
    odenmezcari INTEGER DEFAULT 0,
    urunind INTEGER DEFAULT 0,
    which_portad VARCHAR(50) DEFAULT '',
    sure DOUBLE PRECISION DEFAULT 0,
    RNK VARCHAR(50) DEFAULT '',
    pdahesapkapat INTEGER DEFAULT 0,
    pdakasa VARCHAR(80) DEFAULT '',
    kuverfiyat DOUBLE PRECISION DEFAULT 0,
    hesapkapanis INTEGER DEFAULT 0,
    servisac INTEGER DEFAULT 0,
    serviskota DOUBLE PRECISION DEFAULT 0,
    dcolumn DOUBLE PRECISION DEFAULT 0,
    drow DOUBLE PRECISION DEFAULT 0,
    malifis INTEGER DEFAULT 0,
    harfsize DOUBLE PRECISION DEFAULT 0,
    harffontsize DOUBLE PRECISION DEFAULT 0,
    onodeme INTEGER DEFAULT 0,
    aqua INTEGER DEFAULT 0,
    fiyattipi DOUBLE PRECISION DEFAULT 0,
    azyuzde DOUBLE PRECISION DEFAULT 0,
    dubleyuzde DOUBLE PRECISION DEFAULT 0
);
CREATE UNIQUE INDEX ux_q_admin_hall_name ON Q_Admin (hall_name);

-- Terminal settings, one row per terminal key.
CREATE TABLE Q_admin_c (
    ID_MS @IDENTITY@,
    clnum VARCHAR(80) DEFAULT '',
    pcadi VARCHAR(50) DEFAULT '',
    dpos VARCHAR(50) DEFAULT '',
    abiyer VARCHAR(50) DEFAULT '',
    odemebutonu VARCHAR(50) DEFAULT '',
    kolon DOUBLE PRECISION DEFAULT 0,
    grupfont DOUBLE PRECISION DEFAULT 0,
    urunfont DOUBLE PRECISION DEFAULT 0,
    kritik INTEGER DEFAULT 0,
    mixedmod INTEGER DEFAULT 0,
    yonetim INTEGER DEFAULT 0,
    urunikr INTEGER DEFAULT 0,
    iade INTEGER DEFAULT 0,
    ind INTEGER DEFAULT 0,
    cari INTEGER DEFAULT 0,
    transfer INTEGER DEFAULT 0,
    ismemasa INTEGER DEFAULT 0,
    hizlisatis INTEGER DEFAULT 0,
    selfservis INTEGER DEFAULT 0,
    iadenot INTEGER DEFAULT 0,
    ortakdepo VARCHAR(50) DEFAULT '',
    zayi INTEGER DEFAULT 0,
    sorusure DOUBLE PRECISION DEFAULT 0,
    teraziport VARCHAR(50) DEFAULT '',
    sifreliodeme INTEGER DEFAULT 0,
    tektiklama INTEGER DEFAULT 0,
    servisgoster INTEGER DEFAULT 0,
    garsonkodu VARCHAR(50) DEFAULT '',
    ibmaktar INTEGER DEFAULT 0,
    callerid INTEGER DEFAULT 0,
    sipyazfont DOUBLE PRECISION DEFAULT 0,
    adsyazfont DOUBLE PRECISION DEFAULT 0,
    masayanot INTEGER DEFAULT 0,
    selfmantik VARCHAR(50) DEFAULT ''
);
CREATE UNIQUE INDEX ux_q_admin_c_clnum ON Q_admin_c (clnum);

-- Department printers per hall.
CREATE TABLE Q_Admin_Details (
    ADMIN_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    DEPARTMENT VARCHAR(20) DEFAULT '',
    PRNT_PATH VARCHAR(50) DEFAULT '',
    BASLIK VARCHAR(30) DEFAULT ''
);
CREATE INDEX ix_q_admin_details_hall_dep ON Q_Admin_Details (hall_name, DEPARTMENT);

-- Product groups offered per hall, with the department that prints them and their ticket order.
CREATE TABLE Q_Admin_Second (
    D_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    GRUP VARCHAR(30) DEFAULT '',
    DEPARTMENT VARCHAR(20) DEFAULT '',
    articel_id INTEGER DEFAULT 0
);
CREATE INDEX ix_q_admin_second_hall_grup ON Q_Admin_Second (hall_name, GRUP);

-- Order-entry constants, one row.
CREATE TABLE Q_CONSTANT (
    CONSTANT DOUBLE PRECISION DEFAULT 0,
    bassat VARCHAR(8) DEFAULT '',
    bitsaat VARCHAR(8) DEFAULT ''
);

-- Timed items priced by duration, one row per product name.
CREATE TABLE Q_oyun (
    oyun VARCHAR(50) DEFAULT '',
    sure DOUBLE PRECISION DEFAULT 0,
    fiyat DOUBLE PRECISION DEFAULT 0,
    ekfiyat DOUBLE PRECISION DEFAULT 0,
    herbirsure DOUBLE PRECISION DEFAULT 0
);

-- Layout of weighed-item barcodes, one row.
CREATE TABLE Q_Terazi_par (
    T_ID @IDENTITY@,
    Baslama INTEGER DEFAULT 0,
    stokkodu INTEGER DEFAULT 0,
    kilo INTEGER DEFAULT 0,
    gram INTEGER DEFAULT 0,
    barkodsayisi DOUBLE PRECISION DEFAULT 0,
    ikidbarcode INTEGER DEFAULT 0
);

-- Fiscal-register settings; a row present means a register is configured.
CREATE TABLE Q_Yazarkasa (
    KASA VARCHAR(50) DEFAULT '',
    "limit" DOUBLE PRECISION DEFAULT 0,
    kasadurumdetay VARCHAR(50) DEFAULT '',
    kasaaktif INTEGER DEFAULT 0,
    urunadyaz INTEGER DEFAULT 0,
    id INTEGER DEFAULT 0,
    zaman TIMESTAMP
);

-- Fiscal-register departments.
CREATE TABLE Q_yazarkasa_dep (
    ID_B @IDENTITY@,
    DEPARTMENT VARCHAR(20) DEFAULT '',
    kdv DOUBLE PRECISION DEFAULT 0,
    KSM VARCHAR(10) DEFAULT ''
);

-- Payment types.
CREATE TABLE Q_odemetipi (
    auto_no @IDENTITY@,
    odemetipi VARCHAR(50) DEFAULT '',
    ask_pwd VARCHAR(50) DEFAULT '',
    SIRA INTEGER DEFAULT 0,
    FIS INTEGER DEFAULT 0,
    POS INTEGER DEFAULT 0,
    bank INTEGER DEFAULT 0,
    kasasira INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ux_q_odemetipi_odemetipi ON Q_odemetipi (odemetipi);

-- Users with their rights. A user is found by the typed code alone, so codes are unique.
CREATE TABLE Q_userkontrol (
    auto_no @IDENTITY@,
    username VARCHAR(50) DEFAULT '',
    pwd VARCHAR(50) DEFAULT '',
    bolum VARCHAR(50) DEFAULT '',
    sirket VARCHAR(10) DEFAULT '',
    yonetim INTEGER DEFAULT 0,
    ind INTEGER DEFAULT 0,
    servis INTEGER DEFAULT 0,
    htrans INTEGER DEFAULT 0,
    iade INTEGER DEFAULT 0,
    uikram INTEGER DEFAULT 0,
    fdegis INTEGER DEFAULT 0,
    hesap INTEGER DEFAULT 0,
    cari INTEGER DEFAULT 0,
    utrans INTEGER DEFAULT 0,
    odenmez INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ux_q_userkontrol_pwd ON Q_userkontrol (pwd);

-- Products. resim is a picture (bytes).
CREATE TABLE Q_ITEMS (
    URUN_ID @IDENTITY@,
    KODU VARCHAR(20) DEFAULT '',
    BARKOD VARCHAR(50) DEFAULT '',
    ADI VARCHAR(100) DEFAULT '',
    TANIMI VARCHAR(100) DEFAULT '',
    BIRIM VARCHAR(20) DEFAULT '',
    BIRIMAGR DOUBLE PRECISION DEFAULT 0,
    BIRIMMIK DOUBLE PRECISION DEFAULT 0,
    BRMKATSAYI DOUBLE PRECISION DEFAULT 0,
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    GRUP VARCHAR(30) DEFAULT '',
    DURUM VARCHAR(1) DEFAULT '',
    STOKTAKIP VARCHAR(1) DEFAULT '',
    ADOVIZ_ID BIGINT DEFAULT 0,
    DOVIZ_FIYAT DOUBLE PRECISION DEFAULT 0,
    AFIYAT DOUBLE PRECISION DEFAULT 0,
    SFIYAT DOUBLE PRECISION DEFAULT 0,
    sfiyat2 DOUBLE PRECISION DEFAULT 0,
    sfiyat3 DOUBLE PRECISION DEFAULT 0,
    sfiyat4 DOUBLE PRECISION DEFAULT 0,
    MINFIYAT DOUBLE PRECISION DEFAULT 0,
    KALITE VARCHAR(15) DEFAULT '',
    AMBBARKOD VARCHAR(50) DEFAULT '',
    ACIKLAMA VARCHAR(100) DEFAULT '',
    SIRA INTEGER DEFAULT 0,
    URUN INTEGER DEFAULT 0,
    STOK INTEGER DEFAULT 0,
    MALZ INTEGER DEFAULT 0,
    YARIMAMUL INTEGER DEFAULT 0,
    KDV DOUBLE PRECISION DEFAULT 0,
    MIN_MIK DOUBLE PRECISION DEFAULT 0,
    URETICI VARCHAR(80) DEFAULT '',
    MALIYET DOUBLE PRECISION DEFAULT 0,
    KULL_MIK DOUBLE PRECISION DEFAULT 0,
    receno VARCHAR(20) DEFAULT '',
    BGNSAT DOUBLE PRECISION DEFAULT 0,
    ENHIT INTEGER DEFAULT 0,
    SATNO DOUBLE PRECISION DEFAULT 0,
    terazi INTEGER DEFAULT 0,
    secenek INTEGER DEFAULT 0,
    fixmenu INTEGER DEFAULT 0,
    satis_dur INTEGER DEFAULT 0,
    DEPARTMENT VARCHAR(20) DEFAULT '',
    resim BYTEA
);
CREATE UNIQUE INDEX ux_q_items_kodu ON Q_ITEMS (KODU);
CREATE INDEX ix_q_items_grup ON Q_ITEMS (GRUP);
CREATE INDEX ix_q_items_satno ON Q_ITEMS (SATNO);

-- Product groups.
CREATE TABLE Q_Grups (
    GRUP_ID @IDENTITY@,
    GRUP VARCHAR(30) DEFAULT '',
    CATEGORY VARCHAR(20) DEFAULT '',
    TYPE VARCHAR(10) DEFAULT '',
    STOK INTEGER DEFAULT 0,
    xchol INTEGER DEFAULT 0,
    fatura VARCHAR(20) DEFAULT '',
    sirket VARCHAR(10) DEFAULT '',
    resim BYTEA
);
CREATE UNIQUE INDEX ux_q_grups_grup ON Q_Grups (GRUP);

-- Categories a group may belong to ("Yiyecek" marks food).
CREATE TABLE Q_CATEGORY (
    CATEGORY VARCHAR(20) DEFAULT ''
);

-- Recipes: the ingredients of a sold product, filled from outside the program.
CREATE TABLE Q_ITEMS_DETAY (
    U_ID @IDENTITY@,
    ReceteKodu VARCHAR(20) DEFAULT '',
    StokKodu VARCHAR(20) DEFAULT '',
    StokAdi VARCHAR(100) DEFAULT '',
    Fiyati DOUBLE PRECISION DEFAULT 0,
    Miktar DOUBLE PRECISION DEFAULT 0,
    Tutar DOUBLE PRECISION DEFAULT 0,
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    URUN_IDNO BIGINT DEFAULT 0,
    KDV DOUBLE PRECISION DEFAULT 0,
    receno VARCHAR(20) DEFAULT '',
    afiyat DOUBLE PRECISION DEFAULT 0,
    bmiktar DOUBLE PRECISION DEFAULT 0,
    oran DOUBLE PRECISION DEFAULT 0,
    firemik DOUBLE PRECISION DEFAULT 0,
    firetut DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX ix_q_items_detay_recetekodu ON Q_ITEMS_DETAY (ReceteKodu);

-- Options of a product.
CREATE TABLE Q_ITEMS_DETAYX (
    O_ID @IDENTITY@,
    receno VARCHAR(20) DEFAULT '',
    DETAY VARCHAR(200) DEFAULT '',
    FIYAT DOUBLE PRECISION DEFAULT 0,
    KODU VARCHAR(20) DEFAULT '',
    ADI VARCHAR(100) DEFAULT '',
    miktar DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX ix_q_items_detayx_receno ON Q_ITEMS_DETAYX (receno);

-- Options common to a product group (ADI is the group).
CREATE TABLE Q_ITEMS_ORTAK (
    O_ID @IDENTITY@,
    ADI VARCHAR(100) DEFAULT '',
    OZELLIK VARCHAR(50) DEFAULT '',
    FIYAT DOUBLE PRECISION DEFAULT 0,
    KODU VARCHAR(20) DEFAULT '',
    AMBMIKTAR VARCHAR(10) DEFAULT '',
    miktar DOUBLE PRECISION DEFAULT 0
);

-- Menu components to choose from, per menu group, in the order of their row number.
CREATE TABLE Q_Items_D_Urun (
    MD_ID @IDENTITY@,
    GRUP VARCHAR(30) DEFAULT '',
    KODU VARCHAR(20) DEFAULT '',
    ADI VARCHAR(100) DEFAULT ''
);

-- Departments: stores and kitchen departments.
CREATE TABLE Q_Department (
    DEPO_ID @IDENTITY@,
    DEPARTMENT VARCHAR(20) DEFAULT ''
);

-- Products excluded from discount, by product name.
CREATE TABLE Q_ITEMS_IND (
    U_ID @IDENTITY@,
    ADI VARCHAR(100) DEFAULT '',
    SFIYAT DOUBLE PRECISION DEFAULT 0
);

-- Link to the external back-office database: its ids and the last check-line id handed out.
CREATE TABLE Q_IBM_ENT (
    Q_I @IDENTITY@,
    FK_POS BIGINT DEFAULT 0,
    FK_USER BIGINT DEFAULT 0,
    FK_STORE BIGINT DEFAULT 0,
    KASA VARCHAR(80) DEFAULT '',
    FK_IP_NUM VARCHAR(50) DEFAULT '',
    FK_DATABASE VARCHAR(50) DEFAULT '',
    masa VARCHAR(50) DEFAULT '',
    kasano BIGINT DEFAULT 0
);

-- Branches.
CREATE TABLE Q_sube (
    numara @IDENTITY@,
    sube VARCHAR(100) DEFAULT '',
    tarih DATE,
    saat VARCHAR(8) DEFAULT '',
    Subekodu VARCHAR(10) DEFAULT ''
);

-- Daily exchange rates, one row per day and currency.
CREATE TABLE kur (
    auto_no @IDENTITY@,
    kurdate DATE,
    kisa VARCHAR(10) DEFAULT '',
    ad VARCHAR(50) DEFAULT '',
    tlal DOUBLE PRECISION DEFAULT 0,
    tlsat DOUBLE PRECISION DEFAULT 0,
    ex1 VARCHAR(20) DEFAULT '',
    ex2 VARCHAR(20) DEFAULT '',
    ex3 VARCHAR(20) DEFAULT '',
    ex4 VARCHAR(20) DEFAULT '',
    ex5 VARCHAR(50) DEFAULT '',
    ex6 VARCHAR(50) DEFAULT '',
    ex7 DOUBLE PRECISION DEFAULT 0,
    ex8 DOUBLE PRECISION DEFAULT 0,
    ex9 DOUBLE PRECISION DEFAULT 0,
    ex10 VARCHAR(50) DEFAULT ''
);
CREATE UNIQUE INDEX ux_kur_kurdate_kisa ON kur (kurdate, kisa);

-- Accounts registered to a wristband, filled outside the program.
CREATE TABLE A_Pool (
    C_ID VARCHAR(56) DEFAULT ''
);
CREATE INDEX ix_a_pool_c_id ON A_Pool (C_ID);
