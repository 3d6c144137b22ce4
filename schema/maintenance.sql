-- Tables that only the maintenance window's new-installation reset names: older tables of this
-- program and tables of the outside programs that share the database (hotel front office, agencies,
-- wristbands, handheld ordering). Nothing here reads or writes their columns; they exist empty so
-- that the reset's deletes run. An outside program that owns one adds its columns to it.
CREATE TABLE Q_envantory (
    auto_no @IDENTITY@
);
CREATE TABLE Q_ITEMS_INVENTORY (
    auto_no @IDENTITY@
);
CREATE TABLE Q_ITEMS_INVENTORY_ALL (
    auto_no @IDENTITY@
);
CREATE TABLE Q_ITEMS_PRICES (
    auto_no @IDENTITY@
);
CREATE TABLE Q_ITEMS_SFIYAT (
    auto_no @IDENTITY@
);
CREATE TABLE Q_kasa_devir (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Kasa_gn (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Kasa_gn1 (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Kasa_gn12 (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Kasa_gn2 (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Kasa_detay2 (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Transfer (
    auto_no @IDENTITY@
);
CREATE TABLE Q_tuketim (
    auto_no @IDENTITY@
);
CREATE TABLE Q_Transfer_Id (
    auto_no @IDENTITY@
);
CREATE TABLE Q_waybil (
    auto_no @IDENTITY@
);
CREATE TABLE Q_U_wait (
    auto_no @IDENTITY@
);
CREATE TABLE Q_U_detay (
    auto_no @IDENTITY@
);
CREATE TABLE A_Details (
    auto_no @IDENTITY@
);
CREATE TABLE A_Pool_C (
    auto_no @IDENTITY@
);
CREATE TABLE A_ID_CHECK (
    auto_no @IDENTITY@
);
CREATE TABLE acehesap (
    auto_no @IDENTITY@
);
CREATE TABLE acekontenjan (
    auto_no @IDENTITY@
);
CREATE TABLE acenta (
    auto_no @IDENTITY@
);
CREATE TABLE acenta_pazar (
    auto_no @IDENTITY@
);
CREATE TABLE acenta_pazard (
    auto_no @IDENTITY@
);
CREATE TABLE acepromo (
    auto_no @IDENTITY@
);
CREATE TABLE aearlybook (
    auto_no @IDENTITY@
);
CREATE TABLE cari (
    auto_no @IDENTITY@
);
CREATE TABLE fatura (
    auto_no @IDENTITY@
);
CREATE TABLE fatura_detay (
    auto_no @IDENTITY@
);
CREATE TABLE fatura_otel (
    auto_no @IDENTITY@
);
CREATE TABLE folars (
    auto_no @IDENTITY@
);
CREATE TABLE folexars (
    auto_no @IDENTITY@
);
CREATE TABLE folio (
    auto_no @IDENTITY@
);
CREATE TABLE foliochange (
    auto_no @IDENTITY@
);
CREATE TABLE foliolist (
    auto_no @IDENTITY@
);
CREATE TABLE iptalrez (
    auto_no @IDENTITY@
);
CREATE TABLE kasa_devir (
    auto_no @IDENTITY@
);
CREATE TABLE kasa_otel (
    auto_no @IDENTITY@
);
CREATE TABLE kasabalans (
    auto_no @IDENTITY@
);
CREATE TABLE kasablns (
    auto_no @IDENTITY@
);
CREATE TABLE konaklama (
    auto_no @IDENTITY@
);
CREATE TABLE konaklama_change (
    auto_no @IDENTITY@
);
CREATE TABLE mainco (
    auto_no @IDENTITY@
);
CREATE TABLE maincourant (
    auto_no @IDENTITY@
);
CREATE TABLE musteri (
    auto_no @IDENTITY@
);
CREATE TABLE musteri_detay (
    auto_no @IDENTITY@
);
CREATE TABLE musteri_history (
    auto_no @IDENTITY@
);
CREATE TABLE oda (
    auto_no @IDENTITY@
);
CREATE TABLE odaariza (
    auto_no @IDENTITY@
);
CREATE TABLE odabloke (
    auto_no @IDENTITY@
);
CREATE TABLE odagelir (
    auto_no @IDENTITY@
);
CREATE TABLE odaoz (
    auto_no @IDENTITY@
);
CREATE TABLE odatip (
    auto_no @IDENTITY@
);
CREATE TABLE pro_folio_add (
    auto_no @IDENTITY@
);
CREATE TABLE proforma (
    auto_no @IDENTITY@
);
CREATE TABLE proforma_header (
    auto_no @IDENTITY@
);
CREATE TABLE reserve (
    auto_no @IDENTITY@
);
CREATE TABLE room_change (
    auto_no @IDENTITY@
);
CREATE TABLE roomrack (
    auto_no @IDENTITY@
);
CREATE TABLE userkontrol (
    auto_no @IDENTITY@
);

-- The handheld-ordering program's orders and their processing queue ("Fix Pda" empties both).
CREATE TABLE Q_pda_adisyon (
    auto_no @IDENTITY@
);
CREATE TABLE Q_pda_process (
    auto_no @IDENTITY@
);

-- The hotel program's room-rack colours; CHE is the counter "Sayac Sıfırla" sets back to "1".
CREATE TABLE RACK_RENK (
    auto_no @IDENTITY@,
    CHE VARCHAR(10) DEFAULT ''
);
