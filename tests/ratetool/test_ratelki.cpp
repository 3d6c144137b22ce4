// Ratelki as a whole: its window fetching from our server (bad answers, closing mid-fetch, the start
// without ayar.INI or database), and the program run as a process storing the day's rates, alone and
// several at once, with a bill printing them afterwards.
#include "ratelki_fixture.h"
#include "rates_fixture.h"

#include "../bills/bill_fixture.h"
#include "support/fixtures.h"

#include "app/numbers.h"
#include "payment/hesap/hesap_frm.h"
#include "platform/dialog_answers.h"
#include "tableservice/anamenu/anamenu_frm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

// The window system's entry that the platform plugins call for a close request from the title bar
// (exported by QtGui; its header is not installed). Queued as the window system queues it, it reaches
// the window only through the event loop's handling of the user's input.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery;
    template <typename Delivery> static bool handleCloseEvent(QWindow *window);
};

using namespace molvet;
using test::HttpReply;

namespace {

class RatelkiTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::clearProxies();
        DialogAnswers::clear();
        test::writeAyarIni(database);
        test::pointAt(db(), server.url(test::RatesPath));
        if (database.isPostgres()) {
            savedPgOptions = qgetenv("PGOPTIONS");
            qputenv("PGOPTIONS", test::pgOptions(database).toUtf8());
        }
    }
    void TearDown() override {
        if (database.isPostgres())
            qputenv("PGOPTIONS", savedPgOptions);
        DialogAnswers::clear();
    }

    Db &db() { return database.db(); }
    QString file(const QString &name) const { return QDir(database.dir()).filePath(name); }
    // The rows of kur in a fixed order, as text, so that "unchanged" compares whole.
    QStringList kur() {
        QStringList out;
        for (const QSqlRecord &r : db().rows("SELECT kurdate, kisa, ad, tlal, tlsat FROM kur ORDER BY kurdate, kisa"))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value(0).toDate().toString(Qt::ISODate), r.value(1).toString(), r.value(2).toString())
                       .arg(r.value(3).toDouble(), 0, 'g', 15)
                       .arg(r.value(4).toDouble(), 0, 'g', 15);
        return out;
    }

    test::PinnedClock clock;
    test::TestDatabase database;
    test::TestHttpServer server;
    QByteArray savedPgOptions;
};

const QString Failed = QStringLiteral("Bağlantı sırasında hata oluştu!");

} // namespace

