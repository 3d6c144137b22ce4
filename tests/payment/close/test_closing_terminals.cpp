// Closes through the hall's real printers, and terminals closing at once: threads with connections of
// their own and terminal programs, some killed in the middle of their closes.
#include "closing_fixture.h"

#include "bills/bill_context.h"

using namespace molvet;
using namespace molvet::test::closes;

namespace {

struct NoBillPrompts : bills::BillPrompts {
    void tell(const TaskText &) override {}
    bool newSheet(const TaskText &) override { return true; }
};

// Through the hall's real printers: the closing receipt still lists the bill's lines, although the close
// frees the table, and a refused close prints nothing.
TEST_F(ClosingTest, ClosingReceiptOnTheHallPrinterListsTheBill) {
    NoBillPrompts billPrompts;
    bills::BusyWaitPause pause;
    bill(Lunch);
    // The printer takes the table as the context holds it when the close starts.
    bills::BillPrinter printer(sql(), bills::billRequest(ctx), billPrompts, pause, database.dir());
    BillClosingPrints hallPrints(printer);
    const QString path = this->printer("adisyon1");
    QFile::remove(path);
    const auto close = [&](double paid) {
        Closing closing(sql(), closeRequest(ctx), prompts, hallPrints);
        return closeAndKeep(ctx, hallPrints, [&] { return closing.closeTable(pay({{"NAKIT", paid}}), Day); });
    };

    ctx.edtodemetipi1 = "before";
    EXPECT_EQ(close(369).stop, CloseStop::SumMismatch);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ctx.edtodemetipi1, "before");

    ctx.masano = "5";
    ASSERT_TRUE(close(370).closed());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Izgara")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("NAKIT 370")) << bytes.toStdString();
    // The context keeps the payment text the receipt carried.
    EXPECT_EQ(ctx.edtodemetipi1, "NAKIT 370");
}

// What the print-outs printed reaches the context also when the close throws after them, and only once:
// a later close that prints nothing leaves the context as it is.
TEST_F(ClosingTest, PrintedPaymentTextIsKeptWhenTheCloseThrows) {
    NoBillPrompts billPrompts;
    bills::BusyWaitPause pause;
    bill(Lunch);
    bills::BillPrinter printer(sql(), bills::billRequest(ctx), billPrompts, pause, database.dir());
    BillClosingPrints hallPrints(printer);

    EXPECT_THROW(closeAndKeep(ctx, hallPrints,
                              [&]() -> CloseResult {
                                  hallPrints.closingReceipt("NAKIT 10");
                                  throw DbError("test", "injected");
                              }),
                 DbError);
    EXPECT_EQ(ctx.edtodemetipi1, "NAKIT 10");

    ctx.edtodemetipi1 = "later";
    closeAndKeep(ctx, hallPrints, [] { return CloseResult{CloseStop::SumMismatch}; });
    EXPECT_EQ(ctx.edtodemetipi1, "later");
}

