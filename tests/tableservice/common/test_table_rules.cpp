// The table opening's rules without a database or a window: the map cell's table number, the timed
// item, the cover charge, and what a click on a table decides on the panel it read.
#include "app/context.h"
#include "app/data/hall_settings.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/common/table_opening_context.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// The result is compared as a QString, and Qt's == treats a null and an empty string alike, so the
// last two cases ask for an empty number without telling null from empty. Text around the digits
// stays: BAHCE-12 does not become 12.
TEST(TableNumber, IsTheNumberTheCellKeepsTrimmed) {
    const std::pair<QVariant, const char *> cases[] = {
        {QStringLiteral("12"), "12"},
        {QStringLiteral(" 7 "), "7"},
        {QStringLiteral("BAHCE-12"), "BAHCE-12"},
        {QStringLiteral("123456789"), "123456789"},
        {QVariant(), ""},
        {QString(), ""},
    };
    for (const auto &[cell, number] : cases)
        EXPECT_EQ(tableNumberFromCell(cell), QString::fromUtf8(number)) << number;
}

// Two results come from the same pair of times and part ways under the night rule: minutes is
// split at midnight, while the text stays the plain absolute difference. From 22:30 to 01:15 the
// minutes are 89 + 75 = 164, yet the text reads 21:15:00.
TEST(TimedItem, ElapsedMinutesWithTheNightRule) {
    struct Case {
        const char *start;
        const char *now;
        int minutes;
        const char *text;
    };
    // Seconds are dropped from the minutes but kept in the text. 19:00:01 to 23:59 is 4:58:59, so
    // 298 whole minutes, and 03:59:59 gives 239. That row also sits just inside both ends of the
    // night rule, which the 18:30 and 04:00 rows fall outside.
    const Case cases[] = {
        {"14:00:00", "15:40:00", 100, "01:40:00"},
        {"22:30:00", "01:15:00", 164, "21:15:00"}, // 89 to 23:59 plus 75 after midnight
        {"19:00:01", "03:59:59", 298 + 239, "15:00:02"},
        {"15:40:30", "14:00:00", 100, "01:40:30"},  // the absolute difference
        {"18:30:00", "01:00:00", 1050, "17:30:00"}, // started before 19:00: no night rule
        {"22:30:00", "04:00:00", 1110, "18:30:00"}, // seen at 04:00: no night rule
        {"10:00:00", "10:00:59", 0, "00:00:59"},
    };
    for (const Case &c : cases) {
        const TimedElapsed e = timedElapsed(QString::fromLatin1(c.start), QString::fromLatin1(c.now));
        EXPECT_TRUE(e.readable) << c.start << " " << c.now;
        EXPECT_EQ(e.minutes, c.minutes) << c.start << " " << c.now;
        EXPECT_EQ(e.elapsedText, QString::fromLatin1(c.text)) << c.start << " " << c.now;
    }
    // An empty start and an impossible clock time both clear readable; callers must test that flag
    // before they use the minutes or the text.
    EXPECT_FALSE(timedElapsed(QString(), QStringLiteral("10:00:00")).readable);
    EXPECT_FALSE(timedElapsed(QStringLiteral("10:00:00"), QStringLiteral("25:99")).readable);
}

// Beyond the included sure minutes the extra is proportional, not charged by whole blocks: 68
// minutes give 100 + 8 / 15 * 20 = 110.67, shown as 111. The 102.5 row fixes the direction of a
// tie, since rounding to even would give 102. The row with herbirsure 0 guards the division.
TEST(TimedItem, PricePreviewRoundsHalfUp) {
    struct Case {
        double sure, fiyat, ekfiyat, herbirsure;
        int elapsed;
        double preview;
    };
    const Case cases[] = {
        {60, 100, 20, 15, 90, 140}, {60, 100, 20, 15, 60, 100}, // not beyond the included minutes
        {60, 100, 20, 15, 0, 100},  {60, 100, 20, 15, 61, 101}, // 101.33
        {60, 100, 20, 15, 68, 111},                             // 110.67
        {60, 100, 10, 4, 61, 103},                              // 102.5 rounds up
        {60, 100, 20, 0, 90, 100},                              // a block of no minutes adds nothing
    };
    for (const Case &c : cases) {
        const TableOpening::TimedItem item{QStringLiteral("Bilardo"), c.sure, c.fiyat, c.ekfiyat, c.herbirsure};
        EXPECT_DOUBLE_EQ(timedPreview(item, c.elapsed), c.preview) << c.elapsed;
    }
}

// The raw texts are stored even when one cannot be read, while oyunekle keeps its earlier 7 and
// zaman takes over GameElapsed. The preview is still set: 7 minutes lie within the included 60, so
// it is the base price of 100.
TEST(TimedItem, AnUnreadableTimeKeepsTheElapsedValues) {
    Context c;
    c.GameElapsed = QStringLiteral("00:10:00");
    c.oyunekle = 7;
    const TableOpening::TimedItem item{QStringLiteral("Bilardo"), 60, 100, 20, 15};
    applyTimedItem(c, item, QStringLiteral("bozuk"), QStringLiteral("15:00:00"));
    EXPECT_EQ(c.GameStartTime, QStringLiteral("bozuk"));
    EXPECT_EQ(c.GameNowTime, QStringLiteral("15:00:00"));
    EXPECT_EQ(c.zaman, QStringLiteral("00:10:00"));
    EXPECT_EQ(c.oyunekle, 7);
    EXPECT_DOUBLE_EQ(c.onizlebl, 100);
}

