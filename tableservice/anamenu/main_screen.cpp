/*
 * Turns database rows and settings into the plain values the main screen shows: map cells, the
 * panel of one table, gauges, captions and button states. MainScreen's methods do the reading
 * through m_db, while the free functions work on values already read, except gridLocalizer, which
 * reads a text file. A click on the map takes a TablePanel to decideClick, which picks blocked,
 * occupied or free and, for an occupied table, the buttons. resetPanelContext and loadPanelContext
 * carry a header into the shared Context. connectExternalLink stands apart and opens a second,
 * named database connection.
 */
#include "main_screen.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/db/record.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"

#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlField>
#include <QTextStream>

#include <cmath>

namespace molvet {

namespace {

// Compared exactly with the waiter column of a table header: a table "served" by this text gets
// the blocked icon.
const QString Blocked = QStringLiteral("BLOKE");
// A HESADI equal to this text counts as no note, so the map keeps showing the waiter. The
// comparison is exact, spelling included.
const QString WalkIn = QStringLiteral("Günlük Müsteri");
// The table number of a cell is followed by five blanks (the click reads the first five characters).
const QString NumberPad = QStringLiteral("     ");
constexpr int NameLength = 9;
// The columns of a line that the panel shows and totals per product.
const QString PanelLineColumns = QStringLiteral("QD_ID, ReceteAdi, ozellik, adet, total, mal, sip_time, yaz, waiter");

// Built at the first call and shared afterwards; a caller that needs other number options has to
// change a copy, as formatGauge does.
const QLocale &turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

using record::text;

// A whole number as the screen settings store it (DOUBLE columns holding sizes and counts); empty when
// the value is missing or has a fraction.
std::optional<int> wholeNumber(std::optional<double> value) {
    // The limit of 1e9 keeps the cast inside the range of int, and it also stops infinity; NaN
    // fails the comparison with its own floor. 120.0 gives 120, 12.5 gives nothing.
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e9)
        return std::nullopt;
    return static_cast<int>(*value);
}

// "H:mm:ss" or "HH:mm:ss" read directly (the map reads one per table on every redraw); invalid for
// anything else, which the format parser then reads.
QTime plainTime(const QString &s) {
    // The length alone tells the two forms apart: 7 characters have a one-digit hour, 8 a
    // two-digit one.
    const qsizetype n = s.size();
    if (n != 7 && n != 8)
        return QTime();
    // isDigit also accepts digits of other scripts, whose codes minus '0' would be far above 9;
    // the limit of 128 leaves only 0 to 9. Anything else gives -1.
    auto digit = [&s](qsizetype i) { return s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0' : -1; };
    // "9:05:07" has 7 characters and its first colon at 1, "19:05:07" has 8 and its first colon at
    // 2. The second colon is three places further in both.
    const qsizetype h = n - 6; // where the minutes' colon is
    if (s[h] != QLatin1Char(':') || s[h + 3] != QLatin1Char(':'))
        return QTime();
    int hour = digit(0);
    // With a two-digit hour a bad character in either place makes the hour -1, so the single test
    // below catches it together with the minutes and seconds.
    if (h == 2)
        hour = hour < 0 || digit(1) < 0 ? -1 : hour * 10 + digit(1);
    const int m1 = digit(h + 1), m2 = digit(h + 2), s1 = digit(h + 4), s2 = digit(h + 5);
    if (hour < 0 || m1 < 0 || m2 < 0 || s1 < 0 || s2 < 0)
        return QTime();
    return QTime(hour, m1 * 10 + m2, s1 * 10 + s2); // invalid when out of range
}

// The blanks are replaced after the escaping; the other way round the "&" of "&nbsp;" would itself
// be escaped and shown as text. Hard blanks are needed because rich text folds a run of ordinary
// ones into one.
QString escaped(const QString &s) {
    return s.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}

} // namespace

// Two decimals with the Turkish comma and no thousands separator: 1234.5 gives "1234,50".
QString formatGauge(double value) {
    QLocale l = turkish();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', 2);
}

// -1 stands for a terminal without a row or with an unusable kolon; tableMap draws no cells for a
// column count of 0 or less.
int mapColumns(const TerminalRow &t) {
    return t.exists ? wholeNumber(t.kolon).value_or(-1) : -1;
}

// A missing, fractional or negative setting becomes 0, so the result is never below 0.
int questionTimeoutMs(const TerminalRow &t) {
    return std::max(0, wholeNumber(t.sorusure).value_or(0));
}

// Maps component names to visible or hidden. Later assignments overwrite earlier ones under the
// same name, so the order of the blocks is part of the result.
QMap<QString, bool> screenVisibility(const TerminalRow &t, int hallCount) {
    QMap<QString, bool> v;
    // The navigation bar: the hall list unless there is exactly one hall, the quick-sale cards on request.
    v[QStringLiteral("salonlar")] = hallCount != 1;
    v[QStringLiteral("cokurunler")] = t.hizlisatis;
    // Reads the two entries just written, so it has to stay below them: the bar is hidden only
    // when both of its parts are.
    v[QStringLiteral("AdvNavBar2")] = v[QStringLiteral("salonlar")] || v[QStringLiteral("cokurunler")];

    // The management page and the entries only management terminals offer.
    v[QStringLiteral("syonet")] = t.yonetim;
    for (const char *name : {"AdvGlowButton10", "AdvGlowButton9", "AdvGlowButton7", "AdvGlowButton12",
                             "AdvGlowButton13", "AdvGlowButton14", "AdvGlowButton16"})
        v[QString::fromLatin1(name)] = t.yonetim;

    // An order-taking terminal (mixedmod not set) takes no payment and makes no bill; components hidden
    // at design time stay hidden on every terminal.
    for (const char *name :
         {"btn1", "AdvOfficePage2", "cxGrid2", "btnHesapKes", "btnhesapbol", "btn11", "btn15", "AdvGlowButton6",
          "AdvGlowButton4", "btnrezerve", "btncokhizli", "AdvGlowButton17", "mayazz2"})
        v[QString::fromLatin1(name)] = t.mixedmod;
    // These do not depend on the terminal's row at all.
    for (const char *name : {"btnresmiadisyon", "btn13", "btn12", "btn18", "btn14", "AdvOfficePage1"})
        v[QString::fromLatin1(name)] = false;

    // From here on single rights decide. btn11 and btn15 were already set from mixedmod above and
    // now take the value of ind: with mixedmod set and ind not set, both end up hidden.
    v[QStringLiteral("btnurunikram")] = t.urunikr;
    v[QStringLiteral("btnIade")] = t.iade;
    // Decided after the terminal mode: a terminal with ind shows both service buttons even when it takes
    // no payment.
    for (const char *name : {"a34", "a35", "btn9", "btn11", "btn15"})
        v[QString::fromLatin1(name)] = t.ind;
    v[QStringLiteral("AdvGlowButton18")] = t.cari;
    v[QStringLiteral("btn_hes_trans")] = t.transfer;
    v[QStringLiteral("btn_trans")] = t.transfer;
    return v;
}

// Reads a stored colour whose lowest byte is red and highest is blue. "255" and "$0000FF" both
// give pure red, "$FF0000" gives blue. Empty text, other text, a negative number or one above
// 0xFFFFFF gives no colour.
std::optional<QColor> colourNumber(const QString &textValue) {
    QString s = textValue.trimmed();
    bool ok = false;
    qlonglong n = 0;
    if (s.startsWith(QLatin1Char('$')))
        n = s.mid(1).toLongLong(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = s.mid(2).toLongLong(&ok, 16);
    else
        n = s.toLongLong(&ok, 10);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// 14:00:00 against 14:25:30 is 1530 seconds, so 25. Text that none of the parsers can read, or an
// invalid now, gives nothing, which the map takes as no idle colour.
std::optional<int> idleMinutes(const QString &sinceText, const QTime &now) {
    const QString s = sinceText.trimmed();
    QTime since = plainTime(s);
    if (!since.isValid())
        since = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!since.isValid())
        since = QTime::fromString(s, QStringLiteral("H:mm:ss"));
    if (!since.isValid() || !now.isValid())
        return std::nullopt;
    return since.secsTo(now) / 60; // whole minutes, toward zero
}

// The send button and the receipt button exclude each other: with 2 unsent lines gonder is on and
// fis off, with none the reverse.
StageButtons stageButtons(int unsentLines, const TableHeader &header) {
    StageButtons b;
    b.gonder = unsentLines > 0;
    b.fis = unsentLines == 0;
    // An adisyaz other than 0 and 1 touches nothing, so payment keeps the value StageButtons
    // starts with.
    if (header.adisyaz == 1)
        b.payment = true;
    else if (header.adisyaz == 0)
        b.payment = false;
    return b;
}

// The order of the tests matters: a blocked table is reported as blocked even when it has lines.
TableClick decideClick(const TablePanel &panel) {
    TableClick click;
    if (panel.header.isBlocked()) {
        click.kind = TableClick::Kind::Blocked;
        return click;
    }
    // A table without lines returns the default click, which the map's click handler treats as a
    // free table and opens.
    if (panel.lines.isEmpty())
        return click;
    click.kind = TableClick::Kind::Occupied;
    click.stage = stageButtons(panel.unsentLines, panel.header);
    // Splitting the bill needs every line to be sent, the same condition that switches fis on.
    click.split = panel.unsentLines == 0;
    return click;
}

// Adds the stored totals of the lines held in the panel; a NULL total counts as 0 and no lines
// give 0. For a panel from tablePanelAfter this covers just the newer lines.
double lineTotals(const TablePanel &panel) {
    double sum = 0;
    for (const QSqlRecord &line : panel.lines)
        sum += line.value(QStringLiteral("total")).toDouble();
    return sum;
}

QString boardText(const BoardMessage &m) {
    return QStringLiteral("   Mesaj:..  ") + m.kime + QStringLiteral("   ") + m.mesaj;
}

// The finished text is escaped as a whole, so a "<" in a message appears as a character and the
// leading blanks of boardText stay visible.
QString boardMarkup(const BoardMessage &m) {
    return QStringLiteral("<font size=\"24\"></font><b></b><font face=\"Tahoma\">") + escaped(boardText(m)) +
           QStringLiteral("</font>");
}

// The date follows the Turkish locale whatever the system is set to; the time has a fixed 24-hour
// form.
QString mainCaption(const QDateTime &now, int openTables, const QString &cashier) {
    return turkish().toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ") +
           now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  Açık-Masa : ") +
           QString::number(openTables) + QStringLiteral("   Cashier: ") + cashier;
}

// Reads "key=value" lines from the section named by the language number, such as "[2]" for 2. A
// file that cannot be opened gives an empty map, the same as a missing section. When a key occurs
// twice the later value wins.
QHash<QString, QString> gridLocalizer(const QString &file, int language) {
    QHash<QString, QString> map;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    QTextStream in(&f);
    const QString wanted = QStringLiteral("[%1]").arg(language);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Any line beginning with "[" ends the current section, so a section that appears twice is
        // read in both places.
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == wanted;
            continue;
        }
        // Splitting at the first "=" leaves later ones in the value: "a=b=c" gives key "a" and
        // value "b=c". A line that begins with "=" has no key and is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0)
            map.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return map;
}

// A hall whose takeaway is NULL is left out too, since in SQL NULL = 0 is not true.
QStringList MainScreen::halls() {
    QStringList names;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT hall_name FROM Q_Admin WHERE takeaway = 0 ORDER BY hall_name")))
        names << r.value(0).toString();
    return names;
}

QList<QSqlRecord> MainScreen::quickSaleProducts() {
    // In order of entry.
    return m_db.rows(
        QStringLiteral("SELECT ADI, SFIYAT, GRUP AS grup, KODU AS kodu, MALIYET FROM Q_ITEMS WHERE ENHIT = 1 "
                       "ORDER BY URUN_ID"));
}

// Reads the hall's settings, then walks its table headers once, turning each into a finished cell,
// and works out the number of rows last. The time comes in as a parameter, so all cells of one map
// are measured against the same moment.
TableMap MainScreen::tableMap(const QString &hallName, int columns, const QTime &now) {
    TableMap map;
    map.columns = columns;
    // The hall's map settings (the hall's one row, read by position; none: all 0).
    const QSqlRecord hallRow = record::firstRow(
        m_db.rows(QStringLiteral("SELECT dcolumn, drow, harffontsize, harfsize, view_table, sure, RNK, masaac "
                                 "FROM Q_Admin WHERE hall_name = ?"),
                  {hallName}));
    // NULL, a fraction or a negative size becomes 0. The positions passed below follow the order
    // of the columns in the SELECT above.
    const auto size = [&hallRow](int c) { return std::max(0, wholeNumber(hallRow.value(c).toDouble()).value_or(0)); };
    map.columnWidth = size(0);
    map.rowHeight = size(1);
    map.fontSize = size(2);
    const int numberSize = size(3);
    const bool viewTable = hallRow.value(4).toInt() != 0;
    const double sure = hallRow.value(5).toDouble();
    // A sure of 0 turns the idle colouring off and also keeps its subquery out of the statement.
    const bool idleRule = sure != 0;
    const std::optional<QColor> idleColour = colourNumber(hallRow.value(6).toString());
    const bool newTables = hallRow.value(7).toInt() != 0;

    // Every header of the hall, table "0" included in the count; the map shows the others by sira. Each
    // row carries its number of unsent lines and, under the idle rule, the time text of its highest line
    // (from the index on hall, table and line): one statement whatever the size of the hall, its values
    // read by position.
    enum { cMasa, cMasaadi, cRnk, cWaiter, cSubtotal, cAdisyaz, cHesadi, cUnsent, cSonsip };
    // The columns have to stay in the order of the enum, since the loop reads them by position.
    // cSonsip may be read only under idleRule, because the column does not exist otherwise.
    QString sql = QStringLiteral("SELECT t.Masa, t.masaadi, t.RNK, t.waiter, t.subtotal, t.adisyaz, t.HESADI, "
                                 "(SELECT COUNT(*) FROM Q_master_delete u "
                                 "WHERE u.hall_name = t.hall_name AND u.masa = t.Masa) AS unsent");
    // Appended as the last column, so the positions of the others are the same with and without
    // it.
    if (idleRule)
        sql += QStringLiteral(", (SELECT CAST(d.sip_time AS VARCHAR(10)) FROM Q_master_detay d "
                              "WHERE d.hall_name = t.hall_name AND d.Masa = t.Masa "
                              "ORDER BY d.QD_ID DESC LIMIT 1) AS sonsip");
    // Q_ID settles the order of tables with the same sira; without it they could change places
    // between two redraws.
    sql += QStringLiteral(" FROM Q_master_table t WHERE t.hall_name = ? ORDER BY t.sira, t.Q_ID");

    const QString numberStyle = numberSize > 0 ? QStringLiteral(" font-size:%1pt;").arg(numberSize) : QString();
    const QString lineBreak = QStringLiteral("<br>");
    // Two counters: headers takes in every row, table "0" too, and gives the row count; index
    // advances only for drawn cells and gives their place.
    int headers = 0;
    int index = 0;
    // Besides skipping the drawing, this keeps a column count of 0 away from the divisions below.
    const bool drawn = columns > 0;
    m_db.forEachRow(sql, {hallName}, [&](const QSqlQuery &t) {
        ++headers;
        if (!drawn)
            return;
        const QString masa = t.value(cMasa).toString();
        if (masa == QLatin1String("0"))
            return;
        MapCell cell;
        // Cells fill the grid row by row: with 5 columns, index 7 lands in row 1, column 2.
        cell.row = index / columns;
        cell.column = index % columns;
        ++index;
        cell.masa = masa;
        const QString rnk = t.value(cRnk).toString();
        // "0" means no colour of its own. Without the test colourNumber would read it as black.
        if (rnk.trimmed() != QLatin1String("0"))
            cell.background = colourNumber(rnk);

        const QString waiter = t.value(cWaiter).toString();
        const QString first = masa + NumberPad;
        // An empty waiter marks a free table, which shows just its number.
        if (waiter.isEmpty()) {
            cell.text = first;
            // Only a table without a masaadi gets the bold number. For "12" the first five
            // characters, the number and three blanks, are bold and the other two blanks follow
            // outside the span.
            if (t.value(cMasaadi).toString().isEmpty())
                cell.richText = QStringLiteral("<span style=\"color:#000000; font-weight:bold;") + numberStyle +
                                QStringLiteral("\">") + escaped(first.left(5)) + QStringLiteral("</span>") +
                                escaped(first.mid(5));
            else
                cell.richText = escaped(first);
        } else {
            QString name = waiter;
            const QString note = t.value(cHesadi).toString();
            // With view_table set, a real note takes the waiter's place on the cell.
            if (viewTable && !note.isEmpty() && note != WalkIn)
                name = note;
            // "Doğum günü" has 10 characters and is shown as "Doğum gün".
            name = name.left(NameLength);
            const QString amount = formatAmount(t.value(cSubtotal).toDouble());
            cell.text = first + QLatin1Char('\n') + name + QLatin1Char('\n') + amount;
            cell.richText = escaped(first) + lineBreak + escaped(name) + lineBreak + escaped(amount);
            // The lowest rank of the icons. The two tests below overwrite it in turn, so blocked
            // beats sent and billed, and unsent lines beat everything.
            cell.icon = t.value(cAdisyaz).toInt() != 0 ? IconBilled : IconSent;
        }
        if (waiter == Blocked)
            cell.icon = IconBlocked;
        if (t.value(cUnsent).toInt() > 0)
            cell.icon = IconUnsent;
        if (idleRule) {
            const QVariant since = t.value(cSonsip);
            // A table without lines has no order time and keeps the background it has.
            if (!since.isNull()) {
                const std::optional<int> idle = idleMinutes(since.toString(), now);
                // Strictly more than the limit: with sure 30, a table idle for 30 minutes keeps
                // its colour and one idle for 31 changes. The idle colour replaces the table's
                // own; an unreadable RNK in the hall's row means no change.
                if (idle && *idle > sure && idleColour)
                    cell.background = idleColour;
            }
        }
        map.cells << std::move(cell);
    });
    // Without columns the map still carries the sizes read above and a fixed 8 rows, but no cells.
    if (!drawn) {
        map.rows = 8;
        return map;
    }
    // Division rounded up: 11 headers in 5 columns give 15 / 5 = 3 rows. A table "0" counts here
    // although it has no cell.
    map.rows = int((headers + columns - 1) / columns);

    // Halls that open tables on the fly get one more row and the new-table cell after the last table.
    if (newTables) {
        // The extra row makes sure there is room when the last one is full: 10 drawn tables in 5
        // columns fill rows 0 and 1, and the new cell goes to row 2, column 0.
        map.rows += 1;
        MapCell cell;
        cell.row = index / columns;
        // index now equals the number of drawn tables, which is the first unused place.
        cell.column = index % columns;
        cell.icon = IconNewTable;
        cell.newTableCell = true;
        map.cells << cell;
    }
    return map;
}

// Gathers what a click needs in one value: header, lines, sums per product and the count of unsent
// lines. These are separate statements, so each sees the data at its own moment unless the caller
// holds a transaction.
TablePanel MainScreen::tablePanel(const QString &hallName, const QString &table) {
    TablePanel p;
    p.header = readHeader(m_db, {hallName, table});
    p.lines = m_db.rows(QStringLiteral("SELECT ") + PanelLineColumns +
                            QStringLiteral(" FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                        {hallName, table});
    // Products appear in the order of their first line on the table, not by name.
    p.productTotals = m_db.rows(
        QStringLiteral("SELECT ReceteAdi, SUM(adet) AS Miktar, SUM(total) AS Tutar, SUM(mal) AS Mal "
                       "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? GROUP BY ReceteAdi ORDER BY MIN(QD_ID)"),
        {hallName, table});
    // Unsent lines are counted in Q_master_delete, not worked out from the lines read above.
    p.unsentLines = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete WHERE hall_name = ? AND masa = ?"),
                                {hallName, table})
                        .toInt();
    return p;
}

// For adding to a panel already shown: with lastLine 120 it returns the lines from 121 up. Changes
// to older lines are not in it, and productTotals and unsentLines keep their starting values, so
// it does not suit decideClick.
TablePanel MainScreen::tablePanelAfter(const QString &hallName, const QString &table, qlonglong lastLine) {
    TablePanel p;
    p.header = readHeader(m_db, {hallName, table});
    p.lines = m_db.rows(QStringLiteral("SELECT ") + PanelLineColumns +
                            QStringLiteral(" FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND QD_ID > ? "
                                           "ORDER BY QD_ID"),
                        {hallName, table, lastLine});
    return p;
}

// A database error ends here and sets failed instead of reaching the caller. Figures read before
// the error stay in the result, so failed has to be looked at before they are used.
Gauges MainScreen::gauges() {
    Gauges g;
    try {
        g.total = m_db.scalar(QStringLiteral("SELECT SUM(subtotal) FROM Q_master_table")).toDouble();
        // Tables with a zero subtotal are left out, otherwise empty tables would pull the average
        // down. With none left AVG is NULL and reads as 0.
        g.average =
            m_db.scalar(QStringLiteral("SELECT AVG(subtotal) FROM Q_master_table WHERE subtotal <> 0")).toDouble();
        const double open =
            m_db.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE subtotal <> 0 AND waiter IS NOT NULL"))
                .toDouble();
        const double all = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table")).toDouble();
        // 3 open tables of 12 give 25. The test avoids dividing by zero when there are no headers.
        g.occupancy = all > 0 ? open * 100 / all : 0;
        QList<QPair<QString, double>> best;
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ReceteAdi, SUM(adet) AS toplam FROM Q_master_detay "
                                                            "GROUP BY ReceteAdi ORDER BY toplam DESC, ReceteAdi"))) {
            // Stops after three products; equal quantities are ordered by name, so the choice does
            // not vary between reads.
            if (best.size() == 3)
                break;
            best << qMakePair(r.value(0).toString(), r.value(1).toDouble());
        }
        // Handed over only when the whole list has been read, so an error on the way leaves no
        // partial list.
        g.bestSellers = best;
    } catch (const DbError &) {
        g.failed = true;
    }
    return g;
}

