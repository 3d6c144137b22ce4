#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

// What the login window asks of the database.
class Login {
public:
    // The user name of the cashier whose code is exactly `entry`; only the role "Kasiyer" may log
    // in. The code is looked up by a bound query: the users' codes never reach the terminal.
    static std::optional<QString> findCashier(Db &db, const QString &entry);
    // This terminal's default hall (`Q_admin_c.dpos`); empty when the terminal has no settings row.
    static QString defaultHall(Db &db, const QString &terminalKey);
    // Every hall's bill-printer path, take-away halls included (the serial-port probe).
    static QStringList billPrinterPorts(Db &db);
    // The support telephone number shown in the login caption (an installation setting).
    static QString supportPhone(Db &db);
    // Reads the halls that are not take-away and the open totals of every hall once, when the window
    // is created, so that a broken database shows at once; nothing reads the rows.
    static void readHallsAndOpenTotals(Db &db);

    static constexpr const char *CashierRole = "Kasiyer";
};

} // namespace molvet
