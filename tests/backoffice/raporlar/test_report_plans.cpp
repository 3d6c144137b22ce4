// The plans PostgreSQL makes for the one-day reports over journals of many days: every dataset of the
// report selector, the cash reports and the cashier report reads the big journals through their day
// index, never by reading a journal whole. Only on PostgreSQL (SQLite's planner takes an index whenever one serves).
#include "support/fixtures.h"

#include "backoffice/kasarapor/kasarapor.h"
#include "backoffice/raporlar/raporlar.h"
#include "backoffice/reeel/cashier_report.h"

#include <QSqlQuery>

using namespace molvet;

namespace {

// The names are in lower case because PostgreSQL folds unquoted names, so EXPLAIN prints
// Q_Items_mov as q_items_mov. An entry in mixed case would match no plan line and its check would
// pass unseen.
const QStringList BigJournals = {"q_items_mov", "q_adisyon", "q_kasa_detay", "q_customer_details", "q_bugs"};

// Fills the journals until an index pays off, since the planner rightly reads a tiny table whole,
// and turns a report's statement into the text of its plan.
class ReportPlansTest : public test::SampleDbTest {
protected:
    void SetUp() override {
        test::SampleDbTest::SetUp();
        // The base SetUp has to run first, as it opens the database asked about here. A skip in
        // SetUp also keeps the test body from running.
        if (!database.isPostgres())
            GTEST_SKIP() << "the plans are PostgreSQL's";
        // 200 days from 01.01.2025, a few thousand rows in each journal, spread over the day and night.
        const char *fill[] = {
            "INSERT INTO Q_Items_mov (tarih, Saat, Islem, adsno, StokKodu, StokAdi, Grup, Adet, Fiyat, Tutar, urun, "
            "Kdv, HESNO, HESADI, hesgrup) "
            "SELECT DATE '2025-01-01' + i % 200, TO_CHAR(TIME '00:00' + (i * 37 % 86400) * INTERVAL '1 second', "
            "'HH24:MI:SS'), CASE i % 10 WHEN 9 THEN 'IKRAM' WHEN 8 THEN 'ODENMEZ' WHEN 7 THEN 'Zayi' ELSE 'Satış' "
            "END, i / 10, 'K' || i % 20, 'Ürün ' || i % 20, 'G' || i % 4, 1 + i % 3, 10, 10 * (1 + i % 3), "
            "CASE WHEN i % 4 = 3 THEN 0 ELSE 1 END, 10, 'C' || i % 7, 'Cari ' || i % 7, "
            "CASE WHEN i % 2 = 0 THEN 'Personel' ELSE 'Müşteri' END FROM generate_series(1, 20000) i",
            "INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, kasiyer, garson, tutar, ind, servis, hall_name, masa) "
            "SELECT i, CASE i % 5 WHEN 0 THEN 'KREDI' WHEN 1 THEN 'IKRAM' WHEN 2 THEN 'ODENMEZ' ELSE 'NAKIT' END, "
            "DATE '2025-01-01' + i % 200, TO_CHAR(TIME '00:00' + (i * 53 % 86400) * INTERVAL '1 second', "
            "'HH24:MI:SS'), 'Ayse', 'Ali', 100, i % 3, i % 2, 'Salon', '5' FROM generate_series(1, 4000) i",
            "INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Tarih, Saat, ads, Detay, Q_odemetipi, Borc, Alacak, "
            "Salon, Pax) SELECT CASE WHEN i % 2 = 0 THEN 'Salon' ELSE 'C' || i % 7 END, 'Cari', "
            "CASE WHEN i % 2 = 0 THEN 'Kasa' ELSE 'Müşteri' END, DATE '2025-01-01' + i % 200, "
            "TO_CHAR(TIME '00:00' + (i * 61 % 86400) * INTERVAL '1 second', 'HH24:MI:SS'), i / 2, 'KREDI', "
            "'KREDI', 50, 0, 'Salon', 2 FROM generate_series(1, 4000) i",
            "INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, Borc, CARIHESAP_ID, AHESAP, "
            "AADI, ADEGIS) SELECT 'Ayse', DATE '2025-01-01' + i % 200, TO_CHAR(TIME '00:00' + (i * 71 % 86400) * "
            "INTERVAL '1 second', 'HH24:MI:SS'), 'Adisyon', 'NAKIT', 100, 0, CASE WHEN i % 9 = 0 THEN 1 END, "
            "CASE WHEN i % 5 = 0 THEN 'C' || i % 7 ELSE '' END, 'Cari', i FROM generate_series(1, 4000) i",
            "INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, deta, adisyon, total) "
            "SELECT DATE '2025-01-01' + i % 200, TO_CHAR(TIME '00:00' + (i * 83 % 86400) * INTERVAL '1 second', "
            "'HH24:MI:SS'), 'Ali', CASE i % 3 WHEN 0 THEN 'Iade' WHEN 1 THEN 'Adisyon Iptal' ELSE 'Ekle' END, "
            "'Çay', 1, '', i, 25 FROM generate_series(1, 4000) i",
            "INSERT INTO Q_Customer (HESNO, HESADI, Grup) SELECT 'C' || i, 'Cari ' || i, 'Müşteri' "
            "FROM generate_series(0, 6) i",
            "ANALYZE",
        };
        // The order counts: ANALYZE comes last so that the planner's statistics describe the
        // filled tables. One date then holds about 100 of the 20000 item rows and 20 of the 4000
        // in the other big journals.
        for (const char *sql : fill)
            QSqlQuery(db().connection()).exec(QString::fromUtf8(sql));
        // A fatal failure here stops the test before it judges plans over a nearly empty journal.
        // The fill alone adds 20000 rows, and rows already there may raise the count.
        ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Items_mov")).toInt(), 19999);
    }

