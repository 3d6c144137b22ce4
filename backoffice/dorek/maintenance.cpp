/*
 * Runs a technician's work over the one connection behind m_db: typed SQL, backups, and jobs that
 * empty or reset tables. Typed text is split first and then run statement by statement, while each
 * emptying or reset job puts its statements into one m_db.transaction call. A backup makes the
 * folder, picks a file name not yet taken, hands over to the SQLite or the PostgreSQL routine, and
 * then checks that the file it got has content. Errors of typed SQL and of the backup come back in
 * result structs; the emptying and reset jobs catch nothing themselves.
 */
#include "maintenance.h"

#include "app/db/db.h"
#include "app/install.h"
#include "backoffice/dorek/sql_statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>

namespace molvet {

namespace {

// A backup holds the users' codes: only its owner reads it.
void keepPrivate(const QString &file) {
    // The call replaces the whole permission set, so rights of group and others go with it. It
    // needs an existing file, which is why both backup routines reach it only after the writing
    // has succeeded.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A missing path and a folder both give false, because a folder can report a size of its own.
bool nonEmptyFile(const QString &file) {
    const QFileInfo info(file);
    return info.isFile() && info.size() > 0;
}

// The first name of the form <base>_<stamp><suffix>, <base>_<stamp>_2<suffix>, ... that is free: two
// backups within one second keep both.
QString freeName(const QString &folder, const QString &base, const QString &stamp, const QString &suffix) {
    // Whatever is not an ASCII letter, a digit, '_', '.' or '-' becomes '_': "mol bar/1" turns
    // into "mol_bar_1". With slashes gone, the name cannot lead out of the folder.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString safeBase = base;
    safeBase.replace(unsafe, QStringLiteral("_"));
    // A connection without a database name would otherwise give a name that starts with the
    // separator.
    if (safeBase.isEmpty())
        safeBase = QStringLiteral("molbase");
    // replace() changes its string in place, so it works on a copy of the const argument. The
    // output of stamp() has only digits and dots and passes unchanged.
    const QString safeStamp = QString(stamp).replace(unsafe, QStringLiteral("_"));
    const QDir dir(folder);
    QString name = QStringLiteral("%1_%2%3").arg(safeBase, safeStamp, suffix);
    // Counting starts at 2, so the second backup of the same second ends in "_2" before the
    // suffix. The name has to be free for two reasons: VACUUM INTO refuses a file that already has
    // content, and both backup routines delete their target file when they fail, which must not
    // hit an earlier backup.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = QStringLiteral("%1_%2_%3%4").arg(safeBase, safeStamp).arg(n).arg(suffix);
    return dir.filePath(name);
}

} // namespace

// The text is split completely before the first statement runs. A text with no statements gives
// done 0 and failed false. With three statements of which the second fails, done is 1 and the
// third is never sent.
Maintenance::BatchResult Maintenance::runBatch(const QString &text) {
    BatchResult result;
    for (const QString &statement : maintenance::splitStatements(text)) {
        try {
            // Each statement goes to the same connection, so a BEGIN typed in the text stays in
            // force for the statements after it.
            m_db.exec(statement);
        } catch (const DbError &e) {
            // The rollback goes through a bare QSqlQuery, which reports failure by its return
            // value and does not throw; when there is nothing to roll back, the caller still gets
            // the statement's own error. A statement undone by this rollback remains counted in
            // done, which says what ran and not what was kept.
            result.failed = true;
            result.error = e.message();
            // A transaction that the text opened itself ends with its failure, so the connection is not
            // left inside it (PostgreSQL refuses every later statement of an aborted transaction).
            if (!m_db.inTransaction())
                QSqlQuery(m_db.connection()).exec(QStringLiteral("ROLLBACK"));
            return result;
        }
        ++result.done;
    }
    return result;
}

// Only the text is returned, nothing runs here. On SQLite, TRUNCATE also cuts the log file to zero
// bytes once its pages are in the database.
QString Maintenance::logTruncation() const {
    // PostgreSQL recycles its write-ahead log at a checkpoint; the role needs pg_checkpoint for it.
    return m_db.isSqlite() ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") : QStringLiteral("CHECKPOINT");
}

// Both engines refuse VACUUM inside a transaction, so it has to be sent on its own, the way
// runBatch sends it. SQLite rebuilds its file, while a plain VACUUM in PostgreSQL mostly frees
// space for reuse within the tables.
QString Maintenance::shrinkDatabase() const {
    return QStringLiteral("VACUUM");
}

// A setting of blanks alone counts as not set. An absolute setting is returned as it is; "kopya"
// with the current directory /opt/pos gives /opt/pos/kopya. The folder is not created here,
// backup() does that.
QString Maintenance::backupFolder() {
    QString folder = Installation::setting(m_db, QString::fromLatin1(BackupFolderSetting)).trimmed();
    if (folder.isEmpty())
        folder = QStringLiteral("yedek");
    return QDir::current().absoluteFilePath(folder);
}

// The case of the letters matters: MM is the month, mm the minutes, and HH the 24-hour clock, so
// seven minutes past two in the afternoon gives "14.07". The day comes first, so file names do not
// sort by age.
QString Maintenance::stamp(const QDateTime &at) {
    return at.toString(QStringLiteral("dd.MM.yyyy.HH.mm.ss"));
}

Maintenance::BackupResult Maintenance::backup(const QString &folder, const QString &stamp) {
    // mkpath also creates missing parents and returns true for a folder that is already there.
    if (!QDir().mkpath(folder))
        return {false, {}, QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(folder)};
    const QSqlDatabase &connection = m_db.connection();
    // A SQLite database name is a path, so only its file name without the last suffix is used:
    // /data/pos.main.db gives "pos.main". A PostgreSQL database name is used directly.
    BackupResult result =
        m_db.isSqlite() ? backupSqlite(freeName(folder, QFileInfo(connection.databaseName()).completeBaseName(), stamp,
                                                QStringLiteral(".db")))
                        : backupPostgres(freeName(folder, connection.databaseName(), stamp, QStringLiteral(".dump")));
    // Only a reported success is tested, so an error message from the routine itself is not
    // overwritten.
    if (result.ok && !nonEmptyFile(result.file)) {
        result.ok = false;
        result.error = QStringLiteral("Yedek dosyası boş: %1").arg(result.file);
    }
    return result;
}

// The path is bound as a value, so quotes in a folder name need no escaping. SQLite refuses VACUUM
// INTO while a transaction is open on the connection, so this must be called outside one.
Maintenance::BackupResult Maintenance::backupSqlite(const QString &file) {
    try {
        // A consistent copy of the whole database as one file, taken while other programs go on.
        m_db.exec(QStringLiteral("VACUUM INTO ?"), {file});
    } catch (const DbError &e) {
        // A copy that broke off may have left part of a file, which would look like a backup. The
        // result still carries the path, though the file is gone.
        QFile::remove(file);
        return {false, file, e.message()};
    }
    keepPrivate(file);
    return {true, file, {}};
}

// pg_dump is a separate process with its own connection, built from the settings of the program's
// connection. It therefore sees committed data only, and changes in a transaction still open on
// m_db are not in the archive.
Maintenance::BackupResult Maintenance::backupPostgres(const QString &file) {
    // The search goes through PATH and gives an empty string when nothing is found; testing that
    // first allows a message that names the package to install.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (program.isEmpty())
        return {false, file, QStringLiteral("pg_dump bulunamadı (postgresql-client paketi kurulmalı)")};
    const QSqlDatabase &connection = m_db.connection();
    // current_schema() is NULL when no schema of the search path exists. The string is then empty,
    // -n is left out, and pg_dump covers the whole database.
    const QString schema = m_db.scalar(QStringLiteral("SELECT current_schema()")).toString();
    // -w: never ask for a password; it comes from PGPASSWORD or the password file, as the program's own.
    QStringList arguments{QStringLiteral("-w"), QStringLiteral("-Fc"), QStringLiteral("-f"), file};
    // Settings that are empty are left out rather than passed empty, so the PostgreSQL client's
    // own defaults and environment variables apply to them.
    if (!connection.hostName().isEmpty())
        arguments << QStringLiteral("-h") << connection.hostName();
    // Qt gives -1 for a port that was never set.
    if (connection.port() > 0)
        arguments << QStringLiteral("-p") << QString::number(connection.port());
    if (!connection.userName().isEmpty())
        arguments << QStringLiteral("-U") << connection.userName();
    // pg_dump reads the value of -n as a pattern: without quotes it folds letters to lower case
    // and treats * as a wildcard. Quoted, with inner quotes doubled, the name is taken literally,
    // so Sube"1 becomes "Sube""1". No shell is involved, so these quotes reach pg_dump.
    if (!schema.isEmpty())
        arguments << QStringLiteral("-n")
                  << QStringLiteral("\"%1\"").arg(
                         QString(schema).replace(QStringLiteral("\""), QStringLiteral("\"\"")));
    if (!connection.databaseName().isEmpty())
        arguments << QStringLiteral("-d") << connection.databaseName();

    QProcess dump;
    // setProcessEnvironment replaces the child's whole environment, so it starts from the
    // program's own; otherwise PGPASSWORD would not reach pg_dump.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Ten seconds limit the connection attempt alone, not the dump, and a value already set in the
    // environment wins.
    if (!environment.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    dump.setProcessEnvironment(environment);
    dump.start(program, arguments);
    // 30 * 60 * 1000 is 1,800,000 ms, half an hour. The wait blocks the calling thread for as long
    // as the dump runs.
    constexpr int kLimitMs = 30 * 60 * 1000;
    // When the start fails, the && skips the long wait.
    const bool finished = dump.waitForStarted() && dump.waitForFinished(kLimitMs);
    // The second wait lets the killed process end before its file is removed and before the
    // QProcess is destroyed.
    if (!finished) {
        dump.kill();
        dump.waitForFinished();
    }
    // The exit status comes before the exit code, because the code means nothing after a crash.
    if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        // The process has ended by now, so this reads its complete error output. When it wrote
        // none, the text names the exit code or says that the dump did not complete; at most 500
        // characters are returned.
        QString reason = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        if (reason.isEmpty())
            reason = finished ? QStringLiteral("pg_dump çıkış kodu %1").arg(dump.exitCode())
                              : QStringLiteral("pg_dump tamamlanamadı");
        // An incomplete archive must not stay behind among the usable ones.
        QFile::remove(file);
        return {false, file, reason.left(500)};
    }
    keepPrivate(file);
    return {true, file, {}};
}

// These names are put straight into SQL text, so they have to stay constants of the program.
// clearSales compares "Q_adisyon" with exact case, so a different spelling here would send that
// table to the plain DELETE.
const QStringList &Maintenance::salesJournals() {
    static const QStringList tables = {QStringLiteral("Q_bugs"), QStringLiteral("Q_Customer_details"),
                                       QStringLiteral("Q_Items_mov"), QStringLiteral("Q_Kasa_Detay"),
                                       QStringLiteral("Q_adisyon")};
    return tables;
}

void Maintenance::clearSales() {
    m_db.transaction([&] {
        for (const QString &table : salesJournals()) {
            // With bill 57 on an open table, a row with adisyon 57 and islem NULL stays, while a
            // row of bill 57 with islem filled in goes. Adsno > 0 leaves out tables that carry no
            // bill number.
            if (table == QLatin1String("Q_adisyon")) {
                // A bill printed on a table that is still open keeps its placeholder row: its close
                // writes the journal row into it, and the allocator counts its number as used.
                m_db.exec(QStringLiteral("DELETE FROM Q_adisyon WHERE NOT (islem IS NULL AND adisyon IN "
                                         "(SELECT m.Adsno FROM Q_master_table m WHERE m.Adsno > 0))"));
            } else {
                // A table name cannot be a bound parameter, hence the text substitution.
                m_db.exec(QStringLiteral("DELETE FROM %1").arg(table));
            }
        }
        // With their movements gone the cards owe nothing and have used no credit.
        m_db.exec(QStringLiteral("UPDATE Q_Customer SET Borc = 0, Alacak = 0, Bakiye = 0, usedkredi = 0"));
        // The high-water mark of the bill numbers: the next number is one more than the highest bill
        // still held, 1 when none is.
        m_db.exec(QStringLiteral("UPDATE Q_SETUP SET ADISYON_NO = 0"));
    });
}

// Both tables are emptied in one transaction, so a failure at the second does not leave the first
// one emptied alone.
void Maintenance::fixPda() {
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("DELETE FROM Q_pda_adisyon"));
        m_db.exec(QStringLiteral("DELETE FROM Q_pda_process"));
    });
}

