#pragma once
// The bill of the golden print-outs and the fixture that prints it. One table of the garden hall with
// an extra, a note, a portion, a percentage and a manual discount, covers, service, two VAT rates, a
// long product name, Turkish letters in the hall, waiter and product names, a customer with an
// address, and EUR and USD rates of today (GBP of today at 0, so it prints no line).
#include "support/fixtures.h"

#include "app/context.h"
#include "app/data/table_ref.h"
#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "platform/task_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace molvet::test {

struct GoldenBill {
    static inline const QString Hall = QStringLiteral("BAHÇE");
    static inline const QString Table = QStringLiteral("22");
    static constexpr double BillNo = 1236;

    // Writes the bill's rows (hall switches, header row, lines, customer, rates, the external link
    // and the terminal's switches) and puts the context on the table as the panel refresh leaves it.
    static void build(Db &db, Context &context, const QString &terminal);

    // A bill of count lines of distinct products (at 10, 20, ... TL), no adjustments, on the given table
    // of the garden hall, and the context on it.
    static void buildLong(Db &db, Context &context, const QString &terminal, const QString &table, int count);
};

// Answers the bill prompts from a queue and keeps what was asked.
class RecordingPrompts : public bills::BillPrompts {
public:
    void tell(const TaskText &text) override { told << text.instruction; }
    bool newSheet(const TaskText &text) override {
        sheets << text.instruction;
        return confirmSheets;
    }

    QStringList told;
    QStringList sheets;
    bool confirmSheets = true;
};

// Counts the pauses and their length; waits for nothing.
class CountingPause : public bills::Pause {
public:
    void wait(double days) override {
        ++count;
        totalDays += days;
    }
    int count = 0;
    double totalDays = 0;
};

class BillTest : public SampleDbTest {
protected:
    void SetUp() override;

    bills::BillPrinter makePrinter() {
        return bills::BillPrinter(db(), bills::billRequest(context), prompts, pause, database.dir());
    }
    // The bytes of a file of the test's folder (a printer or a spool file).
    QByteArray fileBytes(const QString &name) const;
    // The garden hall's bill printer and official-bill printer.
    QString billPrinter() const { return printer(QStringLiteral("adisyon2")); }
    QString officialPrinter() const { return printer(QStringLiteral("resmi")); }
    void setFormat(int format);

    Context context;
    RecordingPrompts prompts;
    CountingPause pause;
};

// A golden file of tests/bills/golden.
QByteArray golden(const QString &name);
// Empty when equal; else the first differing offset with the bytes around it on both sides.
std::string firstDifference(const QByteArray &actual, const QByteArray &expected);

} // namespace molvet::test