// Uses the same condition for an open table as the occupancy gauge, limited to one hall.
int MainScreen::openTables(const QString &hallName) {
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ? AND subtotal <> 0 "
                               "AND waiter IS NOT NULL"),
                {hallName})
        .toInt();
}

// The board's rows carry no key: the first is the first stored (the row's physical position), and a
// dismissal removes one row with the shown values.
std::optional<BoardMessage> MainScreen::firstMessage() {
    // SQLite and PostgreSQL name the physical position differently. In PostgreSQL an updated row
    // gets a new ctid, so editing a message can change its place in this order.
    const QString rowId = m_db.isSqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid");
    const QList<QSqlRecord> rows =
        m_db.rows(QStringLiteral("SELECT kime, mesaj FROM mesaj ORDER BY %1 LIMIT 1").arg(rowId));
    if (rows.isEmpty())
        return std::nullopt;
    return BoardMessage{rows.first().value(0).toString(), rows.first().value(1).toString()};
}

void MainScreen::deleteMessage(const BoardMessage &message) {
    const QString rowId = m_db.isSqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid");
    // arg fills in every %1 at once. Of two identical messages the earlier one goes and the other
    // stays. When no row matches, the subquery yields NULL and nothing is deleted.
    m_db.exec(QStringLiteral("DELETE FROM mesaj WHERE %1 = (SELECT %1 FROM mesaj WHERE kime = ? AND mesaj = ? "
                             "ORDER BY %1 LIMIT 1)")
                  .arg(rowId),
              {message.kime, message.mesaj});
}

