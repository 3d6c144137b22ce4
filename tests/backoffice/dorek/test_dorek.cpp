// The maintenance window: the console behind the question and the service code, the housekeeping
// statements, the backup, the designer, and the clearing of the sales, the handheld tables, the hotel's
// counter and the whole installation, each as one transaction.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/install.h"
#include "backoffice/dorek/dorek_frm.h"
#include "backoffice/dorek/maintenance.h"
#include "report/report.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace molvet;

namespace {

const QString ServiceCode = QStringLiteral("4455667788");

class MaintenanceTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // The reservations' table comes with the reservations window; the reset needs it to exist.
        if (!db().dialect().relations(db()).contains(QStringLiteral("q_events")))
            db().exec(QStringLiteral("CREATE TABLE Q_Events (ID INTEGER)"));
        Installation::setServiceCode(db(), ServiceCode);
        win = windows.dorek_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }

    QPlainTextEdit *editor() { return test::child<QPlainTextEdit>(win, "mmo1"); }
    qint64 count(const QString &table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
    QStringList shownKinds() {
        QStringList kinds;
        for (const ShownDialog &d : DialogAnswers::shown())
            kinds << d.kind;
        return kinds;
    }
    // Every table of the list holds a row (where its keys allow one without values).
    void fillEveryTable(const QStringList &tables) {
        for (const QString &table : tables) {
            try {
                db().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
            } catch (const DbError &) {
            }
        }
    }

    Tdorek_frm *win = nullptr;
};

// The console runs the editor's statements in order after "Yes" and the right code; the first error
// stops it with "KODLAMA HATASI" and what ran before stays; "No" asks for no code; a wrong code runs
// nothing.
TEST_F(MaintenanceTest, ConsoleRunsTheStatementsAfterTheQuestionAndTheServiceCode) {
    struct Case {
        const char *name;
        QString text;
        QList<int> answers; // to the question and the message after the code
        QString code;       // empty: the code box is not reached
        QStringList kinds;
        QString message;  // the start of the last dialog's text
        QStringList rows; // kime of the mesaj rows afterwards
    };
    const QString two = QStringLiteral("INSERT INTO mesaj (kime, mesaj) VALUES ('A', 'bir; iki');\n"
                                       "-- the second one\n"
                                       "INSERT INTO mesaj (kime, mesaj) VALUES ('B', 'üç')");
    const Case cases[] = {
        {"two inserts, a text holding ';'",
         two,
         {AnswerYes, AnswerOk},
         ServiceCode,
         {"question", "input", "message"},
         maintenance::Done,
         {"A", "B"}},
        {"the second statement fails",
         QStringLiteral("INSERT INTO mesaj (kime) VALUES ('C'); INSERT INTO yok_boyle_tablo VALUES (1);"
                        "INSERT INTO mesaj (kime) VALUES ('D')"),
         {AnswerYes, AnswerOk},
         ServiceCode,
         {"question", "input", "message"},
         maintenance::CodingError,
         {"C"}},
        {"No asks for no code", two, {AnswerNo}, QString(), {"question"}, maintenance::Question, {}},
        {"a wrong code",
         two,
         {AnswerYes, AnswerOk},
         QStringLiteral("4455667789"),
         {"question", "input", "warning"},
         maintenance::WrongCode,
         {}},
        {"an empty editor",
         QString(),
         {AnswerYes, AnswerOk},
         ServiceCode,
         {"question", "input", "message"},
         maintenance::Done,
         {}},
        // A transaction the text opens ends with its failure: the connection goes on working.
        {"a failure inside a transaction of the text",
         QStringLiteral("BEGIN; INSERT INTO mesaj (kime) VALUES ('E'); INSERT INTO yok_boyle_tablo VALUES (1)"),
         {AnswerYes, AnswerOk},
         ServiceCode,
         {"question", "input", "message"},
         maintenance::CodingError,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM mesaj"));
        DialogAnswers::clear();
        editor()->setPlainText(c.text);
        DialogAnswers::push(c.answers.first());
        if (!c.code.isEmpty())
            DialogAnswers::pushText(c.code);
        for (int i = 1; i < c.answers.size(); ++i)
            DialogAnswers::push(c.answers.at(i));
        win->btn1Click();
        EXPECT_FALSE(DialogAnswers::hasPending());
        EXPECT_EQ(shownKinds(), c.kinds);
        EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(c.message))
            << DialogAnswers::lastShown().text.toStdString();
        QStringList rows;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT kime FROM mesaj ORDER BY kime")))
            rows << r.value(0).toString();
        EXPECT_EQ(rows, c.rows);
    }
    // The question and the code box as the technician sees them; the code is never shown back.
    DialogAnswers::clear();
    DialogAnswers::push(AnswerYes);
    DialogAnswers::pushText(ServiceCode);
    DialogAnswers::push(AnswerOk);
    win->btn1Click();
    const QList<ShownDialog> shown = DialogAnswers::shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).text, QStringLiteral("D I K K A T . . . . . ?"));
    EXPECT_EQ(shown.at(1).title, QStringLiteral("PWD"));
    EXPECT_EQ(shown.at(1).text, QStringLiteral("  PWD ? "));
    for (const ShownDialog &d : shown)
        EXPECT_FALSE(d.text.contains(ServiceCode) || d.title.contains(ServiceCode));
}

