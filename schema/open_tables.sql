-- Open tables and their orders: table headers, order lines, the kitchen print queue, held course items,
-- the line-link counter, the discount giver, kitchen-display rows, the audit log and the message board.
--
-- Layout rules (the loader reads these files line by line): a statement ends with ';' at the end of a
-- line; "CREATE TABLE name (" on one line, then one column per line, table constraints on lines of their
-- own starting with PRIMARY or UNIQUE. Numbers and flags default to 0, texts to '', days (DATE) to NULL.
-- Lines written for one database only stand between a line "@SQLITE@" or "@POSTGRES@" and a line
-- "@END@" (or the next such line).

-- Header of a table of a hall, kept for the table's whole life. A row inserted with only hall_name,
-- Masa and sira reads as a free table.
CREATE TABLE Q_master_table (
    Q_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    Masa VARCHAR(80) DEFAULT '',
    masaadi VARCHAR(20) DEFAULT '',
    RNK VARCHAR(50) DEFAULT '',
    sira INTEGER DEFAULT 0,
    waiter VARCHAR(50) DEFAULT '',
    waipwd VARCHAR(50) DEFAULT '',
    pax DOUBLE PRECISION DEFAULT 0,
    kuv_tut DOUBLE PRECISION DEFAULT 0,
    harici_kuv_tut DOUBLE PRECISION DEFAULT 0,
    adisyaz INTEGER DEFAULT 0,
    Adsno DOUBLE PRECISION DEFAULT 0,
    HESADI VARCHAR(80) DEFAULT '',
    total DOUBLE PRECISION DEFAULT 0,
    subtotal DOUBLE PRECISION DEFAULT 0,
    servpercent DOUBLE PRECISION DEFAULT 0,
    servtotal DOUBLE PRECISION DEFAULT 0,
    manser DOUBLE PRECISION DEFAULT 0,
    indpercent DOUBLE PRECISION DEFAULT 0,
    indtotal DOUBLE PRECISION DEFAULT 0,
    manindyuz DOUBLE PRECISION DEFAULT 0,
    on_odeme DOUBLE PRECISION DEFAULT 0,
    payfor DOUBLE PRECISION DEFAULT 0,
    gelissaat VARCHAR(8) DEFAULT '',
    today DATE,
    ILAVESIP INTEGER DEFAULT 0,
    ma_baslik INTEGER DEFAULT 0,
    kapanis_pc VARCHAR(100) DEFAULT '',
    kapanis_zamani VARCHAR(30) DEFAULT ''
);
CREATE UNIQUE INDEX ux_q_master_table_hall_masa ON Q_master_table (hall_name, Masa);

-- Order lines of the open tables, shown and printed in QD_ID order. ReceteAdi holds a product name
-- with its portion (" D", " 1.5", " A"), or, on the line of a ticked extra, the line's note.
CREATE TABLE Q_master_detay (
    QD_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    Masa VARCHAR(80) DEFAULT '',
    sil DOUBLE PRECISION DEFAULT 0,
    ReceteKodu VARCHAR(20) DEFAULT '',
    ReceteAdi VARCHAR(200) DEFAULT '',
    categori VARCHAR(20) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    mal DOUBLE PRECISION DEFAULT 0,
    bfiyat DOUBLE PRECISION DEFAULT 0,
    adet DOUBLE PRECISION DEFAULT 0,
    total DOUBLE PRECISION DEFAULT 0,
    yaz INTEGER DEFAULT 0,
    ma_yaz INTEGER DEFAULT 0,
    sip_time VARCHAR(10) DEFAULT '',
    bit_time VARCHAR(10) DEFAULT '',
    waiter VARCHAR(50) DEFAULT '',
    ozellik VARCHAR(200) DEFAULT '',
    fatura VARCHAR(20) DEFAULT '',
    payfor INTEGER DEFAULT 0,
    garson_cagir INTEGER DEFAULT 0,
    Adsno DOUBLE PRECISION DEFAULT 0,
    PC_NAME VARCHAR(100) DEFAULT '',
    PC_USER VARCHAR(100) DEFAULT ''
);
CREATE INDEX ix_q_master_detay_hall_masa ON Q_master_detay (hall_name, Masa);
CREATE INDEX ix_q_master_detay_sil ON Q_master_detay (sil);
CREATE INDEX ix_q_master_detay_hall_masa_id ON Q_master_detay (hall_name, Masa, QD_ID);

-- Kitchen print queue: a row waits here until its department's printer has printed it.
CREATE TABLE Q_master_delete (
    QT_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    masa VARCHAR(80) DEFAULT '',
    sil DOUBLE PRECISION DEFAULT 0,
    ReceteKodu VARCHAR(20) DEFAULT '',
    ReceteAdi VARCHAR(200) DEFAULT '',
    category VARCHAR(20) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    adet DOUBLE PRECISION DEFAULT 0,
    total DOUBLE PRECISION DEFAULT 0,
    ozellik VARCHAR(200) DEFAULT '',
    articel_id INTEGER DEFAULT 0,
    gndr VARCHAR(10) DEFAULT '',
    iade INTEGER DEFAULT 0,
    pda INTEGER DEFAULT 0
);
CREATE INDEX ix_q_master_delete_hall_masa ON Q_master_delete (hall_name, masa);
CREATE INDEX ix_q_master_delete_sil ON Q_master_delete (sil);