bool MainScreen::connectExternalLink() {
    // With no settings row both names stay empty and the attempt goes on; the outcome of open
    // decides.
    const QList<QSqlRecord> link = m_db.rows(QString::fromLatin1(Tdorek_data_frm::ibmal));
    const QString server = link.isEmpty() ? QString() : text(link.first(), "FK_IP_NUM").trimmed();
    const QString database = link.isEmpty() ? QString() : text(link.first(), "FK_DATABASE").trimmed();
    QString driver = Installation::setting(m_db, QStringLiteral("ibm_surucu")).trimmed();
    if (driver.isEmpty())
        driver = QStringLiteral("QODBC");

    const QString name = QString::fromLatin1(Tdorek_data_frm::IbmConnectionName);
    // An earlier connection is dropped so that changed settings take effect. The false keeps Qt
    // from opening it just to close it, and the temporary object is gone before removeDatabase,
    // which warns when a connection is still in use.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // Tested after the removal: without the driver the earlier connection is gone as well.
    if (!QSqlDatabase::isDriverAvailable(driver))
        return false;
    QSqlDatabase ibm = QSqlDatabase::addDatabase(driver, name);
    // QODBC takes a whole connection string as its database name, whereas other drivers get host
    // and database separately.
    if (driver == QLatin1String("QODBC")) {
        // SQL Server through its ODBC driver; the login comes from the ODBC set-up, never from here.
        QString odbc = Installation::setting(m_db, QStringLiteral("ibm_odbc_surucu")).trimmed();
        if (odbc.isEmpty())
            odbc = QStringLiteral("ODBC Driver 18 for SQL Server");
        // The three values are filled in by one arg call, so a "%1" inside a name is not replaced
        // again.
        ibm.setDatabaseName(
            QStringLiteral("DRIVER={%1};SERVER={%2};DATABASE={%3};Trusted_Connection=yes").arg(odbc, server, database));
    } else {
        ibm.setHostName(server);
        ibm.setDatabaseName(database);
    }
    // A failed open returns false but leaves the connection registered under its name; the next
    // call removes it first.
    return ibm.open();
}

