/*
 * Fills in the rows a new database needs and keeps key and value settings in Q_kurulum, two of
 * which are codes. ensureRows() asks rowsPresent() first and opens a transaction only when
 * something is missing; its last step may call firstAdminCode(), which reads or creates its code
 * through setting() and setSetting(). The service code goes through derive() both when it is
 * stored and when an entry is checked. Everything lasting is in the database, so the functions
 * hold no state between calls.
 */
#include "install.h"

#include "app/db/db.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace molvet {

namespace {

const QString kServiceCode = QStringLiteral("servis_kodu");
const QString kFirstAdminCode = QStringLiteral("ilk_yonetici_kodu");
// Used only when a code is stored; the count is written beside the hash, so a change here leaves
// codes already stored usable.
constexpr int kIterations = 100000;

QByteArray derive(const QString &code, const QByteArray &salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations, 32);
}

// The first digit comes from 1 to 9 and the others from 0 to 9, as the upper bound 10 is excluded:
// a count of 3 gives 100 to 999.
QString randomDigits(int count) {
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::system()->bounded(i == 0 ? 1 : 0, 10));
    return digits;
}

} // namespace

QString Installation::setting(Db &db, const QString &key) {
    return db.scalar(QStringLiteral("SELECT deger FROM Q_kurulum WHERE anahtar = ?"), {key}).toString();
}

// Delete and insert together replace the value whether or not the key had a row. Reached from
// ensureRows() through firstAdminCode(), this runs inside a transaction already open, so
// Db::transaction() has to accept a nested call.
void Installation::setSetting(Db &db, const QString &key, const QString &value) {
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_kurulum WHERE anahtar = ?"), {key});
        db.exec(QStringLiteral("INSERT INTO Q_kurulum (anahtar, deger) VALUES (?, ?)"), {key, value});
    });
}

namespace {

// Read by both rowsPresent() and ensureRows(): a category added here makes the check fail on an
// existing database, and the row is then written.
const QString kCategories[] = {QStringLiteral("Yiyecek"), QStringLiteral("İçecek"), QStringLiteral("Diğer")};

// Whether every row ensureRows() would write is there already: one read, no transaction, no lock. Its
// texts are the fixed names of the categories (no value of a user), so it needs no binding and goes to
// the server as one plain statement.
bool rowsPresent(Db &db) {
    QStringList categories;
    for (const QString &category : kCategories)
        categories << QStringLiteral("'%1'").arg(category);
    // DISTINCT keeps a duplicate from hiding a gap: two "Yiyecek" rows and one "Diğer" count as 2,
    // not 3.
    QSqlQuery present =
        db.exec(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Q_SETUP) AND EXISTS (SELECT 1 FROM Q_IBM_ENT) "
                               "AND (SELECT COUNT(DISTINCT CATEGORY) FROM Q_CATEGORY WHERE CATEGORY IN (%1)) = %2 "
                               "AND EXISTS (SELECT 1 FROM kurtanim) AND EXISTS (SELECT 1 FROM Q_userkontrol) "
                               "THEN 1 ELSE 0 END")
                    .arg(categories.join(QStringLiteral(", ")))
                    .arg(categories.size()));
    const bool all = present.next() && present.value(0).toInt() == 1;
    present.finish();
    return all;
}

} // namespace

// Each insert tests again for its own row, since rowsPresent() only says that something is
// missing, not what.
void Installation::ensureRows(Db &db) {
    if (rowsPresent(db))
        return;
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO Q_SETUP (SILME_NO) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Q_SETUP)"));
        db.exec(QStringLiteral("INSERT INTO Q_IBM_ENT (kasano) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Q_IBM_ENT)"));
        for (const QString &category : kCategories)
            db.exec(QStringLiteral("INSERT INTO Q_CATEGORY (CATEGORY) SELECT ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM Q_CATEGORY WHERE CATEGORY = ?)"),
                    {category, category});
        // The currencies the exchange offers; nothing in the program writes them afterwards.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM kurtanim")).toInt() == 0)
            for (const auto &[code, name] :
                 {std::pair{"EUR", "Euro"}, std::pair{"USD", "Amerikan Doları"}, std::pair{"GBP", "İngiliz Sterlini"}})
                db.exec(QStringLiteral("INSERT INTO kurtanim (ad, kisa) VALUES (?, ?)"),
                        {QString::fromUtf8(name), QString::fromLatin1(code)});
        // The code is copied into the user's row here, so a later setFirstAdminCode() changes the
        // setting but not this user's pwd.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_userkontrol")).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim) VALUES (?, ?, ?, 1)"),
                    {QString::fromLatin1(FirstAdminName), firstAdminCode(db), QStringLiteral("Admin")});
    });
}

// The stored text has four fields parted by "$": scheme, iteration count, salt in hex and hash in
// hex. isServiceCode() relies on this order.
void Installation::setServiceCode(Db &db, const QString &code) {
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QString stored =
        QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(kIterations)
            .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, kIterations).toHex()));
    setSetting(db, kServiceCode, stored);
}

// With no code set the setting is empty and splits into one part, so the size test refuses it.
bool Installation::isServiceCode(Db &db, const QString &entry) {
    const QStringList parts = setting(db, kServiceCode).split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    // Salt and count come from the stored text, not from kIterations, so the entry is hashed just
    // as the code was.
    const QByteArray actual = derive(entry, salt, parts.at(1).toInt());
    // Constant-time comparison.
    if (actual.size() != expected.size() || expected.isEmpty())
        return false;
    // Both hashes have the same size here and are not empty. Differences are gathered over the
    // full length without an early exit; one differing bit leaves diff nonzero.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

// A drawn code is stored before it is returned, so later calls give the same one.
QString Installation::firstAdminCode(Db &db) {
    QString code = setting(db, kFirstAdminCode);
    if (code.isEmpty()) {
        code = randomDigits(3);
        setSetting(db, kFirstAdminCode, code);
    }
    return code;
}

// An empty code counts as unset: the next firstAdminCode() draws a new one.
void Installation::setFirstAdminCode(Db &db, const QString &code) {
    setSetting(db, kFirstAdminCode, code);
}

} // namespace molvet
