#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace molvet {

class Db;

// The service technician's maintenance work on the point-of-sale database: the SQL console, the two
// housekeeping statements, the backup, and the clearing and reset of the data.
class Maintenance {
public:
    explicit Maintenance(Db &db) : m_db(db) {}

    // What running the console's text did: `done` statements ran; when one failed it is number done + 1
    // and `error` is the database's message. The text and its values are never kept or logged.
    struct BatchResult {
        int done = 0;
        bool failed = false;
        QString error;
    };
    // Runs the statements of the text one by one, each on its own (no transaction of the program's):
    // the first error stops the run and the statements before it stay done.
    BatchResult runBatch(const QString &text);

    // "BAKIM-1": the statement that empties the write-ahead log into the database.
    QString logTruncation() const;
    // "BAKIM-2": the statement that gives unused space back.
    QString shrinkDatabase() const;

    // The folder that backups go into: the installation's setting `yedek_klasoru`, relative to the
    // current directory, or the folder "yedek" there when it is not set.
    QString backupFolder();
    static constexpr const char *BackupFolderSetting = "yedek_klasoru";
    // The backup's time stamp as the clock label shows it: "dd.MM.yyyy.HH.mm.ss".
    static QString stamp(const QDateTime &at);

    struct BackupResult {
        bool ok = false;
        QString file;
        QString error;
    };
    // Backs the connected database up into folder (created when missing), in a file named by the
    // database and the stamp: SQLite writes a copy of the database (VACUUM INTO), PostgreSQL a
    // pg_dump archive of the program's schema (the password from the client settings). ok only when
    // the file exists and is not empty.
    BackupResult backup(const QString &folder, const QString &stamp);

    // "Satışları Sil": empties the sales journals, in this order, sets every customer card's debit,
    // credit, balance and used credit to 0 and starts the bill numbers again at 1; open tables stay,
    // with the placeholder journal row of a bill still open on one. One transaction.
    void clearSales();
    static const QStringList &salesJournals();

    // "Fix Pda": empties the handheld-ordering tables. One transaction.
    void fixPda();
    // "Sayac Sıfırla": sets the hotel program's room-rack counter CHE back to "1". One transaction.
    void resetRackCounter();

    // "Yeni Kurulum": empties every table of a running installation (the customers' bank rows, the
    // count sheets and the purchase orders included, so nothing of a deleted card or sheet comes back), in this order,
    // starts the bill numbers again at 1, creates the first administrator "Admin" (its code the installation's
    // first-administrator code, the right yonetim alone) and puts back the rows a new installation
    // starts with. One transaction: a failure leaves everything as it was.
    void newInstallation();
    static const QStringList &installationTables();

private:
    BackupResult backupSqlite(const QString &file);
    BackupResult backupPostgres(const QString &file);

    Db &m_db;
};

} // namespace molvet

namespace molvet::maintenance {

// The window's questions and messages.
inline const QString Question = QStringLiteral("D I K K A T . . . . . ?");
inline const QString PwdTitle = QStringLiteral("PWD");
inline const QString PwdPrompt = QStringLiteral("  PWD ? ");
inline const QString WrongCodeCaption = QStringLiteral("D I K K A T ...");
inline const QString WrongCode = QStringLiteral("Hatalı Şifre ;\r\nYöneticinize Başvurun !!!");
inline const QString Done = QStringLiteral("Tamamlandı");
inline const QString DoneUpper = QStringLiteral("TAMAMLANDI");
inline const QString CodingError = QStringLiteral("KODLAMA HATASI");
inline const QString BackupDone = QStringLiteral("Yedekleme Tamamlandı");
inline const QString BackupFailed = QStringLiteral("Yedekleme Yapılamadı");
// The two deletions that one touch would otherwise do at once ask first, naming what goes.
inline const QString ClearSalesQuestion =
    QStringLiteral("D I K K A T . . . . . ?\n\nBütün satışlar silinecek: adisyonlar, kasa hareketleri, cari "
                   "hareketler, stok hareketleri ve loglar. Carilerin borç, alacak, bakiye ve kullanılan kredileri "
                   "sıfırlanacak. Adisyon numaraları 1'den başlayacak.\n\n"
                   "Devam edilsin mi?");
inline const QString NewInstallationQuestion =
    QStringLiteral("D I K K A T . . . . . ?\n\nBütün veriler silinecek: satışlar, kasalar, cariler, ürünler ve "
                   "gruplar, salonlar ve masalar, ödeme tipleri, kullanıcılar, otel ve acenta kayıtları. "
                   "Yalnızca ilk yönetici \"Admin\" kalacak.\n\nDevam edilsin mi?");

} // namespace molvet::maintenance
