#pragma once

#include "platform/grid_column.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace molvet {

class Db;

// The four read-only lists of one account (by HESNO) that the account movements window shows: each
// list's statement and columns, and its rows, one value per column.
namespace account_movements {

const Dataset &movementList();    // oku
const Dataset &monthlyList();     // ayy
const Dataset &openInvoiceList(); // fatu
const Dataset &yearlyList();      // gtop

// "Genel" (oku): the account's movements by Tarih (then Saat and KAYIT_NO, so a day's rows keep their
// order): HESNO, HESADI, Tarih, Saat, ads, Detay, Q_odemetipi, Borc, Alacak.
QList<QVariantList> movements(Db &db, const QString &hesno);
// "Ay" (ayy): the monthly totals by year and month number: Ay, yil, HESADI, Borc, Alacak, indirim, Bakiye.
QList<QVariantList> monthly(Db &db, const QString &hesno);
// "Açık Faturalar(Alış)" (fatu): the open purchase invoices by year and month number: Ay, yil, HESNO,
// HESADI, Borc.
QList<QVariantList> openInvoices(Db &db, const QString &hesno);
// "Toplam" (gtop): per year the totals of the movements other than the payment types "ODENMEZ" and
// "IKRAM": yil, HESNO, HESADI, Borc, Alacak, indirim, Bakiye (= Borc - Alacak).
QList<QVariantList> yearly(Db &db, const QString &hesno);

// The movements as the report dataset "cariislemdetay" of the balance print-out.
report::Dataset movementsDataset(Db &db, const QString &hesno);

} // namespace account_movements

} // namespace molvet
