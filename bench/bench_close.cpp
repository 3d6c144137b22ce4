// The whole close of a 20-line bill with recipes (68 stock movements) paid in two types (NAKIT and
// KREDI KARTI), walk-in, no register: the reads under the row locks, the postings (account movements,
// journal, audit, cash book, stock movements) and the clean-up, in one transaction. Its floor, run
// alternately with it, reads what the close needs and writes the same rows, one statement per table,
// through statements prepared once; the first run of each is checked to leave the same rows. On SQLite
// and, when MOLVET_TEST_PG names a server, on PostgreSQL. Run by hand (scripts/bench.sh); not a test.
//
// On PostgreSQL also the throughput of terminals closing at once: 8 terminal programs (the close probe),
// each billing and closing its own table 50 times in the probe's mix of payments (cash; cash and card;
// its own named customer paying part on credit), against one program doing the same. The time is per
// close, from the moment all programs are connected and told to start until the last close is done;
// "ratio close-terminals postgres 8" is the 8-program time per close over the 1-program one (the goal
// is 0.25 or less), and a line "throughput close postgres ..." gives the closes per second of both.
#include "support/test_database.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "bench/ratio.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/close/closing_basis.h"
#include "sample/sample_restaurant.h"
#include "tests/payment/close/silent_close.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace molvet;
using namespace molvet::closing;

namespace {

using test::NoPrints;
using test::Quiet;

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    // A null entry means the engine has not been used yet. Building the SQLite one clears
    // MOLVET_TEST_PG for the whole process, so code that needs the variable has to run while the
    // PostgreSQL value is in place.
    auto &d = g_databases[postgres];
    if (!d) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        d = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(d->db(), d->dir(), QStringLiteral("BENCH"));
    }
    return *d;
}

// The recipes of the bill: Izgara Köfte of three ingredients, Mercimek Çorbası of one, Çay of none.
void addRecipes(Db &db) {
    // Plain inserts, to be run once per database before its first bill: repeated recipe rows would
    // change the number of stock movements that the floor is sized for.
    db.exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Hammadde', "
                           "1000), ('9002', 'Soğan', 'Hammadde', 1000), ('9003', 'Ekmek', 'Hammadde', 1), "
                           "('9004', 'Mercimek', 'Hammadde', 1000)"));
    db.exec(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR) "
                           "VALUES ('2001', '9001', 'Kıyma', 0.15, 60, 'KG'), ('2001', '9002', 'Soğan', 0.05, 2, "
                           "'KG'), ('2001', '9003', 'Ekmek', 1, 3, 'AD'), ('1001', '9004', 'Mercimek', 0.1, 5, 'KG')"));
}

// The ingredients count has to equal the recipe rows that addRecipes writes for the code: three
// for 2001, one for 1001, none for 4001. The floor's movement insert is sized from it.
struct Item {
    const char *code, *name;
    double price, cost;
    int ingredients;
};
// 15 Köfte (45 ingredient rows), 3 soups (3) and 2 Çay: 20 sale rows and 48 ingredient rows.
const Item Köfte{"2001", "Izgara Köfte", 320, 140, 3}, Soup{"1001", "Mercimek Çorbası 1.5", 135, 25, 1},
    Tea{"4001", "Çay", 25, 4, 0};
const Item &itemOf(int line) {
    return line == 4 || line == 9 || line == 14 ? Soup : line >= 18 ? Tea : Köfte;
}
constexpr int Lines = 20;
// 15 * 320 + 3 * 135 + 2 * 25 = 5255, the amount the payments have to add up to.
double billTotal() {
    double total = 0;
    for (int i = 0; i < Lines; ++i)
        total += itemOf(i).price;
    return total;
}

// The table as the payment window read it when it opened (the close checks it against the table).
ClosingBasis g_basis;

