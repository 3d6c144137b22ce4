#include "account_balances.h"

#include "app/db/db.h"

namespace molvet {

void recomputeAccountBalances(Db &db) {
    // One statement over every card: the sums are read in the same step that writes them, so the
    // balances agree with the movements as they stand, and a card without movements gets 0 (an
    // aggregate over no rows is one row of NULL).
    db.transaction([&] {
        db.exec(QStringLiteral(
            "UPDATE Q_Customer SET "
            "Borc = (SELECT COALESCE(SUM(d.Borc), 0) FROM Q_Customer_details d WHERE d.HESNO = Q_Customer.HESNO), "
            "Alacak = (SELECT COALESCE(SUM(d.Alacak), 0) FROM Q_Customer_details d "
            "WHERE d.HESNO = Q_Customer.HESNO), "
            "Bakiye = (SELECT COALESCE(SUM(d.Borc), 0) - COALESCE(SUM(d.Alacak), 0) FROM Q_Customer_details d "
            "WHERE d.HESNO = Q_Customer.HESNO)"));
    });
}

} // namespace molvet