// "BAKIM-1" and "BAKIM-2" put the database's housekeeping statement into the editor and run it as the
// console does.
TEST_F(MaintenanceTest, HousekeepingButtonsRunTheirStatementThroughTheConsole) {
    const QString checkpoint =
        database.isPostgres() ? QStringLiteral("CHECKPOINT") : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)");
    EXPECT_EQ(test::child<QLineEdit>(win, "Edit1")->text(), QStringLiteral("VACUUM"));
    EXPECT_FALSE(test::child<QLineEdit>(win, "Edit1")->isVisible());
    // Answered No, each only fills the editor.
    for (auto [slot, text] : {std::pair{&Tdorek_frm::btn2Click, checkpoint},
                              std::pair{&Tdorek_frm::SpeedButton1Click, QStringLiteral("VACUUM")}}) {
        DialogAnswers::clear();
        DialogAnswers::push(AnswerNo);
        (win->*slot)();
        EXPECT_EQ(editor()->toPlainText(), text);
        EXPECT_EQ(shownKinds(), QStringList{"question"});
    }
    if (database.isPostgres())
        GTEST_SKIP() << "a checkpoint needs the pg_checkpoint role, and VACUUM covers the whole shared server";
    for (auto slot : {&Tdorek_frm::btn2Click, &Tdorek_frm::SpeedButton1Click}) {
        DialogAnswers::clear();
        DialogAnswers::push(AnswerYes);
        DialogAnswers::pushText(ServiceCode);
        DialogAnswers::push(AnswerOk);
        (win->*slot)();
        EXPECT_EQ(DialogAnswers::lastShown().text, maintenance::Done);
    }
}

// "Satışları Sil" asks first, then empties exactly the five journals; open tables stay, and the bill
// numbers start again at 1, past a bill still open on a table.
TEST_F(MaintenanceTest, ClearSalesEmptiesTheFiveJournalsAndRestartsTheBillNumbers) {
    fillEveryTable(Maintenance::salesJournals());
    for (int i = 0; i < 3; ++i)
        db().allocateBillNumber();
    const QStringList kept = {"Q_master_table", "Q_master_detay", "Q_ITEMS", "Q_userkontrol", "Q_Kasa", "Q_Admin"};
    QMap<QString, qint64> before;
    for (const QString &t : kept)
        before[t] = count(t);

    DialogAnswers::push(AnswerNo);
    win->btnkurClick();
    for (const QString &t : Maintenance::salesJournals())
        EXPECT_GT(count(t), 0) << t.toStdString();
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(maintenance::Question));

    // A card whose movements go: its figures return to 0 with them, and the question says so.
    db().exec(QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Borc, Alacak, Bakiye, usedkredi) "
                             "VALUES ('120.050', 'Eski Firma', 150, 20, 130, 150)"));
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("bakiye")));
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("kredi")));
    DialogAnswers::clear();
    DialogAnswers::push(AnswerYes);
    win->btnkurClick();
    EXPECT_EQ(shownKinds(), QStringList{"question"}); // nothing is told afterwards
    EXPECT_GT(count("Q_Customer"), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE Borc <> 0 OR Alacak <> 0 OR "
                                         "Bakiye <> 0 OR usedkredi <> 0"))
                  .toInt(),
              0);
    for (const QString &t : Maintenance::salesJournals())
        EXPECT_EQ(count(t), 0) << t.toStdString();
    for (const QString &t : kept)
        EXPECT_EQ(count(t), before[t]) << t.toStdString();
    EXPECT_EQ(db().allocateBillNumber(), 1.0);

    // A bill printed on a table that stays open keeps its number and its placeholder row.
    const double open = db().allocateBillNumber();
    ASSERT_EQ(open, 2.0);
    db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = ?, adisyaz = 1 WHERE Masa = ?"),
              {open, QStringLiteral("1")});
    DialogAnswers::push(AnswerYes);
    win->btnkurClick();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = ?"), {open}).toInt(), 1);
    EXPECT_EQ(db().allocateBillNumber(), 3.0);
}

