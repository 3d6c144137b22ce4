/*
 * Answers receipt rows from inside the program's own waits: the constructor opens a second
 * database connection and registers onWait with Clock. Each call first takes a snapshot of the
 * receipt table and then writes the answer last set through answerWith, so that choice must be
 * made before the wait it is meant for.
 */
#include "fake_fiscal_agent.h"

#include "test_database.h"

#include "app/db/db.h"
#include "platform/clock.h"

#include <QAtomicInt>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace molvet::test {

namespace {
// Numbers the connections, because Qt keeps their names process-wide and a repeated name would
// replace the earlier connection.
QAtomicInt g_agents;
}

FakeFiscalAgent::FakeFiscalAgent(const TestDatabase &database)
    : m_connection(QStringLiteral("fiscal_agent_%1").arg(g_agents.fetchAndAddRelaxed(1))) {
    QSqlDatabase connection = database.openAnother(m_connection);
    if (!connection.isOpen())
        throw std::runtime_error("fiscal agent: no connection");
    m_db = std::make_unique<Db>(connection);
    Clock::setWaiter([this](qint64 ms) { onWait(ms); });
}

FakeFiscalAgent::~FakeFiscalAgent() {
    // The waiter holds this, so it goes before m_db does. Db is released before removeDatabase,
    // which expects the connection to be no longer in use.
    Clock::setWaiter(nullptr);
    m_db.reset();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void FakeFiscalAgent::answerWith(Answer answer, const QString &errorText) {
    m_answer = answer;
    m_errorText = errorText;
}

void FakeFiscalAgent::keepRegisterUsable(bool usable) {
    m_db->exec(QStringLiteral("UPDATE Q_Yazarkasa SET kasaaktif = ?"), {usable ? 1 : 0});
}

void FakeFiscalAgent::onWait(qint64 ms) {
    m_waits << ms;
    m_rowsSeen.clear();
    QList<double> firstRows; // K_ID of the first row of each bill not answered yet
    QSet<double> bills;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT * FROM Q_Yazarkasa_total ORDER BY K_ID"));
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), r.value(i));
        m_rowsSeen << row;
        const double bill = row.value(QStringLiteral("adsno")).toDouble();
        // Only a bill's lowest K_ID decides: with rows 1 and 2 for one bill and 3 for another,
        // firstRows becomes 1, 3, or just 3 once row 1 has onay set.
        if (bills.contains(bill))
            continue;
        bills.insert(bill);
        const bool answered = row.value(QStringLiteral("onay")).toInt() != 0 ||
                              !row.value(QStringLiteral("hatakodu")).toString().isEmpty();
        if (!answered)
            firstRows << row.value(QStringLiteral("k_id")).toDouble();
    }
    q.finish();
    if (m_answer == Answer::Silent)
        return;
    for (double id : firstRows) {
        if (m_answer == Answer::Approve)
            m_db->exec(QStringLiteral("UPDATE Q_Yazarkasa_total SET onay = 1 WHERE K_ID = ?"), {id});
        else
            m_db->exec(QStringLiteral("UPDATE Q_Yazarkasa_total SET hatakodu = ? WHERE K_ID = ?"), {m_errorText, id});
    }
}

} // namespace molvet::test
