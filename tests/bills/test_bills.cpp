// The bill print-outs of bills/: the refusal while kitchen lines wait, the marking, the lost print-out.
#include "bill_fixture.h"

#include "app/db/db.h"
#include "bills/bill_data.h"
#include "bills/bill_texts.h"

using namespace molvet;
using namespace molvet::test;

namespace {

class BillPrint : public BillTest {
protected:
    int adisyaz() {
        return db()
            .scalar(QStringLiteral("SELECT adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                    {GoldenBill::Hall, GoldenBill::Table})
            .toInt();
    }
    void queue(const QString &department, const QString &gndr = QStringLiteral("gonder"), int iade = 0) {
        db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr, "
                                 "iade) VALUES (?, ?, 'Ayran', ?, 1, ?, ?)"),
                  {GoldenBill::Hall, GoldenBill::Table, department, gndr, iade});
    }
};

// Lines waiting in the table's second department still refuse the bill; a department without a printer
// in the hall, a return or a sent row does not.
TEST_F(BillPrint, WaitingKitchenLinesInAnyPrintedDepartmentRefuse) {
    queue(QStringLiteral("TATLI")); // no printer row in the hall
    queue(QStringLiteral("MUTFAK"), QStringLiteral("gonder"), 1);
    queue(QStringLiteral("MUTFAK"), QStringLiteral("gitti"));
    EXPECT_FALSE(bills::BillReader(db()).waitingKitchenLines({GoldenBill::Hall, GoldenBill::Table}));

    queue(QStringLiteral("BAR"));
    for (const int format : {1, 9}) {
        prompts.told.clear();
        EXPECT_FALSE(makePrinter().print(format).printed);
        EXPECT_EQ(prompts.told, QStringList{format == 9 ? bills::WaitingToSendEnglish.instruction
                                                        : bills::WaitingToSend.instruction});
    }
    EXPECT_EQ(adisyaz(), 0);
    EXPECT_TRUE(fileBytes(bills::BillPrinter::spoolName(1)).isEmpty());
}

} // namespace
