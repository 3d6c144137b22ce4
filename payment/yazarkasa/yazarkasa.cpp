#include "yazarkasa.h"

#include "app/numbers.h"

#include "app/db/db.h"
#include "platform/clock.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <vector>

namespace molvet {

namespace fiscal {

QString floatToStr(double value) {
    return FloatToStr(value);
}

} // namespace fiscal

namespace {

// Column widths of the buyer columns of Q_Yazarkasa_total.
constexpr int BuyerNameWidth = 80;
constexpr int TaxDataWidth = 20;
// The receipt shows this many characters of a product name.
constexpr int ReceiptNameWidth = 20;

// A number held in a text column (Q_yazarkasa_C.TUTAR) or a hand-off text: "." or "," as the decimal
// separator, empty as 0.
double numberOf(const QVariant &value) {
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    QString text = value.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

int bankIndexOf(const QVariant &value) {
    return static_cast<int>(std::llround(numberOf(value)));
}

struct Buyer {
    QString name;
    QString taxOffice;
    QString taxNumber;
};

struct ReceiptLine {
    double toplam = 0;
    QString ksm;
    QString name;
    double total = 0;
    double adsno = 0;
};

// The named customer's card: the cached one when it is this customer's, else read by its name. A name
// without a card gives the name alone.
Buyer namedBuyer(Db &db, const ReceiptRequest &request) {
    const QString &customer = request.customer;
    const CustomerCard card = request.card.HESADI == customer ? request.card : readCustomer(db, customer);
    if (!card.exists)
        return {customer.left(BuyerNameWidth), QString(), QString()};
    return {card.HESADI.left(BuyerNameWidth), card.Verda.left(TaxDataWidth), card.Verno.left(TaxDataWidth)};
}

// Thrown when a line of the table has no register department: the receipt stops with nothing written.
struct NoDepartment {};

// The table's lines in the order of entry; a line without a register department throws NoDepartment.
std::vector<ReceiptLine> readReceiptLines(Db &db, const TableRef &table) {
    std::vector<ReceiptLine> lines;
    QSqlQuery q = db.exec(QStringLiteral("SELECT toplam, DEPARTMENT, KSM, ReceteAdi, total, Adsno "
                                         "FROM Q_YAZARKASA_POS WHERE hall_name = ? AND masa = ? ORDER BY QD_ID"),
                          {table.hall, table.table});
    while (q.next()) {
        const QString department = q.value(1).toString().trimmed();
        if (department.isEmpty() || department.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            throw NoDepartment();
        ReceiptLine line;
        line.toplam = q.value(0).toDouble();
        line.ksm = q.value(2).toString();
        line.name = q.value(3).toString().left(ReceiptNameWidth);
        line.total = q.value(4).toDouble();
        line.adsno = q.value(5).toDouble();
        lines.push_back(line);
    }
    return lines;
}

struct Payment {
    double amount;
    QString code;
    int bank;
};

// The payments of a bill paid in several types, in the order the caller wrote them (read in full first: a
// connection runs one statement at a time).
std::vector<Payment> readPayments(Db &db, double bill) {
    std::vector<Payment> payments;
    QSqlQuery split = db.exec(QStringLiteral("SELECT TUTAR, odemetipi, BankaIndex FROM Q_yazarkasa_C "
                                             "WHERE adsno = ? ORDER BY ID"),
                              {bill});
    while (split.next())
        payments.push_back({numberOf(split.value(0)), split.value(1).toString(), bankIndexOf(split.value(2))});
    return payments;
}

} // namespace

void sendReceiptToRegister(Db &db, const ReceiptRequest &request, RegisterValues &kasa, FiscalPrompts &prompts,
                           const std::function<bool()> &beforeRows) {
    if (db.inTransaction())
        throw DbError(
            QStringLiteral("yakasaClick"),
            QStringLiteral("Yazarkasa satırları beklemeden önce kaydedilmeli: açık bir işlem içinden çağrılamaz"));
    const double bill = request.bill;

    // No settings row: no register is configured, and nothing is written.
    QSqlQuery settings = db.exec(QStringLiteral("SELECT \"limit\", kasaaktif FROM Q_Yazarkasa"));
    if (!settings.next()) {
        kasa.result = fiscal::Printed;
        return;
    }
    const double limit = settings.value(0).toDouble();
    const bool usable = settings.value(1).toInt() != 0;
    settings.finish();

    // The rows of an earlier try for this bill go first; with beforeRows, once it has checked under its locks
    // that this receipt may be written (the bill's rows may be another terminal's receipt under way).
    const QString deleteEarlier = QStringLiteral("DELETE FROM Q_Yazarkasa_total WHERE adsno = ?");
    if (!beforeRows)
        db.exec(deleteEarlier, {bill});

    if (!usable) {
        kasa.result = fiscal::NotPrinted;
        prompts.notice(fiscal::RegisterUnusable);
        return;
    }

    // From the receipt limit on (a limit of 0 at every receipt) the buyer's tax number is required.
    Buyer buyer;
    if (cents(request.amountDue) >= cents(limit)) {
        if (!prompts.confirmLimit(fiscal::floatToStr(limit) + fiscal::LimitExceeded)) {
            kasa.result = fiscal::NotPrinted;
            return;
        }
        const QString customer = request.customer.trimmed();
        if (!customer.isEmpty() && customer != fiscal::WalkInCustomer) {
            buyer = namedBuyer(db, request);
        } else {
            buyer.taxNumber = prompts.askTaxNumber().trimmed().left(TaxDataWidth);
            if (buyer.taxNumber.isEmpty()) {
                kasa.result = fiscal::NotPrinted;
                return;
            }
        }
    }

    const QString insert = QStringLiteral(
        "INSERT INTO Q_Yazarkasa_total (DEPARTMENT, TUTAR, adsno, Adet, odemetipi, HESADI, verda, verno, "
        "TaksitSayisi, BankaIndex, fistutar, StokAdi, Fiyat) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?)");

    // The agent reads only committed rows: the receipt is committed as a whole before the wait, together
    // with what beforeRows wrote; the lines are read in the same transaction, after beforeRows took its
    // locks.
    bool refused = false;
    try {
        db.transaction([&] {
            if (beforeRows) {
                if (!beforeRows()) {
                    refused = true;
                    return;
                }
                db.exec(deleteEarlier, {bill});
            }
            const std::vector<ReceiptLine> lines = readReceiptLines(db, request.table);
            double sum = 0;
            for (const ReceiptLine &line : lines)
                sum += line.toplam;

            // With a discount the receipt shows the lines' sum before it (when that differs from the
            // amount due); otherwise the amount due.
            const double subtotal = request.header->subtotal;
            const double discount = request.header->indtotal;
            const bool hasDiscount = cents(discount) > 0;
            const double receiptTotal = hasDiscount && cents(sum) != cents(subtotal) ? sum : request.amountDue;
            // Payment and discount rows carry the bill number of the view's last line (the bill itself when
            // the table has no line).
            const double rowBill = lines.empty() ? bill : lines.back().adsno;
            const int bankIndex = bankIndexOf(kasa.bankIndex);

            // An item row carries no amount of its own (TUTAR empty: NULL); the agent reads its price from
            // Fiyat.
            const auto addRow = [&](const QString &department, const QVariant &amount, double adsno,
                                    const QString &payment, int bank, const QString &itemName, double price) {
                db.exec(insert, {department, amount, adsno, payment, buyer.name, buyer.taxOffice, buyer.taxNumber, bank,
                                 receiptTotal, itemName, price});
            };

            for (const ReceiptLine &line : lines)
                addRow(line.ksm, QVariant(QMetaType::fromType<double>()), bill, kasa.paymentCode, bankIndex, line.name,
                       line.total);

            const std::vector<Payment> payments = readPayments(db, bill);
            for (const Payment &p : payments)
                addRow(QString(), p.amount, rowBill, p.code, p.bank, QString(), 0);
            if (payments.empty())
                addRow(QString(), kasa.amount, rowBill, kasa.paymentCode, bankIndex, QString(), 0);

            if (hasDiscount)
                addRow(QString(), discount, rowBill, fiscal::DiscountPayment, 0, QString(), 0);
        });
    } catch (const NoDepartment &) {
        prompts.notice(fiscal::NoRegisterDepartment);
        kasa.result = fiscal::NotPrinted;
        return;
    }
    if (refused) {
        kasa.result = fiscal::NotPrinted;
        return;
    }

    Clock::waitMs(fiscal::AgentWaitMs);

    QSqlQuery answer =
        db.exec(QStringLiteral("SELECT onay, hatakodu FROM Q_Yazarkasa_total WHERE adsno = ? ORDER BY K_ID"), {bill});
    if (answer.next() && answer.value(0).toInt() != 0) {
        kasa.result = fiscal::Printed;
        return;
    }
    const QString error = answer.isValid() ? answer.value(1).toString() : QString();
    kasa.result = fiscal::NotPrinted;
    prompts.notice(fiscal::PrintError + error);
}

} // namespace molvet
