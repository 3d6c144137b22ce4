#include "login.h"

#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/install.h"

#include <QSqlQuery>

namespace molvet {

std::optional<QString> Login::findCashier(Db &db, const QString &entry) {
    // An empty entry never logs in, not even a cashier whose code was never set.
    if (entry.trimmed().isEmpty())
        return std::nullopt;
    // Compared exactly: the first matching row wins, as codes identify users.
    const QVariant name = db.scalar(QStringLiteral("SELECT username FROM Q_userkontrol WHERE pwd = ? AND bolum = ? "
                                                   "ORDER BY auto_no"),
                                    {entry, QString::fromLatin1(CashierRole)});
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

QString Login::defaultHall(Db &db, const QString &terminalKey) {
    return readTerminal(db, terminalKey).dpos;
}

QStringList Login::billPrinterPorts(Db &db) {
    QStringList ports;
    QSqlQuery q = db.exec(QStringLiteral("SELECT which_port FROM Q_Admin ORDER BY hall_name"));
    while (q.next())
        ports << q.value(0).toString();
    return ports;
}

QString Login::supportPhone(Db &db) {
    return Installation::setting(db, QStringLiteral("destek_telefonu"));
}

void Login::readHallsAndOpenTotals(Db &db) {
    db.exec(QStringLiteral("SELECT hall_name, table_count FROM Q_Admin WHERE takeaway = 0 ORDER BY hall_name"));
    db.exec(QStringLiteral("SELECT hall_name, toplam, oran FROM Q_acikmasa ORDER BY hall_name"));
}

} // namespace molvet
