-- The customer accounts' own tables and their monthly views: the customer groups, the bank accounts of a
-- customer, the monthly totals of the account movements and the open purchase invoices per month. Month
-- names are the Turkish ones, taken from the day's "yyyy-MM-dd" text by the same arithmetic on both
-- databases; each monthly view also gives the month's number (ayno) so that its readers order by it.

-- Customer groups: the values offered for Q_Customer.Grup. Rows come from outside the program.
CREATE TABLE Q_Cust_Grp (
    CARGRUP VARCHAR(20) DEFAULT ''
);

-- Bank accounts of a customer, by the customer's HESNO.
CREATE TABLE Q_Customer_banka (
    ID @IDENTITY@,
    HESNO VARCHAR(50) DEFAULT '',
    banka VARCHAR(50) DEFAULT '',
    sube VARCHAR(50) DEFAULT '',
    il VARCHAR(50) DEFAULT '',
    hesapkodu VARCHAR(50) DEFAULT '',
    iban VARCHAR(50) DEFAULT '',
    ack VARCHAR(200) DEFAULT ''
);
CREATE INDEX ix_q_customer_banka_hesno ON Q_Customer_banka (HESNO);

-- Monthly totals per account over every movement that has a day.
CREATE VIEW Q_CUSTOMER_MONTHLY2 AS
SELECT CAST(CASE t.m WHEN 1 THEN 'Ocak' WHEN 2 THEN 'Şubat' WHEN 3 THEN 'Mart' WHEN 4 THEN 'Nisan'
                     WHEN 5 THEN 'Mayıs' WHEN 6 THEN 'Haziran' WHEN 7 THEN 'Temmuz' WHEN 8 THEN 'Ağustos'
                     WHEN 9 THEN 'Eylül' WHEN 10 THEN 'Ekim' WHEN 11 THEN 'Kasım' WHEN 12 THEN 'Aralık' END
            AS VARCHAR(15)) AS Ay,
       t.y AS yil, t.m AS ayno, t.HESNO, t.HESADI, t.Borc, t.Alacak, t.indirim, t.Borc - t.Alacak AS Bakiye
FROM (SELECT n.HESNO, MAX(n.HESADI) AS HESADI, n.y, n.m, COALESCE(SUM(n.Borc), 0) AS Borc,
             COALESCE(SUM(n.Alacak), 0) AS Alacak, COALESCE(SUM(n.indirim), 0) AS indirim
      FROM (SELECT d.HESNO, d.HESADI, d.Borc, d.Alacak, d.indirim,
                   CAST(SUBSTR(CAST(d.Tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS y,
                   CAST(SUBSTR(CAST(d.Tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS m
            FROM Q_Customer_details d
            WHERE d.Tarih IS NOT NULL) n
      GROUP BY n.HESNO, n.y, n.m) t;

-- Open purchase invoices per month and account: the invoices that are not closed ("Kapalı") and not
-- sales invoices ("Satış"), totalled by the invoice's day.
CREATE VIEW Q_invoice_open AS
SELECT CAST(CASE t.m WHEN 1 THEN 'Ocak' WHEN 2 THEN 'Şubat' WHEN 3 THEN 'Mart' WHEN 4 THEN 'Nisan'
                     WHEN 5 THEN 'Mayıs' WHEN 6 THEN 'Haziran' WHEN 7 THEN 'Temmuz' WHEN 8 THEN 'Ağustos'
                     WHEN 9 THEN 'Eylül' WHEN 10 THEN 'Ekim' WHEN 11 THEN 'Kasım' WHEN 12 THEN 'Aralık' END
            AS VARCHAR(15)) AS Ay,
       t.y AS yil, t.m AS ayno, t.HESNO, t.HESADI, t.Borc
FROM (SELECT n.HESNO, MAX(n.HESADI) AS HESADI, n.y, n.m, COALESCE(SUM(n.Toplam), 0) AS Borc
      FROM (SELECT i.HESNO, i.HESADI, i.Toplam,
                   CAST(SUBSTR(CAST(i.tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS y,
                   CAST(SUBSTR(CAST(i.tarih AS VARCHAR(10)), 6, 2) AS INTEGER) AS m
            FROM Q_invoice i
            WHERE i.tarih IS NOT NULL AND COALESCE(i.Durum, '') <> 'Kapalı' AND COALESCE(i.tur, '') <> 'Satış') n
      GROUP BY n.HESNO, n.y, n.m) t;