// Without the hall's switch the three covers are ignored: kuv_tut is the bare price of 12.5 and
// pax is 1, not 0.
TEST(CoverCharge, PriceTimesCoversOnlyWhenTheHallAsks) {
    const CoverCharge asked = coverCharge(true, 12.5, 3);
    EXPECT_DOUBLE_EQ(asked.kuv_tut, 37.5);
    EXPECT_DOUBLE_EQ(asked.pax, 3);
    const CoverCharge notAsked = coverCharge(false, 12.5, 3);
    EXPECT_DOUBLE_EQ(notAsked.kuv_tut, 12.5);
    EXPECT_DOUBLE_EQ(notAsked.pax, 1);
}

// A line of the panel: the columns the click decides on.
QSqlRecord panelLine(const char *product, double total, const char *sipTime = "") {
    // The record is built by hand, so the column names here must match the ones the code under
    // test looks up.
    QSqlRecord r;
    const std::pair<const char *, QVariant> fields[] = {
        {"ReceteAdi", QString::fromUtf8(product)}, {"total", total}, {"sip_time", QString::fromLatin1(sipTime)}};
    for (const auto &[name, value] : fields) {
        // Each field takes the type of its value, so total is a double and the other two are
        // strings, empty rather than null when no time is passed.
        QSqlField f(QString::fromLatin1(name), value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

// The waiter name BLOKE wins over the lines, and a table without lines is free even when it has a
// waiter and an unsent row. On an occupied table unsent rows turn gonder on and fis and split off.
// In these rows payment follows adisyaz: 0 gives false, 1 gives true and no value stays without
// one.
TEST(TableClick, DecidedOnThePanelAlone) {
    using Kind = TableClick::Kind;
    struct Case {
        const char *what;
        const char *waiter;
        int lines;
        int unsent;
        std::optional<int> adisyaz;
        Kind kind;
        bool gonder, fis, split;
        std::optional<bool> payment;
    };
    const Case cases[] = {
        {"blocked with lines", "BLOKE", 2, 0, 1, Kind::Blocked, false, false, false, {}},
        {"blocked without lines", "BLOKE", 0, 0, {}, Kind::Blocked, false, false, false, {}},
        {"free", "", 0, 0, {}, Kind::Free, false, false, false, {}},
        {"free with queue rows left", "Ali Garson", 0, 1, 0, Kind::Free, false, false, false, {}},
        {"unsent lines", "Ali Garson", 2, 1, 0, Kind::Occupied, true, false, false, false},
        {"all sent, bill printed", "Ali Garson", 1, 0, 1, Kind::Occupied, false, true, true, true},
        {"all sent, no bill mark", "Ali Garson", 1, 0, {}, Kind::Occupied, false, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TablePanel panel;
        panel.header.exists = true;
        panel.header.waiter = QString::fromUtf8(c.waiter);
        panel.header.adisyaz = c.adisyaz;
        for (int i = 0; i < c.lines; ++i)
            panel.lines << panelLine("Çay", 25);
        panel.unsentLines = c.unsent;
        const TableClick click = decideClick(panel);
        EXPECT_EQ(click.kind, c.kind);
        // Stage and split are compared for occupied tables alone, so the false values in the
        // blocked and free rows are placeholders that assert nothing.
        if (c.kind != Kind::Occupied)
            continue;
        EXPECT_EQ(click.stage.gonder, c.gonder);
        EXPECT_EQ(click.stage.fis, c.fis);
        EXPECT_EQ(click.stage.payment, c.payment);
        EXPECT_EQ(click.split, c.split);
    }
}

TEST(TableClick, AFreeTableAsksByTheFixedCodeAndTheHall) {
    struct Case {
        const char *fixedCode;
        bool kuversor;
        bool askWaiterCode, askCovers;
    };
    const Case cases[] = {
        {"", false, true, false},      // the dialog asks the code (and goes on to the covers itself)
        {"", true, true, false},       //
        {"4444", true, false, true},   // the covers alone
        {"4444", false, false, false}, // nothing asked
    };
    for (const Case &c : cases) {
        HallSettings hall;
        // The cover price is set in each case and expected back unchanged, even where the covers
        // are not asked.
        hall.kuversor = c.kuversor;
        hall.kuverfiyat = 12.5;
        const FreeTableOpening opening = decideOpening(hall, QString::fromLatin1(c.fixedCode));
        EXPECT_EQ(opening.askWaiterCode, c.askWaiterCode) << c.fixedCode << " " << c.kuversor;
        EXPECT_EQ(opening.askCovers, c.askCovers) << c.fixedCode << " " << c.kuversor;
        EXPECT_EQ(opening.fixedWaiterCode, QString::fromLatin1(c.fixedCode));
        EXPECT_DOUBLE_EQ(opening.coverPrice, 12.5);
    }
}

// What an occupied table's click takes from the lines it read: their totals and the first timed line.
TEST(TableClick, LineTotalsAndTheTimedLineComeFromThePanelsLines) {
    TablePanel panel;
    // The two Bilardo lines have different times so that the result shows which one was taken: the
    // first in line order. The total counts both, 25 + 100 + 100 = 225. A product with no line
    // gives no value rather than an empty time.
    panel.lines = {panelLine("Çay", 25, "21:00:00"), panelLine("Bilardo", 100, "22:30:00"),
                   panelLine("Bilardo", 100, "23:00:00")};
    EXPECT_DOUBLE_EQ(lineTotals(panel), 225);
    EXPECT_EQ(timedLineStart(panel.lines, QStringLiteral("Bilardo")), QStringLiteral("22:30:00"));
    EXPECT_EQ(timedLineStart(panel.lines, QStringLiteral("Langırt")), std::nullopt);
    EXPECT_DOUBLE_EQ(lineTotals(TablePanel()), 0);
}

} // namespace