// "Yeni Kurulum" asks first, then empties every table of the list, leaves the first administrator
// "Admin" with the first-administrator code and the right yonetim alone, writes the external-link row
// back, keeps the terminals, the settings row and the departments, restarts the bill numbers and opens
// the users window. A delete that fails leaves everything as it was.
TEST_F(MaintenanceTest, NewInstallationLeavesTheFirstAdministratorOnly) {
    int usersShown = 0;
    win->setUsersWindow([&] { ++usersShown; });
    Installation::setFirstAdminCode(db(), QStringLiteral("731"));
    fillEveryTable(Maintenance::installationTables());
    // A card's bank row, a count sheet and a purchase order: nothing of them may come back on a new card
    // or sheet.
    db().exec(QStringLiteral("INSERT INTO Q_Customer_banka (HESNO, banka, iban) VALUES ('120.002', 'Eski Banka', "
                             "'TR00 0000 0000')"));
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS_INVENTORY2 (StokKodu, StokAdi, department) VALUES ('S1', 'Su', "
                             "'BAR')"));
    db().exec(QStringLiteral("INSERT INTO Q_ORDER_DETAY (KODU, ADI) VALUES ('S1', 'Su')"));
    db().allocateBillNumber();
    const QStringList kept = {"Q_admin_c", "Q_SETUP", "Q_Department", "Q_CATEGORY", "Q_kurulum"};
    QMap<QString, qint64> before;
    for (const QString &t : kept + QStringList{"Q_userkontrol", "Q_ITEMS", "Q_bugs", "folio"}) {
        before[t] = count(t);
        EXPECT_GT(before[t], 0) << t.toStdString();
    }

    // A table of the list that is missing: the reset fails in the error box and nothing is deleted.
    db().exec(QStringLiteral("DROP TABLE roomrack"));
    DialogAnswers::push(AnswerYes);
    DialogAnswers::push(AnswerOk);
    win->btn5Click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("warning"));
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("Hata"));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(count(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(usersShown, 0);
    db().exec(QStringLiteral("CREATE TABLE roomrack (auto_no INTEGER)"));

    DialogAnswers::clear();
    DialogAnswers::push(AnswerNo);
    win->btn5Click();
    EXPECT_EQ(count("Q_ITEMS"), before["Q_ITEMS"]);
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(maintenance::Question));

    DialogAnswers::clear();
    DialogAnswers::push(AnswerYes);
    win->btn5Click();
    EXPECT_EQ(shownKinds(), QStringList{"question"});
    EXPECT_EQ(usersShown, 1);
    for (const QString &t : Maintenance::installationTables()) {
        const bool oneRow =
            t.compare(QStringLiteral("Q_Userkontrol"), Qt::CaseInsensitive) == 0 || t == QLatin1String("Q_IBM_ENT");
        EXPECT_EQ(count(t), oneRow ? 1 : 0) << t.toStdString();
    }
    for (const char *t : {"Q_Customer_banka", "Q_ITEMS_INVENTORY2", "Q_ORDER_DETAY"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    const QList<QSqlRecord> users = db().rows(QStringLiteral("SELECT * FROM Q_userkontrol"));
    ASSERT_EQ(users.size(), 1);
    const QSqlRecord &admin = users.first();
    EXPECT_EQ(admin.value("username").toString(), QStringLiteral("Admin"));
    EXPECT_EQ(admin.value("pwd").toString(), QStringLiteral("731"));
    EXPECT_EQ(admin.value("bolum").toString(), QStringLiteral("Admin"));
    for (const char *right : {"yonetim", "ind", "servis", "htrans", "iade", "uikram", "fdegis", "hesap", "cari"})
        EXPECT_EQ(admin.value(right).toInt(), QLatin1String(right) == QLatin1String("yonetim") ? 1 : 0) << right;
    for (const QString &t : kept)
        EXPECT_EQ(count(t), before[t]) << t.toStdString();
    EXPECT_EQ(db().allocateBillNumber(), 1.0);
}

// "Fix Pda" and "Sayac Sıfırla" act at once, each in one transaction, and say so.
TEST_F(MaintenanceTest, HandheldTablesAndTheRackCounter) {
    fillEveryTable({"Q_pda_adisyon", "Q_pda_process"});
    for (const char *che : {"5", ""})
        db().exec(QStringLiteral("INSERT INTO RACK_RENK (CHE) VALUES (?)"), {QString::fromLatin1(che)});
    DialogAnswers::push(AnswerOk);
    win->btn6Click();
    EXPECT_EQ(shownKinds(), QStringList{"message"});
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("TAMAMLANDI"));
    EXPECT_EQ(count("Q_pda_adisyon") + count("Q_pda_process"), 0);

    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    win->btn7Click();
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Tamamlandı"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM RACK_RENK WHERE CHE = '1'")).toInt(), 2);
}

