#pragma once

#include "app/printer.h"
#include "bills/bill_data.h"
#include "printing/amounts.h"

#include <QString>
#include <QStringList>

namespace molvet::bills {

// The separator lines of the bills, printed literally.
namespace rules {
inline const QString S47 = QString(47, u'-');
inline const QString S32 = QString(32, u'-');
inline const QString S40 = QStringLiteral("-------------------   ----        ------");
inline const QString S42 = QStringLiteral("-------------------   ----          ------");
inline const QString S48 = QStringLiteral("-------------------        ----           ------");
inline const QString S35 = QStringLiteral("------------------- ---- ----------");
} // namespace rules

// The blocks that several bill print-outs share. Name texts are folded where the print-outs fold
// them; the hall name, the table and bill numbers, amounts and the payment text go in as they are.

// The date and the time of day as the bills print them ("dd.MM.yyyy", "HH:mm:ss"), and both together
// with one blank between ("dd.MM.yyyy HH:mm:ss").
QString dateText(const BillData &bill);
QString timeText(const BillData &bill);
QString dateTimeText(const BillData &bill);
// The bill number in the general number format ("1236").
QString billNoText(const BillData &bill);

// Only when caption1 is not empty: open, caption1 folded, caption2 folded when not empty, then close
// (zero, one or more control lines).
void hallCaption(LineBuffer &lines, const BillData &bill, const QString &open, const QStringList &close);

// The labels of the customer block.
struct CustomerLabels {
    QString account = QStringLiteral("Cari Hesap: ");
    QString address = QStringLiteral("Adres: ");
};
inline const CustomerLabels TurkishCustomer{};
inline const CustomerLabels EnglishCustomer{QStringLiteral("Customer: "), QStringLiteral("Adress: ")};
// The customer block of the context's account, when it is found: the label and the account name
// folded; when the hall's cariadres is set, the address label and the phone, then the address in
// folded pieces of 33 characters, each after "+ ". Returns whether the account was found.
bool customerBlock(LineBuffer &lines, const BillData &bill, const CustomerLabels &labels = TurkishCustomer);

// One line per item: the name column and the numbers of the layout, taken as listed.
enum class ItemValue { Quantity, UnitPrice, Amount };
void itemLines(LineBuffer &lines, const BillData &bill, const printing::ItemLayout &layout,
               const QList<ItemValue> &values);
// The item amounts summed (the page totals of the sheet printers).
double itemsTotal(const BillData &bill);

// label + the percentage in "#0.00" right-aligned in 5 + " :  " + the amount in "#,##0.00" right-aligned
// in width: the percentage discount lines ("  Indirim %" ...).
QString percentLine(const QString &label, double percent, double amount, int width);
// label + a blank + the number in the general format right-aligned in width: the service lines.
QString generalLine(const QString &label, double value, int width);

// The foreign-currency lines of today's rates: "  Eur       : " (Usd, Gbp), a blank and the amount
// due divided by the rate in "#,##0.##" right-aligned in 18. No line for a currency without a rate.
void currencyLines(LineBuffer &lines, const BillData &bill);
// When the hall's malifis is set: fatura + " = " + NETFIYAT in the general number format, per VAT line.
void vatLines(LineBuffer &lines, const BillData &bill);
// When transfer is asked for and the terminal's ibmaktar is set: an empty line, "GENIUS MASA TRANSFER",
// an empty line, "MASA  :" + the external link's table, an empty line.
void transferBlock(LineBuffer &lines, const BillData &bill, bool transfer);

// Money compared to the cent.
bool differs(double a, double b);
bool positive(double amount);

} // namespace molvet::bills