-- Returned quantities still to appear on the official bill.
CREATE TABLE Q_master_detay_MA (
    MD_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    Masa VARCHAR(80) DEFAULT '',
    ReceteKodu VARCHAR(20) DEFAULT '',
    ReceteAdi VARCHAR(200) DEFAULT '',
    categori VARCHAR(20) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    adet DOUBLE PRECISION DEFAULT 0,
    total DOUBLE PRECISION DEFAULT 0,
    ma_yaz INTEGER DEFAULT 0
);
CREATE INDEX ix_q_master_detay_ma_hall_masa ON Q_master_detay_MA (hall_name, Masa);

-- Items held for a course call. MADI holds a product name with its portion, as wide as the order line's.
CREATE TABLE Q_mars (
    KDR_ID @IDENTITY@,
    hall_name VARCHAR(50) DEFAULT '',
    Masa VARCHAR(80) DEFAULT '',
    MADI VARCHAR(200) DEFAULT '',
    adet DOUBLE PRECISION DEFAULT 0,
    YAZ VARCHAR(50) DEFAULT ''
);
CREATE INDEX ix_q_mars_hall_masa ON Q_mars (hall_name, Masa);

-- Global counters, one row (created with the installation); SILME_NO is the last line link handed out,
-- ADISYON_NO the highest bill number ever handed out (a cancelled bill's number is not given again).
CREATE TABLE Q_SETUP (
    SILME_NO DOUBLE PRECISION DEFAULT 0,
    ADISYON_NO DOUBLE PRECISION DEFAULT 0
);

-- Who authorised the discount of a table. waiter holds a user name, as wide as the users table's.
CREATE TABLE Q_disc_kdr (
    auto_no @IDENTITY@,
    waiter VARCHAR(50) DEFAULT '',
    hall_name VARCHAR(50) DEFAULT '',
    masa VARCHAR(80) DEFAULT ''
);
CREATE INDEX ix_q_disc_kdr_hall_masa ON Q_disc_kdr (hall_name, masa);

-- The payment lines of a table being paid: one per payment type offered at the till, in the order the
-- types are offered (sira). tutar stays NULL until an amount is entered for the type.
CREATE TABLE Q_sanal (
    S_ID @IDENTITY@,
    sira INTEGER DEFAULT 0,
    odeme VARCHAR(50) DEFAULT '',
    tutar DOUBLE PRECISION,
    hall_name VARCHAR(50) DEFAULT '',
    Masa VARCHAR(80) DEFAULT '',
    pwd VARCHAR(50) DEFAULT '',
    fis INTEGER DEFAULT 0
);
CREATE INDEX ix_q_sanal_hall_masa ON Q_sanal (hall_name, Masa);

-- Rows for the kitchen display, read outside the program; never deleted here.
CREATE TABLE Q_Pda_screen (
    ReceteAdi VARCHAR(200) DEFAULT '',
    hall_name VARCHAR(50) DEFAULT '',
    masa VARCHAR(80) DEFAULT '',
    department VARCHAR(20) DEFAULT '',
    adet DOUBLE PRECISION DEFAULT 0,
    ozellik VARCHAR(200) DEFAULT '',
    PRNT_PATH VARCHAR(50) DEFAULT '',
    garson VARCHAR(50) DEFAULT ''
);

-- Audit log. URUN_ADI holds an order line's name or "P.O.S.: <hall> MasaNo:<table>"; item_trans and bill_trans hold a hall
-- name, two blanks and a table number.
CREATE TABLE Q_bugs (
    S_ID @IDENTITY@,
    GUN DATE,
    ZAMAN VARCHAR(8) DEFAULT '',
    garson VARCHAR(50) DEFAULT '',
    username VARCHAR(50) DEFAULT '',
    sebep VARCHAR(100) DEFAULT '',
    URUN_ADI VARCHAR(200) DEFAULT '',
    ADET DOUBLE PRECISION DEFAULT 0,
    hall_name VARCHAR(50) DEFAULT '',
    masa VARCHAR(80) DEFAULT '',
    total DOUBLE PRECISION DEFAULT 0,
    adisyon DOUBLE PRECISION DEFAULT 0,
    item_trans VARCHAR(140) DEFAULT '',
    bill_trans VARCHAR(140) DEFAULT '',
    deta VARCHAR(250) DEFAULT '',
    indirim DOUBLE PRECISION DEFAULT 0,
    servis DOUBLE PRECISION DEFAULT 0,
    ind_geri DOUBLE PRECISION DEFAULT 0,
    servis_geri DOUBLE PRECISION DEFAULT 0,
    silindi VARCHAR(10) DEFAULT '',
    iade VARCHAR(10) DEFAULT '',
    PCNAME VARCHAR(100) DEFAULT ''
);
-- By day, and within a day in the order of writing: the audit-log viewer reads its pages along it.
CREATE INDEX ix_q_bugs_gun_sid ON Q_bugs (GUN, S_ID);

-- Message board for the terminals, filled outside the program; a row is identified by its two values.
CREATE TABLE mesaj (
    kime VARCHAR(50) DEFAULT '',
    mesaj VARCHAR(500) DEFAULT ''
);