// "DATABASE BACKUP" writes a file named by the clock label's stamp into the backup folder; it opens as
// a database. A folder that cannot be made is a failure, said as one.
TEST_F(MaintenanceTest, BackupWritesAFileThatOpensAsADatabase) {
    const bool postgres = database.isPostgres();
    if (postgres && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
        GTEST_SKIP() << "pg_dump is not installed";
    QTemporaryDir folder;
    Installation::setSetting(db(), QString::fromLatin1(Maintenance::BackupFolderSetting), folder.filePath("yedek"));
    EXPECT_EQ(test::child<QLabel>(win, "DateLabel1")->text(), QStringLiteral("16.12.2026.12.30.00"));

    DialogAnswers::push(AnswerOk);
    win->btn4Click();
    EXPECT_EQ(shownKinds(), QStringList{"message"}); // no question, no code
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(maintenance::BackupDone))
        << DialogAnswers::lastShown().text.toStdString();
    const QStringList files = QDir(folder.filePath("yedek")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = QDir(folder.filePath("yedek")).filePath(files.first());
    EXPECT_EQ(files.first(),
              postgres ? QStringLiteral("%1_16.12.2026.12.30.00.dump").arg(test::TestDatabase::pgServer().database)
                       : QStringLiteral("molbase_16.12.2026.12.30.00.db"));
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    const qint64 users = count("Q_userkontrol");
    if (postgres) {
        QProcess list;
        list.start(QStandardPaths::findExecutable(QStringLiteral("pg_restore")), {QStringLiteral("--list"), file});
        ASSERT_TRUE(list.waitForFinished(60000));
        EXPECT_EQ(list.exitCode(), 0);
        EXPECT_TRUE(QString::fromLocal8Bit(list.readAllStandardOutput()).contains(QStringLiteral("q_userkontrol")));
    } else {
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup_copy"));
            copy.setDatabaseName(file);
            ASSERT_TRUE(copy.open());
            QSqlQuery q(copy);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Q_userkontrol")) && q.next())
                << q.lastError().text().toStdString();
            EXPECT_EQ(q.value(0).toLongLong(), users);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup_copy"));
    }

    // A second backup in the same second keeps the first.
    DialogAnswers::push(AnswerOk);
    win->btn4Click();
    EXPECT_EQ(QDir(folder.filePath("yedek")).entryList(QDir::Files).size(), 2);

    // The folder's place is a plain file: nothing is written and the failure is told.
    QFile blocker(folder.filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Installation::setSetting(db(), QString::fromLatin1(Maintenance::BackupFolderSetting),
                             folder.filePath("dosya/yedek"));
    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    win->btn4Click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("warning"));
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(maintenance::BackupFailed));
}

// "Rapor Tasarım " opens the designer on the main window's report, whatever it holds.
TEST_F(MaintenanceTest, ReportDesignerOpensOnTheMainWindowsReport) {
    QTemporaryDir dir;
    windows.dorek->loadText(QStringLiteral("text Ekstre"), dir.filePath("ekstre.fr3"));
    QString shownText;
    QString shownName;
    const auto watch = test::whenModalShown([&](QWidget *modal) {
        shownName = modal->objectName();
        if (auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("sablon")))
            shownText = text->toPlainText();
        modal->close();
    });
    win->btn3Click();
    EXPECT_EQ(shownName, QStringLiteral("designer"));
    EXPECT_EQ(shownText, QStringLiteral("text Ekstre"));
}

} // namespace