// Terminals (connections of their own) closing different tables at once, for one customer on credit and
// through the outside database: no bill number or check-line id twice, the used credit equal to the
// credit movements, every table free.
TEST_F(ClosingTest, TerminalsClosingAtOnceLoseNothing) {
    constexpr int kTerminals = 4;
    constexpr int kEach = 10;
    const QString outsideFile = database.dir() + "/genius.db";
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-setup");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        out.exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, FK_USER INTEGER, "
                 "FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE DATE, GROSS_TOTAL REAL, "
                 "BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT REAL, FK_TRANSACTION_HEADER INTEGER)");
        out.exec(
            "CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, FK_CHECK_LINE INTEGER, "
            "ITEM_TYPE INTEGER, VAT_PERCENT REAL, FK_DEPARTMENT_VAT VARCHAR(20), AMOUNT REAL, FK_UNIT INTEGER, "
            "FK_PAYMENT_TYPE INTEGER, UNIT_PRICE REAL, ORG_UNIT_PRICE REAL, FK_STOCK_CARD VARCHAR(100), "
            "STOCK_CODE VARCHAR(20), DESCRIPTION VARCHAR(200), BARCODE VARCHAR(50), CREATE_DATE DATE, "
            "MODIFY_DATE DATE, FK_USER_CREATE INTEGER, FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, "
            "FK_STORE_LS INTEGER, UPDATESEQ INTEGER, CURRENCY_UNIT_PRICE REAL, MULDIV REAL, "
            "DISCOUNT_TOTAL REAL)");
    }
    QSqlDatabase::removeDatabase("outside-setup");
    sql().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    sql().exec("UPDATE Q_Customer SET ustlimit = -1 WHERE HESNO = '120.001'");
    sql().exec("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS) VALUES ('GENIUS', '9', 5, 1)");

    std::vector<QStringList> errors(kTerminals);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kTerminals; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            const QString name = QStringLiteral("terminal_%1").arg(i);
            const QString outName = QStringLiteral("outside_%1").arg(i);
            const QString table = QString::number(i + 1);
            {
                Db db(database.openAnother(name));
                QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", outName);
                link.setDatabaseName(outsideFile);
                link.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
                link.open();
                Db out(link);
                FakePrompts terminalPrompts;
                FakePrints terminalPrints;
                Context c;
                terminalPrints.db = &db;
                for (int n = 0; n < kEach; ++n) {
                    try {
                        const double billNo = db.allocateBillNumber();
                        db.transaction([&] {
                            db.exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, "
                                    "adet, total, waiter, Adsno) VALUES ('SALON', ?, '2001', 'Izgara Köfte', 320, 1, "
                                    "320, 'Ali Garson', ?)",
                                    {table, billNo});
                            db.exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, total = 320, "
                                    "subtotal = 320, HESADI = 'Deniz Yılmaz' WHERE hall_name = 'SALON' AND Masa = ?",
                                    {billNo, table});
                        });
                        c.pos_ed = "SALON";
                        c.masano = table;
                        c.adi_ed = billNo;
                        c.cash_ed = "Ayşe Kasiyer";
                        c.lblpcadi = Terminal;
                        c.panel.cari_ed = "Deniz Yılmaz";
                        const QString type = n % 2 == 0 ? "KREDI" : "GENIUS";
                        const CloseResult r = Closing(db, closeRequest(c), terminalPrompts, terminalPrints, &out)
                                                  .closeTable({{type, 320}}, Day);
                        if (!r.closed())
                            errors[i] << QStringLiteral("close %1 stopped").arg(n);
                    } catch (const DbError &e) {
                        errors[i] << e.message();
                    }
                }
            }
            QSqlDatabase::removeDatabase(outName);
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(120000));
    for (const QStringList &e : errors)
        EXPECT_TRUE(e.isEmpty()) << e.join("; ").toStdString();

    const int closes = kTerminals * kEach;
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_adisyon").toInt(), closes);
    EXPECT_EQ(sql().scalar("SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon").toInt(), closes);
    EXPECT_EQ(sql().scalar("SELECT usedkredi FROM Q_Customer WHERE HESNO = '120.001'").toDouble(), 320.0 * closes / 2);
    EXPECT_EQ(sql()
                  .scalar("SELECT SUM(Borc) FROM Q_Customer_details WHERE HESNO = '120.001' AND "
                          "Q_odemetipi = 'KREDI'")
                  .toDouble(),
              320.0 * closes / 2);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_detay").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), closes / 2);
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-check");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT ID) FROM CHECK_LINE").toInt(), closes / 2);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), closes / 2);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT TABLE_NUM) FROM CHECK_HEADER").toInt(), closes / 2);
    }
    QSqlDatabase::removeDatabase("outside-check");
}