// Table SALON 5 billed with the 20 lines; the context on it and the payment window's basis.
void billTable(Db &db, Context &ctx) {
    // Starts from an empty context so that nothing a previous close left in it reaches the next
    // bill.
    ctx = Context();
    ctx.pos_ed = QStringLiteral("SALON");
    ctx.masano = QStringLiteral("5");
    ctx.cash_ed = QStringLiteral("Ayşe Kasiyer");
    ctx.lblpcadi = QStringLiteral("BENCH");
    // Each billing takes a new number. The rows of two closes can then be told apart, which
    // rowsOfBill depends on.
    ctx.adi_ed = db.allocateBillNumber();
    db.transaction([&] {
        for (int i = 0; i < Lines; ++i) {
            const Item &item = itemOf(i);
            // Each line has quantity 1, so the price serves both as bfiyat and as the line total;
            // the cost goes into mal.
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, "
                                   "mal, bfiyat, adet, total, waiter, Adsno) VALUES ('SALON', '5', ?, ?, 'MUTFAK', ?, "
                                   "?, 1, ?, 'Ali', ?)"),
                    {QString::fromLatin1(item.code), QString::fromUtf8(item.name), item.cost, item.price, item.price,
                     ctx.adi_ed});
        }
        // An update, so the row of SALON 5 must already exist. It does after a close too, since
        // both the project and the floor are expected to empty the table and keep its row.
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali', Adsno = ?, total = ?, subtotal = ? "
                               "WHERE hall_name = 'SALON' AND Masa = '5'"),
                {ctx.adi_ed, billTotal(), billTotal()});
    });
    // Read after the commit, so it describes the bill just written. A basis from an earlier
    // billing would not match the table when the close compares them.
    g_basis = ClosingBasis::read(db, ctx.currentTable());
}

// The business day handed to the close, independent of the clock's own date; the floor writes
// both, in different tables.
const QDate CloseDay(2026, 12, 16);
// The second amount is whatever the first leaves, 5255 - 2000 = 3255, so the bill is paid exactly.
// The floor's inserts are prepared for exactly two payments.
QList<PaymentLine> payments() {
    return {{QStringLiteral("NAKIT"), 2000}, {QStringLiteral("KREDI KARTI"), billTotal() - 2000}};
}

// A close that does not finish ends the process, so a refused one can never enter the timings. The
// bill it closes must come from billTable, which also sets g_basis.
void closeProject(Db &db, Context &ctx) {
    Quiet prompts;
    NoPrints prints;
    if (!Closing(db, closeRequest(ctx), prompts, prints).closeTable(g_basis, payments(), CloseDay).closed())
        qFatal("the close stopped");
}

// The floor of the close: what it needs to read (the header and the lines under their locks, the lines'
// products and recipes, the hall's settings) and the rows it leaves, one statement per table, through
// statements prepared once on the same driver.
class CloseFloor {
public:
    explicit CloseFloor(Db &db) : m_db(db) {}