// Clears the panel fields and garson. masahar and adi_ed keep their values until a header is
// loaded.
void resetPanelContext(Context &c) {
    c.panel = {};
    c.garson.clear();
}

// Copies a header into the context. For a header that does not exist only masahar changes and the
// panel fields stay as they were, so old values have to be cleared with resetPanelContext
// beforehand.
void loadPanelContext(Context &c, const TableHeader &h) {
    c.masahar = h;
    if (!h.exists)
        return;
    // An amount stored as empty text raises a DbError instead of passing for 0.
    auto amount = [](double value, bool empty) {
        if (empty)
            throw DbError(QString(), QStringLiteral("'' is not a valid floating point value"));
        return value;
    };
    c.garson = h.waiter;
    c.adi_ed = h.Adsno;
    c.panel.kuv_ed = h.pax;
    c.panel.cari_ed = h.HESADI;
    c.panel.saat = h.gelissaat;
    c.panel.indoran_ed = h.indpercent;
    c.panel.servis_ed = h.servpercent;
    // The amounts come last, so an error here leaves the fields above already set; with an empty
    // subtotal, ind_ed is new while toplam_ed and servis_yuz are not.
    c.panel.ind_ed = amount(h.indtotal, h.empty.indtotal);
    c.panel.toplam_ed = amount(h.subtotal, h.empty.subtotal);
    c.panel.servis_yuz = amount(h.servtotal, h.empty.servtotal);
}

} // namespace molvet