// Terminal programs killed (SIGKILL) at random moments in the middle of their closes: every bill is
// posted completely or not at all, and the bill a killed program left is closed once by the next run.
TEST_F(ClosingTest, ATerminalKilledMidCloseLeavesNoHalfClose) {
    const QStringList target = probeTarget();
    std::mt19937 random(12);
    QSet<qint64> reported;
    const auto run = [&](int count, int killAfterMs) {
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const char *table : {"1", "2"}) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                                   target + QStringList{table, QString::number(count)});
            ASSERT_TRUE(programs.back()->waitForStarted());
        }
        std::vector<QByteArray> output(programs.size());
        if (killAfterMs > 0) {
            // The clock starts once each program is closing bills: a start slowed by a busy machine must not
            // make a round in which nothing is closed.
            for (size_t i = 0; i < programs.size(); ++i) {
                QElapsedTimer waited;
                waited.start();
                while (!output[i].startsWith("C ") && !output[i].contains("\nC ") && waited.elapsed() < 60000 &&
                       programs[i]->state() == QProcess::Running) {
                    programs[i]->waitForReadyRead(1000);
                    output[i] += programs[i]->readAllStandardOutput();
                }
            }
            QThread::msleep(killAfterMs);
            for (auto &p : programs)
                p->kill();
        }
        for (size_t i = 0; i < programs.size(); ++i) {
            QProcess &p = *programs[i];
            ASSERT_TRUE(p.waitForFinished(60000));
            if (killAfterMs == 0) {
                EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            }
            output[i] += p.readAllStandardOutput();
            for (const QByteArray &line : output[i].split('\n'))
                if (line.startsWith("C "))
                    reported.insert(line.mid(2).toLongLong());
        }
    };
    for (int round = 0; round < 5; ++round)
        run(100000, std::uniform_int_distribution<int>(150, 600)(random));
    run(2, 0);

    const auto bills = [&](const char *sql) {
        QMap<qint64, int> counts;
        for (const QSqlRecord &r : this->sql().rows(QString::fromLatin1(sql)))
            counts[r.value(0).toLongLong()] = r.value(1).toInt();
        return counts;
    };
    const auto journal = bills("SELECT adisyon, COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL GROUP BY adisyon");
    ASSERT_GT(journal.size(), 4);
    for (const qint64 b : reported)
        EXPECT_TRUE(journal.contains(b)) << b;
    QMap<qint64, int> once;
    for (auto it = journal.begin(); it != journal.end(); ++it)
        once[it.key()] = 1;
    EXPECT_EQ(journal, once);
    EXPECT_EQ(bills("SELECT ads, COUNT(*) FROM Q_Customer_details GROUP BY ads"), once);
    EXPECT_EQ(bills("SELECT ADEGIS, COUNT(*) FROM Q_Kasa_Detay GROUP BY ADEGIS"), once);
    EXPECT_EQ(bills("SELECT adisyon, COUNT(*) FROM Q_bugs GROUP BY adisyon"), once);
    EXPECT_EQ(bills("SELECT adsno, COUNT(*) FROM Q_Items_mov GROUP BY adsno"), once);
    EXPECT_EQ(
        sql().scalar("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa IN ('1', '2')").toInt(),
        0);
}