    // Each run uses up the bill: it needs a table freshly filled by billTable, because the lines
    // are deleted at the end. Everything between the begin and the COMMIT is one transaction, and
    // a failing statement ends the process before the commit.
    void run(const Context &ctx) {
        prepare();
        // Two dates are in use: the account, journal, cash and movement rows carry the business
        // day, the audit rows the clock's date. One time text serves all rows.
        const QString day = CloseDay.toString(QStringLiteral("yyyy-MM-dd"));
        const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString now = Clock::timeText();
        const QString hall = ctx.pos_ed, table = ctx.masano;
        const double bill = ctx.adi_ed;
        plain(m_db.dialect().beginTransaction());
        // The header is read first, under its lock where the dialect has one, then the lines. Its
        // waiter, total and discount go into the rows written later.
        exec(m_header, {hall, table});
        m_header.next();
        const QString waiter = m_header.value(0).toString();
        const double headerTotal = m_header.value(1).toDouble(), discount = m_header.value(2).toDouble();
        m_header.finish();
        struct Line {
            QString code, name, department, waiter;
            double mal, bfiyat, adet, total;
        };
        // The lines keep their QD_ID order, and the movements are written in that same order,
        // which the comparison with the project's rows relies on.
        QList<Line> lines;
        exec(m_lines, {hall, table});
        while (m_lines.next())
            lines.append({m_lines.value(0).toString(), m_lines.value(1).toString(), m_lines.value(2).toString(),
                          m_lines.value(3).toString(), m_lines.value(4).toDouble(), m_lines.value(5).toDouble(),
                          m_lines.value(6).toDouble(), m_lines.value(7).toDouble()});
        m_lines.finish();
        // One query fetches the products of all lines, keyed by code, instead of one query per
        // line. With 20 lines of three products the hash holds three records.
        QHash<QString, QSqlRecord> products;
        exec(m_products, {hall, table});
        while (m_products.next())
            products.insert(m_products.value(0).toString(), m_products.record());
        m_products.finish();
        // Ingredients are collected per recipe code and keep the order of the query. A product
        // without a recipe simply has no entry.
        QHash<QString, QList<QSqlRecord>> recipes;
        exec(m_recipes, {hall, table});
        while (m_recipes.next())
            recipes[m_recipes.value(0).toString()].append(m_recipes.record());
        m_recipes.finish();
        exec(m_hall, {hall});
        m_hall.next();
        // Only noted here; the floor has no statement for deleting the table's row, so a hall that
        // asks for it stops the run further down.
        const bool deleteRow = m_hall.value(0).toInt() != 0;
        m_hall.finish();

        const QList<PaymentLine> paid = payments();
        // Flat lists of values for multi-row inserts. Each payment appends one row of 14, 11, 16
        // and 9 values, in the column order of the matching statement in prepare().
        QVariantList accounts, journal, audit, cash;
        for (const PaymentLine &p : paid) {
            accounts << 0 << now << day << hall.left(19) << hall << HallAccountGroup << bill << p.odeme << p.odeme
                     << p.tutar << 0 << waiter << hall << discount;
            // The last value is a typed null, stored as NULL and not as an empty string;
            // rowsOfBill shows the two differently, so the choice matters for the comparison.
            journal << p.odeme << day << now << ctx.cash_ed << waiter << hall << p.tutar << hall << table << bill
                    << QVariant(QMetaType::fromType<QString>());
            // Unlike the other rows these carry the clock's date. The total written is that of the
            // header, while the amount of the single payment appears only in the text.
            audit << today << now << logOperator(ctx) << PaymentLogReason
                  << QStringLiteral("P.O.S.: ") + hall + QStringLiteral(" MasaNo:") + table << 0 << hall << table
                  << logOperator(ctx) << headerTotal << bill << QVariant(QMetaType::fromType<QString>())
                  << QVariant(QMetaType::fromType<QString>())
                  << QStringLiteral("Toplam: ") + p.odeme + QStringLiteral("  ") + FloatToStr(p.tutar) << 0 << 0;
            // The text contains the bill number, which is why rowsOfBill leaves out Detay for this
            // table.
            cash << ctx.cash_ed << now << day << FloatToStr(bill) + QStringLiteral(".Adisyon") << p.odeme << p.tutar
                 << hall << bill << 0;
        }
        exec(m_accounts, accounts);
        exec(m_journal, journal);
        // Removes only journal rows of this bill whose islem is NULL. The two rows inserted just
        // before have their payment type there and stay.
        exec(m_placeholder, {bill});
        exec(m_audit, audit);
        exec(m_cash, cash);
        QVariantList movements;
        // Appends the values of a row one after another, giving the flat list that binding by
        // position needs.
        const auto movement = [&](const QVariantList &row) { movements += row; };
        for (const Line &l : lines) {
            // A code without a product gives an empty record, whose fields would be bound as NULL.
            const QSqlRecord product = products.value(l.code);
            // The sale row of a line, marked by urun = 1. Quantity and Cikan are the line's own,
            // Maliyet is its cost, and the VAT rate comes from the product.
            movement({WalkInCustomer,
                      now,
                      bill,
                      SaleKind,
                      day,
                      product.value(0),
                      product.value(1),
                      l.name,
                      product.value(2),
                      l.department,
                      QStringLiteral("0"),
                      QStringLiteral("0"),
                      0,
                      l.adet,
                      0,
                      l.adet,
                      l.bfiyat,
                      l.total,
                      product.value(3),
                      HallAccountGroup,
                      hall,
                      1,
                      hall,
                      l.mal,
                      0,
                      l.waiter,
                      0});
            // Adds the ingredients directly after their sale row. For Çay the list is empty and
            // nothing is added.
            for (const QSqlRecord &r : recipes.value(l.code)) {
                // Positions follow the select in prepare(): 3 is Miktar, 4 Tutar, 5 AMBMIKTAR, 6
                // the ingredient's GRUP and 7 its BIRIMAGR.
                const double miktar = r.value(3).toDouble(), tutar = r.value(4).toDouble();
                // An ingredient row has urun = 0 and scales with the line: 0.15 of Kıyma at 60
                // gives Cikan 0.15 and Tutar 60 for one portion, and would give 0.30 and 120 for
                // two. Maliyet stays the amount for one portion.
                movement({WalkInCustomer,
                          now,
                          bill,
                          SaleKind,
                          day,
                          r.value(1),
                          r.value(2),
                          QStringLiteral(""),
                          r.value(6),
                          l.department,
                          r.value(5),
                          FloatToStr(r.value(7).toDouble()),
                          miktar,
                          l.adet,
                          0,
                          miktar * l.adet,
                          tutar,
                          tutar * l.adet,
                          0,
                          HallAccountGroup,
                          hall,
                          0,
                          hall,
                          tutar,
                          0,
                          QStringLiteral(""),
                          0});
            }
        }
        // The insert has a fixed number of placeholders, 68 * 27 = 1836 for this bill. A bill of
        // another shape is stopped here, before values and placeholders fail to match.
        if (movements.size() != m_movementRows * MovementColumns)
            qFatal("the floor's bill has %lld movement values", static_cast<long long>(movements.size()));
        exec(m_movements, movements);
        // The table's header is cleared and its lines are deleted in the same transaction as the
        // postings, so the table is free exactly when the rows are visible.
        exec(m_reset, {hall, table});
        exec(m_deleteLines, {hall, table});
        if (deleteRow)
            qFatal("the bench's hall keeps its tables");
        plain(QStringLiteral("COMMIT"));
    }