// Every bad answer leaves kur and the old Today.xml as they were, shows its message and keeps
// "Getir" ready; then a good document stores and ends the window.
TEST_F(RatelkiTest, BadAnswersChangeNothingThenAGoodDocumentStoresAndEnds) {
    const QByteArray good = test::ratesDocument(test::dayCurrencies());
    db().exec("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, 'EUR', 'EUR', 35, 35.5)",
              {Clock::today().addDays(-1)});
    test::writeBytes(file("Today.xml"), "eski belge");
    const QStringList before = kur();

    HttpReply notFound = HttpReply::ok("<html><body>Sayfa yok</body></html>");
    notFound.status = 404;
    HttpReply serverError = HttpReply::ok("<html><body>Hata</body></html>");
    serverError.status = 500;
    HttpReply cutLength = HttpReply::ok(good);
    cutLength.cutAfter = good.indexOf("<ForexSelling>43.7982");
    HttpReply cutClose = HttpReply::ok(good, HttpReply::Framing::Close);
    cutClose.cutAfter = good.indexOf("<ForexSelling>43.7982");
    HttpReply silent;
    silent.silent = true;
    QByteArray utf8OverLatin5 = good;
    utf8OverLatin5.replace("ISO-8859-9", "UTF-8");
    const QString here = server.url(test::RatesPath);
    struct Case {
        const char *name;
        HttpReply reply;
        QString url;
        QString message;
    };
    const Case cases[] = {
        {"404 with HTML", notFound, here, Failed},
        {"500 with HTML", serverError, here, Failed},
        {"no rates document", HttpReply::ok("<?xml version=\"1.0\"?><html><body>Bakım</body></html>"), here,
         "Belgede döviz kuru bulunamadı: satır 1"},
        {"broken XML", HttpReply::ok(QByteArray(good).replace("</Isim>", "</isim>")), here,
         "Kur belgesi okunamadı: satır 6"},
        {"cut inside a currency, with its length", cutLength, here, Failed},
        {"cut inside a currency, ended by the server", cutClose, here, "Kur belgesi okunamadı: satır"},
        {"UTF-8 declared over Latin-5 bytes", HttpReply::ok(utf8OverLatin5), here, "Kur belgesi okunamadı: satır"},
        {"empty body", HttpReply::ok(""), here, Failed},
        {"refused connection", HttpReply::ok(good),
         QStringLiteral("http://127.0.0.1:%1%2").arg(test::TestHttpServer::closedPort()).arg(test::RatesPath), Failed},
        {"silent server", silent, here, Failed},
        {"empty address", HttpReply::ok(good), "", "URL boş olamaz!"},
    };

    TRatelkiForm form({.dir = database.dir(), .idleTimeoutMs = 300});
    ASSERT_TRUE(form.FormCreate());
    auto *url = test::child<QLineEdit>(&form, "EditURL");
    auto *fetch = test::child<QPushButton>(&form, "ButtonFetch");
    EXPECT_EQ(url->text(), here); // the installation's address over the default
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.serve(test::RatesPath, c.reply);
        url->setText(c.url);
        const int shown = DialogAnswers::shown().size();
        const qsizetype requests = server.requests().size();
        DialogAnswers::push(AnswerOk);
        if (first) {
            form.show(); // the first fetch is the window's own, 100 ms after it is up
            EXPECT_TRUE(QTest::qWaitFor([&] { return DialogAnswers::shown().size() > shown; }, 10000));
            first = false;
        } else {
            fetch->click();
        }
        ASSERT_EQ(DialogAnswers::shown().size(), shown + 1);
        EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(c.message))
            << DialogAnswers::lastShown().text.toStdString();
        EXPECT_TRUE(fetch->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.stored());
        EXPECT_EQ(kur(), before);
        EXPECT_EQ(test::readBytes(file("Today.xml")), "eski belge");
        if (c.url.isEmpty()) {
            EXPECT_EQ(server.requests().size(), requests);
        }
    }

    server.serve(test::RatesPath, HttpReply::ok(good));
    url->setText(here);
    fetch->click();
    EXPECT_TRUE(form.stored());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(test::readBytes(file("Today.xml")), good);
    EXPECT_EQ(kur().size(), 5);
    // The grid shows the document's figures.
    const QAbstractItemModel *grid = test::child<QTableView>(&form, "DBGridKurlar")->model();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->headerData(5, Qt::Horizontal).toString(), "Efektif Alış");
    EXPECT_EQ(grid->index(3, 1).data().toString(), "100");
    EXPECT_EQ(grid->index(3, 3).data().toString(), "22.3456");
    EXPECT_EQ(grid->index(2, 2).data().toString(), "İNGİLİZ STERLİNİ");
}

// Closing the window while the fetch waits ends the fetch at once, without a message or a store: a
// close of the program's own and one from the window system's title bar.
TEST_F(RatelkiTest, ClosingMidFetchAbortsIt) {
    HttpReply silent;
    silent.silent = true;
    server.serve(test::RatesPath, silent);
    {
        TRatelkiForm form({.dir = database.dir()});
        ASSERT_TRUE(form.FormCreate());
        form.show();
        QTimer::singleShot(300, &form, [&] { form.close(); });
        QElapsedTimer elapsed;
        elapsed.start();
        test::child<QPushButton>(&form, "ButtonFetch")->click();
        EXPECT_LT(elapsed.elapsed(), 1300);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.stored());
    }
    TRatelkiForm form({.dir = database.dir()});
    ASSERT_TRUE(form.FormCreate());
    form.show();
    ASSERT_NE(form.windowHandle(), nullptr);
    QTimer::singleShot(300, &form, [&] {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(form.windowHandle());
    });
    QElapsedTimer elapsed;
    elapsed.start();
    test::child<QPushButton>(&form, "ButtonFetch")->click();
    EXPECT_LT(elapsed.elapsed(), 1300);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.stored());
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(kur().isEmpty());
}

