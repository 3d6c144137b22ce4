#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace molvet {
class Db;
}

namespace molvet::test {

class TestDatabase;

// Stands in for the fiscal-register agent, the program outside the point-of-sale system that prints
// the receipts. It has a connection of its own, so it sees only committed rows. Installed, it takes
// over Clock's waits: during each wait it reads the receipt rows of every bill it has not answered yet
// (Q_Yazarkasa_total, by adsno, in K_ID order) and answers on each bill's first row as told.
class FakeFiscalAgent {
public:
    enum class Answer {
        Approve, // sets onay on the bill's first row
        Refuse,  // leaves onay unset and writes the error text into hatakodu
        Silent,  // does not answer within the wait
    };

    explicit FakeFiscalAgent(const TestDatabase &database);
    ~FakeFiscalAgent();
    FakeFiscalAgent(const FakeFiscalAgent &) = delete;
    FakeFiscalAgent &operator=(const FakeFiscalAgent &) = delete;

    void answerWith(Answer answer, const QString &errorText = QString());
    // What the agent reports about the register: Q_Yazarkasa.kasaaktif of the settings rows.
    void keepRegisterUsable(bool usable);

    // Every wait the program made, in ms, while the agent was installed.
    const QList<qint64> &waits() const { return m_waits; }
    // The receipt rows the agent read during the last wait, in K_ID order (columns by lower-case name).
    const QList<QVariantMap> &rowsSeen() const { return m_rowsSeen; }

private:
    void onWait(qint64 ms);

    QString m_connection;
    std::unique_ptr<Db> m_db;
    Answer m_answer = Answer::Approve;
    QString m_errorText;
    QList<qint64> m_waits;
    QList<QVariantMap> m_rowsSeen;
};

} // namespace molvet::test