    // To be set before the first run(), which copies it into the prepared insert; later changes
    // have no effect.
    int movementRows = 0;

private:
    // Has to match the column list of the Q_Items_mov insert and the length of both movement rows.
    static constexpr int MovementColumns = 27;
    void prepare() {
        // Preparation happens once, in the first run and before its transaction begins. That run
        // belongs to the setup, so the timed ones only execute.
        if (m_prepared)
            return;
        m_prepared = true;
        // The dialect's locking text is appended to the header and line selects, so it has to be
        // valid at the very end of a SELECT, after ORDER BY.
        const QString lock = m_db.dialect().lockRows();
        // Builds the VALUES part: rows(2, 3) gives (?, ?, ?), (?, ?, ?).
        const auto rows = [](int count, int width) {
            QStringList all;
            const QString one = QStringLiteral("(") +
                                QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QStringLiteral(")");
            for (int i = 0; i < count; ++i)
                all << one;
            return all.join(QStringLiteral(", "));
        };
        m_movementRows = movementRows;
        prepared(m_header, QStringLiteral("SELECT waiter, total, indtotal FROM Q_master_table WHERE hall_name = ? AND "
                                          "Masa = ?") +
                               lock);
        prepared(m_lines, QStringLiteral("SELECT ReceteKodu, ReceteAdi, department, waiter, mal, bfiyat, adet, total "
                                         "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID") +
                              lock);
        // Shared by the product and recipe queries, which therefore bind hall and table just like
        // the query for the lines.
        const QString ofTheLines =
            QStringLiteral("(SELECT ReceteKodu FROM Q_master_detay WHERE hall_name = ? AND Masa = ?)");
        prepared(m_products, QStringLiteral("SELECT KODU, ADI, GRUP, KDV FROM Q_ITEMS WHERE KODU IN ") + ofTheLines);
        // The left join keeps an ingredient that has no product row, with NULL for its group and
        // unit weight. The ordering fixes the sequence of the movements, and U_ID settles equal
        // names.
        prepared(m_recipes, QStringLiteral("SELECT d.ReceteKodu, d.StokKodu, d.StokAdi, d.Miktar, d.Tutar, "
                                           "d.AMBMIKTAR, i.GRUP, i.BIRIMAGR FROM Q_ITEMS_DETAY d LEFT JOIN Q_ITEMS i "
                                           "ON i.KODU = d.StokKodu WHERE d.ReceteKodu IN ") +
                                ofTheLines + QStringLiteral(" ORDER BY d.ReceteKodu, d.StokAdi, d.U_ID"));
        prepared(m_hall, QStringLiteral("SELECT masaac FROM Q_Admin WHERE hall_name = ?"));
        // The 2 in this and the next multi-row inserts is the number of payments; another count in
        // payments() needs another number here.
        prepared(m_accounts, QStringLiteral("INSERT INTO Q_Customer_details (Pax, Saat, Tarih, HESNO, HESADI, Grup, "
                                            "ads, Detay, Q_odemetipi, Borc, Alacak, Garson, Salon, indirim) VALUES ") +
                                 rows(2, 14));
        prepared(m_journal, QStringLiteral("INSERT INTO Q_adisyon (islem, tarih, saat, kasiyer, garson, cari, tutar, "
                                           "hall_name, masa, adisyon, carikod) VALUES ") +
                                rows(2, 11));
        prepared(m_placeholder, QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL"));
        prepared(m_audit, QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, hall_name, "
                                         "masa, username, total, adisyon, item_trans, bill_trans, deta, indirim, "
                                         "servis) VALUES ") +
                              rows(2, 16));
        prepared(m_cash, QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Alacak, "
                                        "AADI, ADEGIS, subeonay) VALUES ") +
                             rows(2, 9));
        prepared(m_movements,
                 QStringLiteral("INSERT INTO Q_Items_mov (HESADI, Saat, adsno, Islem, tarih, StokKodu, StokAdi, "
                                "ReceteAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Giren, Cikan, Fiyat, Tutar, "
                                "Kdv, hesgrup, HESNO, urun, hall_name, Maliyet, Vade, ack, subeonay) VALUES ") +
                     rows(m_movementRows, MovementColumns));
        prepared(m_reset, QStringLiteral("UPDATE Q_master_table SET on_odeme = 0, harici_kuv_tut = 0, servtotal = 0, "
                                         "ma_baslik = 0, kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0, "
                                         "adisyaz = 0, pax = 0, Adsno = 0, indpercent = 0, subtotal = 0, indtotal = 0, "
                                         "total = 0, gelissaat = '', waiter = '', waipwd = '', HESADI = '', "
                                         "kapanis_pc = '', kapanis_zamani = '' WHERE hall_name = ? AND Masa = ?"));
        prepared(m_deleteLines, QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"));
    }
    void prepared(QSqlQuery &q, const QString &sql) {
        // The members are created without this connection, so each is replaced before preparing.
        // Results are forward-only on SQLite and not on PostgreSQL.
        q = QSqlQuery(m_db.connection());
        q.setForwardOnly(!m_db.isSqlite() ? false : true);
        if (!q.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    // Transaction boundaries, which PostgreSQL does not prepare.
    void plain(const QString &sql) {
        // A temporary query executes the text directly. It is counted like the others, so the
        // begin and the COMMIT appear in the floor's total.
        if (!QSqlQuery(m_db.connection()).exec(sql))
            qFatal("%s failed", qPrintable(sql));
        ++statements;
    }
    // Leaves a select before its first row: the caller steps with next() and then calls finish(),
    // so that the statement can be executed again.
    void exec(QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        // Only the first 80 characters are shown, because the movement insert alone has 1836
        // placeholders.
        if (!q.exec())
            qFatal("%s: %s", qPrintable(q.lastQuery().left(80)), qPrintable(q.lastError().text()));
        ++statements;
    }

public:
    // Adds up over all runs and is never reset. After the first run it is 15: two transaction
    // boundaries, five reads, six inserts and deletes around the postings, and two to clear the
    // table.
    int statements = 0;

private:
    Db &m_db;
    bool m_prepared = false;
    int m_movementRows = 0;
    QSqlQuery m_header, m_lines, m_products, m_recipes, m_hall, m_accounts, m_journal, m_placeholder, m_audit, m_cash,
        m_movements, m_reset, m_deleteLines;
};

// The rows a close left for its bill, without the columns that differ from close to close (keys, the
// bill number, the times of day).
QStringList rowsOfBill(Db &db, double bill) {
    // Names a table, the column holding the bill number, and the columns to leave out, separated
    // by spaces.
    struct Of {
        const char *table, *key, *skip;
    };
    QStringList out;
    for (const Of &t :
         {Of{"Q_Customer_details", "ads", "KAYIT_NO ads Saat"}, Of{"Q_adisyon", "adisyon", "ADS_NO adisyon saat"},
          Of{"Q_bugs", "adisyon", "S_ID adisyon ZAMAN"}, Of{"Q_Kasa_Detay", "ADEGIS", "KAYIT_NO ADEGIS Saat Detay"},
          Of{"Q_Items_mov", "adsno", "S_ID adsno Saat"}}) {
        // Names are compared in lower case because PostgreSQL folds unquoted column names to it,
        // while SQLite reports them as declared.
        const QStringList skip = QString::fromLatin1(t.skip).toLower().split(QLatin1Char(' '));
        // Sorting by the table's first column gives both closes the same sequence, so the
        // comparison also covers the order in which rows were written.
        for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 1")
                                               .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.key)),
                                           {bill})) {
            QStringList cells{QString::fromLatin1(t.table)};
            // Each cell becomes name=value, with NULL written out so that it differs from an empty
            // string. A difference then shows the column by name.
            for (int c = 0; c < r.count(); ++c)
                if (!skip.contains(r.fieldName(c).toLower()))
                    cells << r.fieldName(c) + QLatin1Char('=') +
                                 (r.value(c).isNull() ? QStringLiteral("NULL") : r.value(c).toString());
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The close and its floor, alternately; first one of each, checked to leave the same rows.
void addClosePair(bool postgres) {
    // The functions stored in the pair outlive this call, so the context and the floor live behind
    // shared pointers; the floor itself is created in setup, once the database exists.
    auto ctx = std::make_shared<Context>();
    auto floor = std::make_shared<std::unique_ptr<CloseFloor>>();
    bench::Pair pair;
    pair.operation = "close";
    pair.database = postgres ? "postgres" : "sqlite";
    pair.size = std::to_string(Lines);
    pair.setup = [=] {
        // The order matters: recipes first, then a bill closed by the project, a second bill
        // closed by the floor, the comparison, and a third bill left open for the first timed run.
        Db &db = database(postgres).db();
        addRecipes(db);
        *floor = std::make_unique<CloseFloor>(db);
        // Counts one sale row per line plus its ingredients: 15 * 4 + 3 * 2 + 2 * 1 = 68. It has
        // to be complete before the floor's first run.
        for (int i = 0; i < Lines; ++i)
            (*floor)->movementRows += 1 + itemOf(i).ingredients;
        billTable(db, *ctx);
        const double first = ctx->adi_ed;
        // Taken after billing, so the difference holds the statements of the close alone.
        const quint64 before = db.counts().executed;
        closeProject(db, *ctx);
        const quint64 projectStatements = db.counts().executed - before;
        // The first close emptied the table, so the floor needs a bill of its own, with the same
        // lines and a new number.
        billTable(db, *ctx);
        const double second = ctx->adi_ed;
        (*floor)->run(*ctx);
        const QStringList a = rowsOfBill(db, first), b = rowsOfBill(db, second);
        // Every differing row is printed before the process ends. value() gives an empty string
        // past the end of the shorter list, so missing rows show up as well.
        if (a != b) {
            for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
                if (a.value(i) != b.value(i))
                    std::fprintf(stderr, "project %s\nfloor   %s\n", qPrintable(a.value(i)), qPrintable(b.value(i)));
            qFatal("the floor leaves other rows than the close");
        }
        bench::addSummaryLine("statements close " + pair.database + " " + std::to_string(Lines) + " " +
                              std::to_string(projectStatements) + "/" + std::to_string((*floor)->statements));
        billTable(db, *ctx);
    };
    pair.project = [=] { closeProject(database(postgres).db(), *ctx); };
    pair.floor = [=] { (*floor)->run(*ctx); };
    // Whichever side ran has consumed the bill, so a new one is written before the next run. The
    // work is kept apart from the two functions being compared.
    pair.restore = [=] { billTable(database(postgres).db(), *ctx); };
    bench::addPair(pair);
}

// With eight programs one run makes 400 closes, with one program 50.
constexpr int ClosesEach = 50;
std::map<int, double> g_closesPerSecond; // programs -> closes per second over all runs

// The probe's command line for the benchmark's PostgreSQL schema, taken while MOLVET_TEST_PG is set
// (the SQLite database unsets it).
QStringList g_probeTarget;

// Seconds from the start signal until the last of `programs` probes has done its closes; < 0 on failure.
double runTerminals(int programs, QString *failure) {
    // QProcess can be neither copied nor moved, so the vector holds pointers. Returning early
    // destroys them, which kills the programs still running.
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int p = 0; p < programs; ++p) {
        probes.push_back(std::make_unique<QProcess>());
        // The program's number selects its customer: "Bench Müşteri 1" to "Bench Müşteri 8" have
        // to match the rows that main inserts. All programs are started before any is waited for,
        // so they connect side by side.
        probes.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                             g_probeTarget + QStringList{QString::number(p + 1), QString::number(ClosesEach),
                                                         QStringLiteral("mix"), QStringLiteral("wait"),
                                                         QStringLiteral("customer=Bench Müşteri %1").arg(p + 1)});
    }
    // A barrier: each program prints one line when it is ready, and timing starts only after all
    // have done so. Connecting is thus left out of the measurement.
    for (auto &probe : probes) {
        while (!probe->canReadLine())
            if (!probe->waitForReadyRead(30000)) {
                *failure = QStringLiteral("a probe did not connect: ") + probe->readAllStandardError();
                return -1;
            }
        // Takes the ready line off the stream, leaving only later output to be read at the end.
        probe->readLine();
    }
    // Wall-clock time since the epoch, because it is compared with times that the other processes
    // print. It is taken before the first signal, so sending the signals counts as part of the
    // run.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    // QProcess writes when waited on: each start signal is sent before any program is waited for.
    for (auto &probe : probes) {
        probe->write("go\n");
        probe->waitForBytesWritten(10000);
    }
    qint64 done = start;
    for (auto &probe : probes) {
        // Allows five minutes for each wait; a program that ends with a non-zero code fails the
        // run even if it printed its times.
        if (!probe->waitForFinished(300000) || probe->exitCode() != 0) {
            *failure = QStringLiteral("a probe failed: ") + probe->readAllStandardError();
            return -1;
        }
        // Uses the latest time on a line starting with "D ", so the shutdown of the programs is
        // not measured. With a start at 1000, "D 1500" and "D 1800" give 0.8 seconds.
        for (const QByteArray &line : probe->readAllStandardOutput().split('\n'))
            if (line.startsWith("D "))
                done = std::max(done, line.split(' ').value(1).toLongLong());
    }
    return double(done - start) / 1000;
}