// Eight terminal programs closing eight tables at once, their closes taking turns between cash, cash
// and card, a named customer paying part on credit (the card's limit exactly what all of them use), and
// the check handed to the outside database: every bill posted once and whole, no number handed out twice,
// each account's movements and the used credit adding up to what the programs closed.
TEST_F(ClosingTest, EightTerminalProgramsClosingAtOnceLoseNothing) {
    constexpr int kPrograms = 8;
    constexpr int kEach = 50;
    // The turns of the probe's mix: payment type -> amount, and whether the named customer pays.
    struct Turn {
        Amounts paid;
        bool named;
    };
    const Turn turns[] = {{{{"NAKIT", 320}}, false},
                          {{{"NAKIT", 200}, {"KREDI KARTI", 120}}, false},
                          {{{"NAKIT", 20}, {"KREDI", 300}}, true},
                          {{{"GENIUS", 320}}, false}};
    int perTurn[4] = {};
    for (int n = 0; n < kEach; ++n)
        perTurn[n % 4] += kPrograms;
    const double credit = 300.0 * perTurn[2];

    const QString outsideFile = database.dir() + "/genius.db";
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-setup");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        createCheckTables(out);
    }
    QSqlDatabase::removeDatabase("outside-setup");
    sql().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    sql().exec("UPDATE Q_Customer SET ustlimit = ? WHERE HESNO = '120.001'", {credit});
    sql().exec("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS) VALUES ('GENIUS', '9', 5, 1)");

    std::vector<std::unique_ptr<QProcess>> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                               probeTarget() + QStringList{QString::number(p + 1), QString::number(kEach), "mix",
                                                           "terminal=" + Terminal, "outside=" + outsideFile});
    }
    QMap<qint64, int> reported; // bill -> turn
    int reports = 0;
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "C") {
                reported[words[1].toLongLong()] = words[2].toInt();
                ++reports;
            }
        }
    }
    const int closes = kPrograms * kEach;
    ASSERT_EQ(reports, closes);
    EXPECT_EQ(reported.size(), closes) << "a bill number was handed out twice";

    // Every bill posted whole and once: its journal, cash-book and account rows per payment line, its
    // audit row per payment line, its stock movement.
    std::map<qint64, QStringList> want, journal, cash, hall, audit, stock;
    std::map<QString, double> byType;
    double namedBorc = 0, namedAlacak = 0;
    for (auto it = reported.begin(); it != reported.end(); ++it) {
        const Turn &t = turns[it.value()];
        for (const auto &[type, amount] : t.paid) {
            want[it.key()] << type + " " + cell(amount);
            byType[type] += amount;
            namedBorc += t.named ? amount : 0;
            namedAlacak += t.named && type != "KREDI" ? amount : 0;
        }
        want[it.key()].sort();
    }
    const auto collect = [&](std::map<qint64, QStringList> &into, const char *statement) {
        for (const QSqlRecord &r : sql().rows(QString::fromLatin1(statement)))
            into[r.value(0).toLongLong()] << r.value(1).toString() + " " + cell(r.value(2));
        for (auto &[bill, rows] : into)
            rows.sort();
    };
    collect(journal, "SELECT adisyon, islem, tutar FROM Q_adisyon");
    collect(cash, "SELECT ADEGIS, Q_odemetipi, Alacak FROM Q_Kasa_Detay");
    collect(hall, "SELECT ads, Q_odemetipi, Borc FROM Q_Customer_details WHERE HESNO = 'SALON'");
    collect(audit, "SELECT adisyon, 'row', COUNT(*) FROM Q_bugs GROUP BY adisyon");
    collect(stock, "SELECT adsno, StokKodu, Cikan FROM Q_Items_mov");
    EXPECT_EQ(journal, want);
    EXPECT_EQ(cash, want);
    EXPECT_EQ(hall, want);
    std::map<qint64, QStringList> oneEach;
    for (auto &[bill, rows] : want) {
        audit.try_emplace(bill);
        oneEach[bill] = {"row " + QString::number(rows.size())};
    }
    EXPECT_EQ(audit, oneEach);
    for (auto &[bill, rows] : want)
        oneEach[bill] = {"2001 1"};
    EXPECT_EQ(stock, oneEach);

    // The accounts: the payments by type, the named customer's debit and credit, the used credit equal
    // to what the customer's movements leave owing, and exactly at the limit.
    std::map<QString, double> typesPosted;
    for (const QSqlRecord &r : sql().rows("SELECT Q_odemetipi, SUM(Alacak) FROM Q_Kasa_Detay GROUP BY Q_odemetipi"))
        typesPosted[r.value(0).toString()] = r.value(1).toDouble();
    EXPECT_EQ(typesPosted, byType);
    const QSqlRecord named = sql()
                                 .rows("SELECT SUM(Borc), SUM(Alacak) FROM Q_Customer_details "
                                       "WHERE HESNO = '120.001'")
                                 .first();
    EXPECT_EQ(cents(named.value(0).toDouble()), cents(namedBorc));
    EXPECT_EQ(cents(named.value(1).toDouble()), cents(namedAlacak));
    EXPECT_EQ(cents(sql().scalar("SELECT usedkredi FROM Q_Customer WHERE HESNO = '120.001'").toDouble()),
              cents(namedBorc - namedAlacak));
    EXPECT_EQ(cents(namedBorc - namedAlacak), cents(credit));
    EXPECT_EQ(cents(sql().scalar("SELECT SUM(Alacak) FROM Q_Customer_details WHERE HESNO = 'SALON'").toDouble()),
              cents(namedBorc));
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO NOT IN ('SALON', '120.001')").toInt(),
              0);

    // The tables free, no placeholder of a bill number left.
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_detay").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_table WHERE Adsno <> 0").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NULL").toInt(), 0);

    // The checks handed over: the check-line counter and the outside table numbers handed out once each.
    const int handedOver = perTurn[3];
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), handedOver);
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-check");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT ID) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT MAX(ID) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_HEADER").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT TABLE_NUM) FROM CHECK_HEADER").toInt(), handedOver);
        QSet<qint64> checked;
        for (const QSqlRecord &r : out.rows("SELECT ID FROM CHECK_HEADER"))
            checked.insert(r.value(0).toLongLong());
        QSet<qint64> handed;
        for (auto it = reported.begin(); it != reported.end(); ++it)
            if (it.value() == 3)
                handed.insert(it.key());
        EXPECT_EQ(checked, handed);
    }
    QSqlDatabase::removeDatabase("outside-check");
}

} // namespace