    // The plan of a statement with its values, under the plan PostgreSQL makes for the values
    // (custom) or for any values (generic, as a statement prepared and run often gets).
    QString plan(const QString &sql, const QVariantList &values, bool generic) {
        QSqlQuery q(db().connection());
        // The statement name below is fixed, and PREPARE fails when the session still holds one of
        // that name.
        q.exec(QStringLiteral("DEALLOCATE ALL"));
        // Left to itself, PostgreSQL plans the first five executions for their values, so the
        // generic plan would not show up in a single EXPLAIN.
        q.exec(generic ? QStringLiteral("SET plan_cache_mode = force_generic_plan")
                       : QStringLiteral("SET plan_cache_mode = force_custom_plan"));
        // PREPARE knows numbered parameters only: "BETWEEN ? AND ?" becomes "BETWEEN $1 AND $2".
        // Every ? is counted, even inside a quoted text, so a statement may use it for nothing but
        // a value.
        QString numbered;
        int n = 0;
        for (const QChar c : sql)
            numbered += c == u'?' ? QStringLiteral("$%1").arg(++n) : QString(c);
        if (!q.exec(QStringLiteral("PREPARE report_plan AS ") + numbered)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        // EXECUTE gets its values as quoted literals, which PostgreSQL converts to the parameter
        // types it inferred. Dates go in ISO form, 10.04.2025 as '2025-04-10', so the reading does
        // not hang on the session's date style; a quote within a value is doubled.
        QStringList literals;
        for (const QVariant &v : values) {
            const QString text = v.typeId() == QMetaType::QDate       ? v.toDate().toString(Qt::ISODate)
                                 : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                                                                      : v.toString();
            literals << u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
        }
        QString out;
        // Plain EXPLAIN plans the statement without running it. Without values the parentheses
        // must go too, as an empty pair is a syntax error.
        if (!q.exec(QStringLiteral("EXPLAIN EXECUTE report_plan") +
                    (literals.isEmpty() ? QString() : u'(' + literals.join(u", ") + u')')))
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        // EXPLAIN returns one row per line of the plan.
        while (q.next())
            out += q.value(0).toString() + u'\n';
        // Both are session state and would outlive this query object on the shared connection.
        q.exec(QStringLiteral("DEALLOCATE report_plan"));
        q.exec(QStringLiteral("RESET plan_cache_mode"));
        return out;
    }
};

TEST_F(ReportPlansTest, OneDayReportsReadTheJournalsByTheirDay) {
    // A business day over midnight touches two dates. In the fill, 10.04. and 11.04. are the rows
    // with i % 200 equal to 99 and 100, well inside the 200 days.
    const reports::Period day = reports::checkPeriod({QStringLiteral("10.04.2025"), QStringLiteral("07:00:00"),
                                                      QStringLiteral("11.04.2025"), QStringLiteral("05:59:00")})
                                    .period;
    // The caption only tells in a failure message which report the query belongs to.
    struct Named {
        QString report;
        reports::DatasetQuery query;
    };
    QList<Named> all;
    for (const QList<reports::ReportOption> *options : {&reports::raporlarOptions(), &reports::kasaraporOptions()})
        for (const reports::ReportOption &o : *options)
            for (const reports::DatasetQuery &q : o.datasets)
                all << Named{o.caption, q};
    // These two are single options rather than lists of them, so they need a loop of their own.
    for (const reports::ReportOption *o : {&cashier::listReport(), &cashier::screenReport()})
        for (const reports::DatasetQuery &q : o->datasets)
            all << Named{QStringLiteral("Kasiyer ") + o->caption, q};
    for (const reports::DatasetQuery &q : cashier::printQueries())
        all << Named{QStringLiteral("Kasiyer yazdır"), q};

    for (const Named &n : all) {
        // Without a period there is no day to narrow the read by, so a full scan is legitimate.
        if (n.query.period == reports::PeriodKind::None)
            continue;
        // The generic plan cannot see how short the period is and works from default estimates, so
        // it may choose a scan where the custom plan takes the index.
        for (bool generic : {false, true}) {
            const QString text = plan(reports::statement(db(), n.query), reports::values(n.query, day), generic);
            // The closing space ends the table name, so a longer name with the same beginning does
            // not match. "Parallel Seq Scan on" contains the searched text and is caught as well.
            for (const QString &journal : BigJournals)
                EXPECT_FALSE(text.contains(QStringLiteral("Seq Scan on ") + journal + u' '))
                    << n.report.toStdString() << " / " << n.query.dataset.toStdString()
                    << (generic ? " (generic plan)" : " (custom plan)") << " reads " << journal.toStdString()
                    << " whole:\n"
                    << text.toStdString();
        }
    }
}

} // namespace