// Time per close with `programs` terminal programs closing at once.
void BM_Terminals(benchmark::State &state, int programs) {
    const int closes = programs * ClosesEach;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QString failure;
        const double seconds = runTerminals(programs, &failure);
        if (seconds < 0) {
            // Leaves before the rate is stored, so a failed benchmark adds no entry and main does
            // not print a throughput from it.
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        // Reports the time per close as the iteration's time: 400 closes in 4 seconds count as 10
        // ms. This makes runs of one and eight programs comparable.
        state.SetIterationTime(seconds / closes);
        total += seconds;
        ++runs;
    }
    // The rate over all iterations: three runs of 400 closes at 4 seconds each give 1200 / 12 =
    // 100 per second.
    g_closesPerSecond[programs] = closes * runs / total;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        addClosePair(postgres);
    }
    if (!g_pgServer.isEmpty()) {
        // The named customers of the terminals, one card each, without a credit limit.
        Db &db = database(true).db();
        // Account numbers are padded to two digits, 120.901 to 120.908. There must be at least as
        // many customers as programs, since each uses the one with its own number.
        for (int p = 1; p <= 8; ++p)
            db.exec(
                QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit) VALUES (?, ?, 'Müşteri', -1)"),
                {QStringLiteral("120.9%1").arg(p, 2, 10, QLatin1Char('0')), QStringLiteral("Bench Müşteri %1").arg(p)});
        // Must follow the call that creates the PostgreSQL database, which sets MOLVET_TEST_PG,
        // and precede the runs, where the SQLite setup clears it.
        const auto pg = test::TestDatabase::pgServer();
        // The order is that of the probe's arguments. The schema is asked of the open connection,
        // so that the programs work on the tables this process filled.
        g_probeTarget =
            QStringList{QStringLiteral("pg"), pg.host, QString::number(pg.port),
                        pg.database,          pg.user, db.scalar(QStringLiteral("SELECT current_schema()")).toString()};
        // Both carry an 8 in the name although the floor runs a single program, because the names
        // of a pair may differ only in the last part. Three fixed iterations keep the number of
        // started processes small.
        for (const auto &[programs, name] : {std::pair{8, "project"}, std::pair{1, "floor"}})
            benchmark::RegisterBenchmark((std::string("close-terminals/postgres/8/") + name).c_str(), BM_Terminals,
                                         programs)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    // Prints only when both benchmarks stored a rate, which also keeps the division from using a
    // missing entry; filtering out either one drops the line.
    if (g_closesPerSecond.count(1) && g_closesPerSecond.count(8))
        std::printf("throughput close postgres 1 terminal %.0f/s, 8 terminals %.0f/s, %.2fx\n", g_closesPerSecond[1],
                    g_closesPerSecond[8], g_closesPerSecond[8] / g_closesPerSecond[1]);
    // Done before main returns, while the QCoreApplication still exists.
    g_databases.clear();
    return result;
}