// The window: every column title whole, a fixed size with a minimise button and no maximise one.
TEST_F(RatelkiTest, ColumnTitlesAreWholeAndOnlyMinimiseIsOffered) {
    TRatelkiForm form({.dir = database.dir()});
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ratelki XMLTransform"));
    auto *grid = test::child<QTableView>(&form, "DBGridKurlar");
    const QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << title.toStdString();
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

// Without ayar.INI the message and the end; without a database the end alone; no request either way.
TEST_F(RatelkiTest, NoConnectionFileOrNoDatabaseEndsBeforeAnyRequest) {
    struct Case {
        const char *name;
        QByteArray ini; // empty: no file
        QString message;
    };
    const Case cases[] = {
        {"no ayar.INI", "", "File ayar.INI  BULUNAMADI"},
        {"no database", "127.0.0.1:1\r\nmolbase\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (!c.ini.isEmpty())
            test::writeBytes(QDir(dir.path()).filePath("ayar.INI"), c.ini);
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        TRatelkiForm form({.dir = dir.path()});
        EXPECT_FALSE(form.FormCreate());
        EXPECT_EQ(DialogAnswers::shown().size(), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(DialogAnswers::lastShown().text, c.message);
        QString errors;
        if (!c.ini.isEmpty()) {
            EXPECT_EQ(test::runRatelki(dir.path(), {}, {}, &errors), 1) << errors.toStdString();
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Started by the login, Ratelki puts no box over it for a missing ayar.INI: its own window, shown
// below, says it, with nothing to fetch.
TEST_F(RatelkiTest, AsACompanionAMissingAyarIniIsSaidInItsOwnWindow) {
    QTemporaryDir dir;
    DialogAnswers::clear();
    TRatelkiForm form({.dir = dir.path(), .companion = true});
    EXPECT_FALSE(form.FormCreate());
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_EQ(form.shownError(), QStringLiteral("File ayar.INI  BULUNAMADI"));
    EXPECT_FALSE(test::child<QPushButton>(&form, "ButtonFetch")->isEnabled());

    // The program keeps that window open (headless here) instead of ending at once.
    std::unique_ptr<QProcess> ratelki =
        test::startRatelki(dir.path(), {}, {{QString::fromLatin1(TRatelkiForm::CompanionVariable), "1"}});
    ASSERT_TRUE(ratelki->waitForStarted(5000));
    EXPECT_FALSE(ratelki->waitForFinished(1500)) << ratelki->readAllStandardError().toStdString();
    EXPECT_TRUE(ratelki->readAllStandardError().contains("File ayar.INI  BULUNAMADI"));
    ratelki->terminate();
    ratelki->waitForFinished(3000);
    EXPECT_TRUE(server.requests().isEmpty());
}

// One whole run under a Turkish locale: one GET, the document kept byte for byte, and exactly the
// day's rows: the point-decimal rates at full length, JPY per unit, no XDR, no currency without a rate.
TEST_F(RatelkiTest, AWholeRunUnderATurkishLocaleStoresTheDaysRatesAndEnds) {
    const QByteArray document = test::ratesDocument(test::dayCurrencies());
    server.serve(test::RatesPath, HttpReply::ok(document));
    QString errors;
    ASSERT_EQ(test::runRatelki(database.dir(), test::pgOptions(database),
                               {{"LANG", "tr_TR.UTF-8"}, {"LC_ALL", "tr_TR.UTF-8"}, {"LC_NUMERIC", "tr_TR.UTF-8"}},
                               &errors),
              0)
        << errors.toStdString();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(kur(), (QStringList{today + " EUR EUR 36.6243 36.6903", today + " GBP GBP 43.571 43.7982",
                                  today + " JPY JPY 0.223456 0.224932", today + " USD USD 34.3132 34.375"}));
    EXPECT_EQ(test::readBytes(file("Today.xml")), document);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, test::RatesPath.toLatin1());
}

// Runs at once on one database leave one row per day and currency.
TEST_F(RatelkiTest, RunsAtOnceLeaveOneRowPerDayAndCurrency) {
    server.serve(test::RatesPath, HttpReply::ok(test::ratesDocument(test::dayCurrencies())));
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(test::startRatelki(database.dir(), test::pgOptions(database)));
    for (auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(60000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    EXPECT_EQ(server.requests().size(), 4);
    const QList<QSqlRecord> counts = db().rows("SELECT kisa, COUNT(*) FROM kur GROUP BY kisa ORDER BY kisa");
    ASSERT_EQ(counts.size(), 4);
    for (const QSqlRecord &r : counts)
        EXPECT_EQ(r.value(1).toInt(), 1) << r.value(0).toString().toStdString();
}

// After a run, a format-1 bill of a hall showing foreign totals prints the euro total at the stored rate.
class RatelkiBill : public test::BillTest {};

TEST_F(RatelkiBill, AFormatOneBillPrintsTheTotalAtTheStoredRate) {
    test::clearProxies();
    test::TestHttpServer server;
    server.serve(test::RatesPath, HttpReply::ok(test::ratesDocument(test::dayCurrencies())));
    db().exec("DELETE FROM kur");
    test::writeAyarIni(database);
    test::pointAt(db(), server.url(test::RatesPath));
    QString errors;
    ASSERT_EQ(test::runRatelki(database.dir(), test::pgOptions(database), {}, &errors), 0) << errors.toStdString();
    Clock::pin(QDateTime::currentDateTime()); // the day the program stored
    setFormat(1);
    ASSERT_TRUE(makePrinter().print(1).printed);
    const QList<QByteArray> lines = fileBytes(QFileInfo(billPrinter()).fileName()).split('\n');
    const auto amountAfter = [&](const QByteArray &label) {
        for (const QByteArray &line : lines)
            if (line.startsWith(label))
                return line.mid(label.size()).trimmed();
        return QByteArray("(no line)");
    };
    // 1079.93 ÷ 36.6903 and ÷ 34.375, in the Turkish "#,##0.##".
    EXPECT_EQ(amountAfter("  Eur       : "), "29,43");
    EXPECT_EQ(amountAfter("  Usd       : "), "31,42");
}

namespace {

// After a run the payment window's exchange page offers the stored selling rate of the day: 100 euros
// at 36.6903 are worth 3669.03.
class RatelkiExchange : public test::FloorTest {};

TEST_F(RatelkiExchange, TheExchangePageUsesTheStoredRate) {
    test::clearProxies();
    test::TestHttpServer server;
    server.serve(test::RatesPath, HttpReply::ok(test::ratesDocument(test::dayCurrencies())));
    db().exec("DELETE FROM kur");
    test::writeAyarIni(database);
    test::pointAt(db(), server.url(test::RatesPath));
    QString errors;
    ASSERT_EQ(test::runRatelki(database.dir(), test::pgOptions(database), {}, &errors), 0) << errors.toStdString();
    Clock::pin(QDateTime::currentDateTime()); // the day the program stored
    main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal,
                           QString::fromUtf8(SampleRestaurant::Hall));
    Thesap_frm *w = windows.hesap_frm;
    w->setAmountDue(0);
    w->show();
    QCoreApplication::processEvents();
    test::child<QComboBox>(w, "dvz")->setCurrentText("EUR");
    EXPECT_EQ(test::child<QLineEdit>(w, "fiy")->text(), FloatToStr(36.6903));
    test::child<QLineEdit>(w, "mik")->setText("100");
    EXPECT_EQ(test::child<QLineEdit>(w, "topla")->text(), FloatToStr(3669.03));
    w->hide();
}

} // namespace