// There is no WHERE, so each row of RACK_RENK gets the value, bound as text and not as a number.
void Maintenance::resetRackCounter() {
    m_db.transaction([&] { m_db.exec(QStringLiteral("UPDATE RACK_RENK SET CHE = ?"), {QStringLiteral("1")}); });
}

// The list is built once, at the first call. Unquoted table names ignore case in both engines, so
// Q_kasa and Q_Kasa are one table, just like the repeated acenta. Each name needs a table in the
// database: a DELETE on an unknown one fails and ends newInstallation.
const QStringList &Maintenance::installationTables() {
    // As a running installation has them; a table named twice is emptied twice.
    static const QStringList tables = [] {
        QStringList list;
        for (const char *name : {"Q_bugs",
                                 "Q_kasa",
                                 "Q_oyun",
                                 "Q_adisyon",
                                 "Q_admin",
                                 "Q_admin_details",
                                 "Q_admin_second",
                                 "Q_customer",
                                 "Q_customer_details",
                                 "Q_Customer_banka",
                                 "Q_envantory",
                                 "Q_grups",
                                 "Q_invoice",
                                 "Q_ITEMS",
                                 "Q_ITEMS_DETAY",
                                 "Q_ITEMS_DETAYX",
                                 "Q_ITEMS_INVENTORY",
                                 "Q_ITEMS_INVENTORY2",
                                 "Q_ITEMS_INVENTORY_ALL",
                                 "Q_ITEMS_mov",
                                 "Q_ITEMS_ORTAK",
                                 "Q_ITEMS_PRICES",
                                 "Q_ITEMS_SFIYAT",
                                 "Q_Items_zayi",
                                 "Q_Kasa",
                                 "Q_Kasa_detay",
                                 "Q_kasa_devir",
                                 "Q_Kasa_gn",
                                 "Q_Kasa_gn1",
                                 "Q_Kasa_gn12",
                                 "Q_Kasa_gn2",
                                 "Q_Kasa_detay2",
                                 "Q_master_delete",
                                 "Q_master_detay",
                                 "Q_master_table",
                                 "Q_odemetipi",
                                 "Q_ORDER_DETAY",
                                 "Q_admin_second",
                                 "Q_Transfer",
                                 "Q_tuketim",
                                 "Q_Events",
                                 "Q_Transfer_Id",
                                 "Q_Userkontrol",
                                 "Q_waybil",
                                 "A_Details",
                                 "A_Pool",
                                 "A_Pool_C",
                                 "A_ID_CHECK",
                                 "acehesap",
                                 "acekontenjan",
                                 "acenta",
                                 "acenta_pazar",
                                 "acenta_pazard",
                                 "acepromo",
                                 "aearlybook",
                                 "cari",
                                 "exchanget",
                                 "fatura",
                                 "fatura_detay",
                                 "fatura_otel",
                                 "folars",
                                 "folexars",
                                 "folio",
                                 "foliochange",
                                 "folioex",
                                 "folioextra",
                                 "foliolist",
                                 "iptalrez",
                                 "acenta",
                                 "kasa_devir",
                                 "kasa_otel",
                                 "kasabalans",
                                 "kasablns",
                                 "konaklama",
                                 "konaklama_change",
                                 "kur",
                                 "mainco",
                                 "maincourant",
                                 "mesaj",
                                 "musteri",
                                 "musteri_detay",
                                 "musteri_history",
                                 "oda",
                                 "odaariza",
                                 "odabloke",
                                 "odagelir",
                                 "odaoz",
                                 "odatip",
                                 "pro_folio_add",
                                 "proforma",
                                 "proforma_header",
                                 "reserve",
                                 "room_change",
                                 "roomrack",
                                 "userkontrol",
                                 "Q_U_wait",
                                 "Q_U_detay",
                                 "Q_sube",
                                 "Q_IBM_ENT"})
            list << QString::fromLatin1(name);
        return list;
    }();
    return tables;
}

// The deletes have to come first, since the users' table is among those emptied and the
// administrator's row would go with it. firstAdminCode is likewise called only after the tables
// are empty.
void Maintenance::newInstallation() {
    m_db.transaction([&] {
        for (const QString &table : installationTables())
            m_db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        // Q_SETUP is not in the list of emptied tables, so its other settings survive and only the
        // bill number is set back.
        m_db.exec(QStringLiteral("UPDATE Q_SETUP SET ADISYON_NO = 0"));
        // The first administrator: named "Admin", never by its code; the other users are entered in the
        // users window afterwards.
        m_db.exec(QStringLiteral("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim) VALUES (?, ?, ?, 1)"),
                  {QString::fromLatin1(Installation::FirstAdminName), Installation::firstAdminCode(m_db),
                   QStringLiteral("Admin")});
        // The external-link row, and whatever else a new installation starts with.
        Installation::ensureRows(m_db);
    });
}

} // namespace molvet
