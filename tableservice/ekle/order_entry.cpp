/*
 * Order lines are priced and checked first, then written for one table together with their
 * print-queue rows and the header's sums. The free functions turn values into a price, a plan or a
 * weight without touching the database; the OrderEntry methods fetch what they need and carry the
 * result out. An add runs in two stages: choice and plan answer from an unlocked read so that the
 * window can ask or refuse early, and add decides again inside a transaction once the header is
 * locked. A queue row and its lines share one link number in sil, which is how removeQueued later
 * finds what belongs together. The methods that change a table's lines lock its header first, and
 * product rows or the link counter come after it.
 */
#include "order_entry.h"

#include "app/db/write_group.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "platform/clock.h"
#include "tableservice/common/totals.h"

#include <cmath>

namespace molvet {

namespace {

using record::firstRow;
using record::number;
using record::text;

// Zero is judged on the cents value, not on the raw double. The free-price test in add and the
// emptied-line test in removeQueued both rely on it, so a tiny arithmetic residue does not decide
// either of them.
bool isZero(double value) {
    return cents(value) == 0;
}

} // namespace

// Picks the price column for a hall's level: level 1 reads SFIYAT, level 3 reads sfiyat3. The
// carrier stays unreadable when there is no row, no such level, or a null or non-numeric value.
// That is not the same as a readable price of 0: planAdd refuses only the unreadable one with
// NoPrice.
PriceCarrier priceForLevel(const QSqlRecord &priceRow, int level) {
    static const char *columns[] = {"SFIYAT", "sfiyat2", "sfiyat3", "sfiyat4"};
    PriceCarrier carrier;
    // The range test has to come before columns[level - 1], which would otherwise index outside
    // the four names.
    if (priceRow.isEmpty() || level < 1 || level > 4)
        return carrier;
    const QVariant value = priceRow.value(QString::fromLatin1(columns[level - 1]));
    bool ok = false;
    const double price = value.toDouble(&ok);
    if (value.isNull() || !ok)
        return carrier;
    carrier.readable = true;
    carrier.value = price;
    return carrier;
}

// Turns the stored price into the price of one piece, where the stored value may also be a signal.
// A carrier of 40 with extras of 5 gives 45; one that asks its price gives the asked 12 plus 5, or
// 0 while no price has been given. Below -1 the stored value is returned as it is, so -3 with
// extras of 5 stays -3.
double unitPrice(const PriceCarrier &carrier, double extraPrice, std::optional<double> askedPrice) {
    if (!carrier.readable)
        return 0;
    if (carrier.asksPrice())
        return askedPrice ? *askedPrice + extraPrice : 0;
    if (carrier.value > 0)
        return carrier.value + extraPrice;
    if (carrier.value < -1)
        return carrier.value;
    return 0;
}

// Folds the chosen extras into the line's note and extra price, starting from what the caller
// already has. An extra with detay "X", miktar "2" and fyt 3 appends " - X - 2" and adds 6. A
// miktar that cannot be parsed counts as 1 in the price, while its text still goes into the note
// unchanged.
ExtrasApplied applyExtras(const QList<ExtraRow> &extras, const QString &note, double extraPrice) {
    ExtrasApplied applied{note, extraPrice};
    for (const ExtraRow &e : extras) {
        if (!e.secc)
            continue;
        applied.note += QStringLiteral(" - ") + e.detay + QStringLiteral(" - ") + e.miktar;
        applied.extraPrice += e.fyt * parseEntry(e.miktar).value_or(1);
    }
    return applied;
}

// Keeps what the header already holds and fills only the gaps, so a later add does not replace the
// waiter or the arrival time of a table that is already open. The add then writes these values
// back to the header.
OpeningValues captureOpening(const TableHeader &header, const QString &currentWaiter, const QString &now) {
    OpeningValues v;
    v.waiter = header.waiter;
    if (v.waiter.isEmpty())
        v.waiter = currentWaiter;
    v.waipwd = header.waipwd;
    if (v.waipwd.isEmpty())
        v.waipwd = currentWaiter;
    const QString arrival = header.gelissaat.trimmed();
    // An arrival of "0" or "00:00:00" counts as not set, just like an empty one, and takes the
    // current time.
    v.gelissaat =
        (arrival.isEmpty() || arrival == QLatin1String("0") || arrival == QLatin1String("00:00:00")) ? now : arrival;
    return v;
}

// Works out whether the daily counter allows a sale. Below 1 the product is not counted: neither
// refused nor remaining is set. With a counter of 10, a quantity of 9 leaves 1 and a quantity of
// 10 is refused; at 1 everything is refused. For whole quantities the counter therefore stops at 1
// and does not fall into the range that means uncounted.
StockCheck dailyStock(double bgnsat, double quantity) {
    StockCheck check;
    if (bgnsat < 1)
        return check;
    if (bgnsat == 1 || quantity >= bgnsat) {
        check.refused = true;
        return check;
    }
    check.remaining = bgnsat - quantity;
    return check;
}

// Decides an add without reading or writing anything. The order of the tests is the order in which
// the user meets them: the question about a large quantity, then a missing product, a missing
// price, and the daily stock. Both plan methods also call it with no product and no stock keeping,
// to get the answers that need no product row.
AddPlan planAdd(const AddInput &input, const std::optional<ProductRow> &product, bool terminalKeepsStock) {
    AddPlan plan;
    // Exactly 10 passes without a question. When the question is asked, the plan goes back with
    // neither quantity nor carrier filled in, so the caller has to plan again with
    // moreThanTenConfirmed set.
    if (input.quantity > 10 && !input.moreThanTenConfirmed) {
        plan.askMoreThanTen = true;
        return plan;
    }
    // A quantity of zero or less stands for one piece.
    plan.quantity = input.quantity > 0 ? input.quantity : 1;
    plan.carrier = input.carrier;
    if (input.urun.isEmpty()) {
        plan.refusal = AddRefusal::NoProduct;
        return plan;
    }
    if (!input.carrier.readable) {
        plan.refusal = AddRefusal::NoPrice;
        return plan;
    }
    // Stock is checked only if the terminal keeps it and the product row is known. The flag
    // remains in the plan for the caller; add takes the same decision as dailyStock in its
    // LineRequest and repeats the check under lock.
    plan.dailyStock = terminalKeepsStock && product;
    if (plan.dailyStock && dailyStock(product->BGNSAT, plan.quantity).refused) {
        plan.refusal = AddRefusal::OutOfStock;
        return plan;
    }
    plan.showOptions = product && product->secenek;
    return plan;
}

// Prices the planned line once extras and an asked price are known. The onTheHouse flag matters
// later: add abandons a line priced 0 unless this flag is set or the product is a fixed menu.
LinePrice AddPlan::price(double extraPrice, bool complimentary, std::optional<double> askedPrice) const {
    // Complimentary acts only on a product that asks its price: the asked price becomes 0 and the
    // extras are still charged, so extras of 5 give a price of 5. On a product with a stored price
    // the flag changes nothing here.
    const bool onTheHouseAsked = complimentary && carrier.asksPrice();
    LinePrice line;
    line.price = unitPrice(carrier, extraPrice, onTheHouseAsked ? std::optional<double>(0) : askedPrice);
    // The second case is a negative extra that cancels the price: a carrier of 30 with an extra
    // price of -30 gives 0 and counts as on the house.
    line.onTheHouse = onTheHouseAsked || (carrier.value > 0 && extraPrice != 0 && cents(line.price) == 0);
    // True for the kinds of carrier to which unitPrice can add the extra price; for the others the
    // extra has no effect. Keep this test in step with the branches there.
    line.extraUsed = carrier.asksPrice() || carrier.value > 0;
    return line;
}

// Cuts product number, kilograms and grams out of the code as three adjacent fields. With Baslama
// 3, stokkodu 5, kilo 2 and gram 3, the code 270012301450 gives product 00123, kilograms 01 and
// grams 450, hence a quantity of 1.45. The quantity is assigned only if both weight fields are
// readable.
WeighedBarcode splitWeighedBarcode(const QString &code, const BarcodeLayout &layout) {
    WeighedBarcode b;
    // Baslama counts from 1, while mid counts from 0. A Baslama of 0 or less is taken as 1, so the
    // start cannot become negative.
    const int start = std::max(layout.Baslama, 1) - 1;
    b.productNumber = code.mid(start, layout.stokkodu);
    const QString kilograms = code.mid(start + layout.stokkodu, layout.kilo);
    const QString grams = code.mid(start + layout.stokkodu + layout.kilo, layout.gram);
    // An empty field counts as a valid 0, so a layout without kilogram or gram digits still yields
    // a weight.
    bool kgOk = kilograms.isEmpty(), gOk = grams.isEmpty();
    const double kg = kilograms.isEmpty() ? 0 : kilograms.toUInt(&kgOk);
    const double g = grams.isEmpty() ? 0 : grams.toUInt(&gOk);
    // Digits only: a sign or blank inside the weight is not a weight.
    const auto digits = [](const QString &s) {
        for (QChar c : s)
            if (!c.isDigit())
                return false;
        return true;
    };
    // The divisor follows the gram digits actually found: two digits are hundredths, three are
    // thousandths. A code cut short inside the gram field is therefore scaled by what is left of
    // it.
    if (kgOk && gOk && digits(kilograms) && digits(grams))
        b.quantity = kg + g / std::pow(10.0, grams.size());
    return b;
}

// The weight is expected in the five characters after the first two: "AB   12CD" gives 12. Text
// that is not a number, and a weight of zero or less, give no value, so the caller can tell an
// unusable reading from a weight.
std::optional<double> scaleWeight(const QByteArray &reading) {
    const QString weight = QString::fromLatin1(reading.mid(2, 5)).trimmed();
    const std::optional<double> value = parseEntry(weight);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

QList<QSqlRecord> OrderEntry::groups(const QString &hall) {
    return m_db.rows(QStringLiteral("SELECT GRUP, articel_id FROM Q_Admin_Second WHERE hall_name = ? "
                                    "ORDER BY articel_id, D_ID"),
                     {hall});
}

// A null satis_dur counts as 0, so a product where the column was left empty is still listed.
QList<QSqlRecord> OrderEntry::products(const QString &grup) {
    return m_db.rows(QStringLiteral("SELECT KODU, ADI, SFIYAT, terazi FROM Q_ITEMS WHERE GRUP = ? "
                                    "AND COALESCE(satis_dur, 0) = 0 ORDER BY SIRA, ADI"),
                     {grup});
}

PriceCarrier OrderEntry::priceCarrier(const QString &hall, const QString &grup, const QString &urun) {
    // The product's prices with the hall's price level, in one read; a missing product reads no price.
    // A failing database is not a missing price: its error goes on to the caller.
    const QSqlRecord row = firstRow(m_db.rows(
        QStringLiteral("SELECT i.SFIYAT, i.sfiyat2, i.sfiyat3, i.sfiyat4, a.fiyattipi FROM (SELECT 1 AS one) d "
                       "LEFT JOIN Q_ITEMS i ON i.URUN_ID = "
                       "(SELECT MIN(URUN_ID) FROM Q_ITEMS WHERE URUN = 1 AND GRUP = ? AND ADI = ?) "
                       "LEFT JOIN Q_Admin a ON a.hall_id = (SELECT MIN(hall_id) FROM Q_Admin WHERE hall_name = ?)"),
        {grup, urun, hall}));
    // The one-row subquery with left joins returns a row even if the product or the hall is
    // missing, so the missing part shows up as null columns. A fractional level is turned into 0,
    // which priceForLevel rejects: 2.0 reads sfiyat2, while 2.5 reads no price instead of being
    // cut down to level 2.
    const double level = number(row, "fiyattipi");
    return priceForLevel(row, level == std::floor(level) ? int(level) : 0);
}

// Reads the price and the product row together when a product is picked, so that its row can go
// straight into the plan overload that takes one, without a second query. An empty urun returns
// before the database is asked.
ProductChoice OrderEntry::choice(const QString &hall, const QString &grup, const QString &urun) {
    ProductChoice chosen;
    if (urun.isEmpty())
        return chosen;
    const QSqlRecord row = firstRow(m_db.rows(
        QStringLiteral("SELECT i.URUN_ID, i.KODU, i.secenek, i.BGNSAT, i.SFIYAT, i.sfiyat2, i.sfiyat3, i.sfiyat4, "
                       "a.fiyattipi FROM (SELECT 1 AS one) d "
                       "LEFT JOIN Q_ITEMS i ON i.URUN_ID = "
                       "(SELECT MIN(URUN_ID) FROM Q_ITEMS WHERE URUN = 1 AND GRUP = ? AND ADI = ?) "
                       "LEFT JOIN Q_Admin a ON a.hall_id = (SELECT MIN(hall_id) FROM Q_Admin WHERE hall_name = ?)"),
        {grup, urun, hall}));
    const double level = number(row, "fiyattipi");
    chosen.carrier = priceForLevel(row, level == std::floor(level) ? int(level) : 0);
    // The query gives a row even for an unknown product, so only a non-null URUN_ID shows that the
    // product was found.
    if (!row.value(QStringLiteral("URUN_ID")).isNull())
        chosen.row = ProductRow{text(row, "KODU"), record::flag(row, "secenek"), number(row, "BGNSAT")};
    return chosen;
}

// Fetches the product columns a plan depends on. No match gives nullopt, which planAdd treats as a
// product without stock counting and without options.
std::optional<ProductRow> OrderEntry::product(const QString &grup, const QString &urun) {
    const QList<QSqlRecord> rows =
        m_db.rows(QStringLiteral("SELECT KODU, secenek, BGNSAT FROM Q_ITEMS WHERE URUN = 1 AND GRUP = ? AND ADI = ?"),
                  {grup, urun});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    return ProductRow{text(r, "KODU"), record::flag(r, "secenek"), number(r, "BGNSAT")};
}

// Tries the plan without the product first: if the answer is already a question or a refusal, the
// product is not read at all.
AddPlan OrderEntry::plan(const AddInput &input) {
    const AddPlan early = planAdd(input, std::nullopt, false);
    if (early.askMoreThanTen || early.refusal != AddRefusal::None)
        return early;
    return plan(input, product(input.grup, input.urun));
}

// For callers that already hold the product row, for instance from choice. A stock answer given
// here is provisional, because the row was read without a lock and another terminal may sell in
// between; add has the final word.
AddPlan OrderEntry::plan(const AddInput &input, const std::optional<ProductRow> &row) {
    const AddPlan early = planAdd(input, std::nullopt, false);
    if (early.askMoreThanTen || early.refusal != AddRefusal::None)
        return early;
    return planAdd(input, row, row && m_request.terminalKeepsStock);
}

// These extras have no code, so their kodu is left unset. That decides their fate in add: an extra
// with an empty kodu gets no line of its own and shows only through the note and the price that
// applyExtras builds.
QList<ExtraRow> OrderEntry::groupExtras(const QString &grup) {
    QList<ExtraRow> list;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT OZELLIK, FIYAT FROM Q_ITEMS_ORTAK WHERE ADI = ? ORDER BY O_ID"), {grup})) {
        ExtraRow e;
        e.detay = text(r, "OZELLIK");
        e.fyt = number(r, "FIYAT");
        list << e;
    }
    return list;
}

// Without a product code only the group's extras can apply.
QList<ExtraRow> OrderEntry::extras(const QString &grup, const QString &productCode) {
    if (productCode.isEmpty())
        return groupExtras(grup);
    // The product's extras by their text, then the group's in their order, in one read.
    QList<ExtraRow> list;
    // The result takes its column names from the first SELECT, so the group's OZELLIK also arrives
    // as DETAY. The constants keep the two orders apart: part puts the product's extras first, k
    // sorts them by text, and o sorts the group's, whose k is the same for all of them.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT 0 AS part, DETAY, FIYAT, KODU, DETAY AS k, 0 AS o "
                                                        "FROM Q_ITEMS_DETAYX WHERE receno = ? UNION ALL "
                                                        "SELECT 1, OZELLIK, FIYAT, '', '', O_ID FROM Q_ITEMS_ORTAK "
                                                        "WHERE ADI = ? ORDER BY part, k, o"),
                                         {productCode, grup})) {
        ExtraRow e;
        e.detay = text(r, "DETAY");
        e.fyt = number(r, "FIYAT");
        e.kodu = text(r, "KODU");
        list << e;
    }
    return list;
}

QList<QSqlRecord> OrderEntry::queued(const TableRef &table) {
    return m_db.rows(QStringLiteral("SELECT * FROM Q_master_delete WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                     {table.hall, table.table});
}

// Returns only the rows with a QT_ID above after, in ascending order, so a caller can pass the
// last number it has seen and get just the new lines.
QList<QueuedLine> OrderEntry::queuedLines(const TableRef &table, qlonglong after) {
    QList<QueuedLine> lines;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT QT_ID, ReceteAdi, ozellik, adet, total FROM Q_master_delete "
                                  "WHERE hall_name = ? AND masa = ? AND QT_ID > ? ORDER BY QT_ID"),
                   {table.hall, table.table, after}))
        lines << QueuedLine{r.value(QStringLiteral("QT_ID")).toLongLong(), text(r, "ReceteAdi"), text(r, "ozellik"),
                            number(r, "adet"), number(r, "total")};
    return lines;
}

// The qualified name is needed: inside the class, a plain lockHeader would find this method
// instead of the free function. Call it inside a transaction, before reading anything that a
// decision rests on.
void OrderEntry::lockHeader(const TableRef &at) {
    molvet::lockHeader(m_db, at);
}

// The lookup yields one row even if the hall does not list the group or the group is unknown; the
// missing parts come back empty, and articelId as 0. A caller cannot tell from the result that a
// row was missing.
OrderEntry::GroupInfo OrderEntry::groupInfo(const QString &hall, const QString &grup) {
    GroupInfo info;
    const QSqlRecord row = firstRow(m_db.rows(
        QStringLiteral("SELECT s.DEPARTMENT, s.articel_id, g.CATEGORY, g.fatura FROM (SELECT 1 AS one) d "
                       "LEFT JOIN Q_Admin_Second s ON s.D_ID = "
                       "(SELECT MIN(D_ID) FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ?) "
                       "LEFT JOIN Q_Grups g ON g.GRUP_ID = (SELECT MIN(GRUP_ID) FROM Q_Grups WHERE GRUP = ?)"),
        {hall, grup, grup}));
    info.department = text(row, "DEPARTMENT");
    info.articelId = row.value(QStringLiteral("articel_id")).toInt();
    info.category = text(row, "CATEGORY");
    info.fatura = text(row, "fatura");
    return info;
}

namespace {

// Everything an add decides on, read in one statement once the header is locked: the product (first
// by URUN_ID), the department the hall sends its group to and its tile order (first by D_ID), the
// group's category and bill group (first by GRUP_ID), the hall's switches (first by hall_id), the
// header's figures (one row per table), the constants' fixed price, the table's lines (their number and
// sum) and the discount of the header's customer (first by CARIHESAP_ID): what the amount due is
// computed from comes with the rest, so that the add writes the header once.
struct AddFacts {
    // Needed because the facts arrive as one row even when the product does not exist.
    bool productFound = false;
    QString KODU, ADI;
    double MALIYET = 0;
    bool fixmenu = false;
    // Read without locking the product row. Where the dialect can lock rows, add reads the counter
    // again and does not use this one.
    double BGNSAT = 0;
    QString department;
    int articelId = 0;
    QString category, fatura;
    HallSettings hall;
    // Only partly filled: the customer, the sums and the percentages. The waiter and arrival
    // fields are not read here; add takes them from the request's opening values.
    TableHeader figures;
    // Empty if the constants table has no row or the value is null, which add treats as no fixed
    // price.
    std::optional<double> constant;
    bool hasLines = false;
    double lineSum = 0;
    // Stays 0 unless the hall gives automatic customer discounts and the header names a customer.
    double customerDiscount = 0;
};

// The counting subquery comes first because an aggregate without grouping returns one row even for
// a table without lines; everything else is left-joined to it, so a missing product, hall or
// header removes nothing. The ten values are bound by position and must follow the question marks
// in the text: the line count, then product, department, group, hall and header.
AddFacts readAddFacts(Db &db, const TableRef &at, const QString &grup, const QString &urun) {
    const QSqlRecord r = firstRow(db.rows(
        QStringLiteral(
            "SELECT i.URUN_ID, i.KODU, i.ADI, i.MALIYET, i.fixmenu, i.BGNSAT, s.DEPARTMENT, s.articel_id, "
            "g.CATEGORY, g.fatura, a.aqua, a.azyuzde, a.servisac, a.serviskota, a.add_service_percent, "
            "a.auto_cust_ind, a.urunind, h.HESADI, h.subtotal, h.kuv_tut, h.servpercent, h.indpercent, "
            "h.manindyuz, h.manser, l.lineCount, l.lineSum, "
            "(SELECT CONSTANT FROM Q_CONSTANT LIMIT 1) AS CONSTANT, "
            "(SELECT c.auto_ind FROM Q_Customer c WHERE c.HESADI = h.HESADI ORDER BY c.CARIHESAP_ID LIMIT 1) "
            "AS auto_ind "
            "FROM (SELECT COUNT(*) AS lineCount, SUM(total) AS lineSum FROM Q_master_detay "
            "WHERE hall_name = ? AND Masa = ?) l "
            "LEFT JOIN Q_ITEMS i ON i.URUN_ID = (SELECT MIN(URUN_ID) FROM Q_ITEMS WHERE URUN = 1 AND GRUP = ? AND ADI "
            "= ?) "
            "LEFT JOIN Q_Admin_Second s ON s.D_ID = "
            "(SELECT MIN(D_ID) FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ?) "
            "LEFT JOIN Q_Grups g ON g.GRUP_ID = (SELECT MIN(GRUP_ID) FROM Q_Grups WHERE GRUP = ?) "
            "LEFT JOIN Q_Admin a ON a.hall_id = (SELECT MIN(hall_id) FROM Q_Admin WHERE hall_name = ?) "
            "LEFT JOIN Q_master_table h ON h.hall_name = ? AND h.Masa = ?"),
        {at.hall, at.table, grup, urun, at.hall, grup, grup, at.hall, at.hall, at.table}));
    AddFacts f;
    f.productFound = !r.value(QStringLiteral("URUN_ID")).isNull();
    f.KODU = text(r, "KODU");
    f.ADI = text(r, "ADI");
    f.MALIYET = number(r, "MALIYET");
    f.fixmenu = number(r, "fixmenu") != 0;
    f.BGNSAT = number(r, "BGNSAT");
    f.department = text(r, "DEPARTMENT");
    f.articelId = r.value(QStringLiteral("articel_id")).toInt();
    f.category = text(r, "CATEGORY");
    f.fatura = text(r, "fatura");
    f.hall.aqua = record::flag(r, "aqua");
    f.hall.azyuzde = number(r, "azyuzde");
    f.hall.servisac = record::flag(r, "servisac");
    f.hall.serviskota = number(r, "serviskota");
    f.hall.add_service_percent = number(r, "add_service_percent");
    f.hall.auto_cust_ind = record::flag(r, "auto_cust_ind");
    f.hall.urunind = record::flag(r, "urunind");
    f.figures.HESADI = text(r, "HESADI");
    f.figures.subtotal = number(r, "subtotal");
    f.figures.kuv_tut = number(r, "kuv_tut");
    f.figures.servpercent = number(r, "servpercent");
    f.figures.indpercent = number(r, "indpercent");
    f.figures.manindyuz = number(r, "manindyuz");
    f.figures.manser = number(r, "manser");
    const QVariant constant = r.value(QStringLiteral("CONSTANT"));
    if (constant.isValid() && !constant.isNull())
        f.constant = constant.toDouble();
    f.hasLines = number(r, "lineCount") > 0;
    f.lineSum = number(r, "lineSum");
    if (f.hall.auto_cust_ind && !f.figures.HESADI.isEmpty())
        f.customerDiscount = number(r, "auto_ind");
    return f;
}

} // namespace

// Writes one order line with its queue row, log row and header update. The refusals all come
// before the first write, so when the lambda returns early the transaction ends with nothing
// changed and only result tells the caller why.
AddResult OrderEntry::add(const TableRef &at, const LineRequest &r) {
    AddResult result = AddResult::Added;
    m_db.transaction([&] {
        // Every decision below reads what the other terminals have committed: the table's header row
        // stays locked until the add ends, then the product's row (the order of the locks is the same in
        // every operation on a table's lines).
        lockHeader(at);
        const AddFacts facts = readAddFacts(m_db, at, r.grup, r.urun);

        // A price of 0 is only added for a fixed menu or an item on the house.
        if (isZero(r.price) && !facts.fixmenu && !r.onTheHouse) {
            result = AddResult::Abandoned;
            return;
        }
        const QString code = facts.KODU;

        // Becomes true only if the counter is in use. A product with a BGNSAT of 0 passes the
        // check, and its counter must not be reduced.
        bool countStock = false;
        if (r.dailyStock && facts.productFound) {
            // The product's row is locked (after the header) where the dialect locks rows; otherwise the
            // value read with the rest stands, the transaction holding the only write lock.
            const QString lock = m_db.dialect().lockRows();
            // The header lock covers one table only, and a terminal serving another table can sell
            // the same product at the same moment. The counter therefore has to be read again with
            // the row lock, or two adds could both pass on the same remaining stock.
            const double bgnsat =
                lock.isEmpty()
                    ? facts.BGNSAT
                    : number(firstRow(
                                 m_db.rows(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = ?") + lock, {code})),
                             "BGNSAT");
            const StockCheck stock = dailyStock(bgnsat, r.quantity);
            if (stock.refused) {
                result = AddResult::OutOfStock;
                return;
            }
            countStock = stock.remaining.has_value();
        }

        GroupInfo group;
        group.department = facts.department;
        group.articelId = facts.articelId;
        group.category = facts.category;
        group.fatura = facts.fatura;

        // The steps on the price depend on their order: portion first, then the fixed menu, then
        // the constant for a first line, each able to override the one before. From a price of 80,
        // D gives 160, OneAndHalf gives 120, and A with an azyuzde of 60 gives 48. The suffix on
        // the name goes into the queue, the log and the line alike.
        double price = r.price;
        QString name = facts.ADI;
        switch (r.portion) {
        case Portion::D:
            price *= 2;
            name += QStringLiteral(" D");
            break;
        case Portion::OneAndHalf:
            price *= 1.5;
            name += QStringLiteral(" 1.5");
            break;
        case Portion::A:
            price *= facts.hall.azyuzde / 100.0;
            name += QStringLiteral(" A");
            break;
        case Portion::T:
            break;
        }
        if (facts.fixmenu)
            price = 0;

        // The first line of a table may take the fixed price of the constants row.
        if (!facts.hasLines && facts.constant) {
            // A positive constant replaces the price whatever the portion or the fixed menu made
            // of it, so with a constant of 25 a first line on D costs 25 per piece. A constant of
            // -1 makes the first line free. Other values, 0 among them, leave the price alone.
            const double c = *facts.constant;
            if (c > 0)
                price = c;
            else if (c == -1)
                price = 0;
        }

        // Computed only now that the price is final. The same unit price is stored as bfiyat, from
        // which removeQueued later works out the amount to take back.
        const double lineTotal = price * r.quantity;
        const double lineCost = facts.MALIYET * r.quantity;

        // A prepaid hall keeps the table's balance as a negative credit.
        if (facts.hall.aqua) {
            // With a balance of -20, a line of 15 leaves -5 and passes, while a line of 25 would
            // leave 5 and is refused. The margin of 0.005 lets a line use up the credit exactly
            // despite rounding in the doubles.
            if (lineTotal + facts.figures.subtotal > 0.005) {
                result = AddResult::NoCredit;
                return;
            }
        }

        // Nothing refuses the add any more: its line link is asked for (on PostgreSQL the counters'
        // connection takes it while the rows are made ready).
        PendingNumber pendingLink = m_db.lineLinkLater();
        // Taken once, so that the log row and the lines of this add carry the same time.
        const QString now = Clock::timeText();
        const QString &hallName = at.hall;
        const QString &table = at.table;

        // The add's rows do not depend on one another: they go together (on PostgreSQL in one statement).
        WriteGroup writes;
        // The counter is lowered relative to the stored value, by the quantity just checked.
        if (countStock)
            writes.add(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = BGNSAT - ? WHERE KODU = ?"), {r.quantity, code});

        // Without the per-product discount (which needs the halves of the lines as they are now) and
        // outside a prepaid hall (whose amount due is a balance kept as it is), the header takes its new
        // line sum and the amount due that follows from it, computed from the figures read under its
        // lock, in one write: the amount due commits with the line, so a close on another terminal never
        // takes the line's own amount alone. The line sum is what the lines hold after this add (extras
        // are written at no price). Otherwise it moves relative to what it holds; the cover charge enters
        // with the line added to an empty subtotal (the right-hand sides all see the row before the
        // update), and the totals are worked out again from the lines once they are written.
        const bool headerAtOnce = !facts.hall.aqua && !facts.hall.urunind;
        if (headerAtOnce) {
            // Works on a copy with the new line sum in both fields: lines of 120 and a new line of
            // 30 hand 150 to computeTotals. In the update below, total receives this line sum and
            // subtotal the amount due that was computed from it.
            TableHeader figures = facts.figures;
            figures.total = figures.subtotal = facts.lineSum + lineTotal;
            const TotalsResult due =
                computeTotals(figures, facts.hall, facts.customerDiscount, {}, TotalsKind::CurrentTable);
            writes.add(
                QStringLiteral("UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, total = ?, servpercent = ?, "
                               "subtotal = ?, indtotal = ?, waiter = ?, waipwd = ?, gelissaat = ?, today = ? "
                               "WHERE Masa = ? AND hall_name = ?"),
                {figures.total, due.servpercent, due.subtotal, due.indtotal, r.opening.waiter, r.opening.waipwd,
                 r.opening.gelissaat, Clock::today(), table, hallName});
        } else {
            // With a subtotal of 0, a kuv_tut of 5 and a line of 30, both sums rise by 35; a
            // following line of 20 adds just 20, since the subtotal is no longer 0.
            writes.add(QStringLiteral("UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, "
                                      "subtotal = subtotal + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END, "
                                      "total = total + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END, "
                                      "waiter = ?, waipwd = ?, gelissaat = ?, today = ? "
                                      "WHERE Masa = ? AND hall_name = ?"),
                       {lineTotal, lineTotal, r.opening.waiter, r.opening.waipwd, r.opening.gelissaat, Clock::today(),
                        table, hallName});
        }

        writes.add(
            QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                           "masa, total, adisyon, item_trans, bill_trans, deta) "
                           "VALUES (?, ?, ?, ?, 'Ekle', ?, ?, ?, ?, ?, ?, '', '', 'Ekle')"),
            {Clock::today(), now, r.waiter, r.waiter, name, r.quantity, hallName, table, lineTotal, m_request.bill});

        // The number has to be in hand before the queue row and the lines are built, because all
        // of them store it as sil.
        const double link = pendingLink.get();
        writes.add(
            QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, ReceteAdi, "
                           "adet, category, department, articel_id, total) "
                           "VALUES (?, 'gonder', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {link, r.note, hallName, table, code, name, r.quantity, group.category, group.department, group.articelId,
             lineTotal});

        // The chosen extras (at no price) and the line, in that order, in one insert.
        RowBatch lines(QStringLiteral("Q_master_detay"),
                       {QStringLiteral("sil"), QStringLiteral("hall_name"), QStringLiteral("Masa"),
                        QStringLiteral("ozellik"), QStringLiteral("ReceteKodu"), QStringLiteral("ReceteAdi"),
                        QStringLiteral("categori"), QStringLiteral("department"), QStringLiteral("mal"),
                        QStringLiteral("bfiyat"), QStringLiteral("adet"), QStringLiteral("total"),
                        QStringLiteral("yaz"), QStringLiteral("sip_time"), QStringLiteral("fatura"),
                        QStringLiteral("waiter")});
        // Extras without a code are already part of the note and get no line.
        for (const ExtraRow &e : r.extras) {
            if (!e.secc || e.kodu.isEmpty())
                continue;
            // The zeros for bfiyat, total and yaz are more than a missing price: removeQueued
            // recognises the extras of a link by exactly these three values. An extra written with
            // a price would stay behind when its line is removed.
            lines.add({link, hallName, table, r.note, e.kodu, r.note, group.category, group.department, 0, 0,
                       parseEntry(e.miktar).value_or(1), 0, 0, now, group.fatura, r.waiter});
        }
        // Code and name must equal those of the queue row, since removeQueued looks for the main
        // line by link, code and name together.
        lines.add({link, hallName, table, r.note, code, name, group.category, group.department, lineCost, price,
                   r.quantity, lineTotal, 0, now, group.fatura, r.waiter});
        writes.add(m_db, lines);

        // A department whose name begins with SCREEN, in capitals, gets a display row in addition
        // to the queue row.
        if (group.department.startsWith(QLatin1String("SCREEN"), Qt::CaseSensitive))
            writes.add(
                QStringLiteral("INSERT INTO Q_Pda_screen (ReceteAdi, hall_name, masa, department, adet, ozellik, "
                               "PRNT_PATH, garson) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {name, hallName, table, group.department, r.quantity, r.note, group.department, r.waiter});

        if (r.mars)
            writes.add(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, ?, ?)"),
                       {hallName, table, name, r.quantity});
        writes.write(m_db);

        // Only a hall with the per-product discount gets here, and it must come after the write:
        // the recomputation works from the lines, the new one included. A prepaid hall is left out
        // because its subtotal is a balance.
        if (!headerAtOnce && !facts.hall.aqua)
            Totals(m_db).recompute(hallName, table, TotalsKind::CurrentTable);
    });
    return result;
}

// Takes a queued line back: stock, header sums, line and queue row together. If the queue row is
// gone, belongs to another table or has no matching main line, nothing is changed and the caller
// is not told.
void OrderEntry::removeQueued(const TableRef &at, double qtId) {
    m_db.transaction([&] {
        // The locks in the add's order: the header, then the product, then the lines.
        lockHeader(at);
        // The queue row with the priced main line of its link, not a zero-priced extra that shares its
        // number (the first such line by QD_ID).
        const QSqlRecord row = firstRow(m_db.rows(
            QStringLiteral("SELECT q.sil, q.adet AS removed, q.ReceteKodu, d.QD_ID, d.bfiyat, d.adet AS lineAdet "
                           "FROM Q_master_delete q LEFT JOIN Q_master_detay d ON d.QD_ID = "
                           "(SELECT MIN(QD_ID) FROM Q_master_detay WHERE sil = q.sil AND hall_name = q.hall_name "
                           "AND Masa = q.masa AND ReceteKodu = q.ReceteKodu AND ReceteAdi = q.ReceteAdi) "
                           "WHERE q.QT_ID = ? AND q.hall_name = ? AND q.masa = ?"),
            {qtId, at.hall, at.table}));
        if (row.isEmpty() || row.value(QStringLiteral("QD_ID")).isNull())
            return;
        const double link = number(row, "sil");
        const double removed = number(row, "removed");
        const QString code = text(row, "ReceteKodu");
        // The amount comes from the stored unit price and the queued quantity, not from the line's
        // total, because the queue row may cover only part of the line.
        const double amount = number(row, "bfiyat") * removed;
        const double left = number(row, "lineAdet") - removed;
        const double qdId = number(row, "QD_ID");

        // A counter of 0 means the product is not counted; raising it would switch counting on by
        // accident.
        m_db.exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = BGNSAT + ? WHERE KODU = ? AND BGNSAT <> 0"),
                  {removed, code});
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET total = total - ?, subtotal = subtotal - ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {amount, amount, at.hall, at.table});
        // If nothing is left, the line goes together with every queue row of its link; otherwise
        // it is only reduced.
        if (isZero(left)) {
            m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE sil = ? AND hall_name = ? AND masa = ?"),
                      {link, at.hall, at.table});
            m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE QD_ID = ?"), {qdId});
            // The extras written with the line go with it.
            m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE sil = ? AND hall_name = ? AND Masa = ? "
                                     "AND bfiyat = 0 AND total = 0 AND yaz = 0"),
                      {link, at.hall, at.table});
        } else {
            // The cost shrinks in proportion, using the quantity before the update: a line of 3 at
            // 20 with a mal of 24, reduced by 1, keeps a mal of 16, an adet of 2 and a total of
            // 40. The CASE avoids a division by zero.
            m_db.exec(QStringLiteral("UPDATE Q_master_detay SET "
                                     "mal = mal - CASE WHEN adet <> 0 THEN mal / adet * ? ELSE 0 END, "
                                     "adet = adet - ?, total = total - ? WHERE QD_ID = ?"),
                      {removed, removed, amount, qdId});
            m_db.exec(QStringLiteral("UPDATE Q_master_delete SET adet = ? WHERE QT_ID = ?"), {left, qtId});
        }
        // Comes last, so that the totals follow the lines as they now stand.
        Totals(m_db).followLines(at.hall, at.table);
    });
}

// Empties the table's queue and sets yaz on its lines in one transaction, so there is no moment at
// which a line is neither queued nor marked. Afterwards removeQueued has nothing to find for these
// lines, because it starts from a queue row.
void OrderEntry::saveWithoutPrinting(const TableRef &at) {
    m_db.transaction([&] {
        lockHeader(at);
        m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {at.hall, at.table});
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE hall_name = ? AND Masa = ?"),
                  {at.hall, at.table});
    });
}

QSqlRecord OrderEntry::fastSale(double satno) {
    return firstRow(m_db.rows(QStringLiteral("SELECT ADI, GRUP, CATEGORY, KODU, MALIYET, SFIYAT, SATNO, DEPARTMENT "
                                             "FROM Q_FAST_SALE WHERE SATNO = ?"),
                              {satno}));
}

// Uses the first row by T_ID. Without a row or with null columns the integers become 0:
// splitWeighedBarcode reads a Baslama of 0 as the first character and a length of 0 as an empty
// field.
BarcodeLayout OrderEntry::barcodeLayout() {
    const QSqlRecord row = firstRow(m_db.rows(QStringLiteral("SELECT * FROM Q_Terazi_par ORDER BY T_ID")));
    BarcodeLayout l;
    l.Baslama = row.value(QStringLiteral("Baslama")).toInt();
    l.stokkodu = row.value(QStringLiteral("stokkodu")).toInt();
    l.kilo = row.value(QStringLiteral("kilo")).toInt();
    l.gram = row.value(QStringLiteral("gram")).toInt();
    l.barkodsayisi = number(row, "barkodsayisi");
    l.ikidbarcode = number(row, "ikidbarcode") != 0;
    return l;
}

// Adds a fast-sale row at its own SFIYAT. The price steps, the stock counter and the credit check
// of add do not apply here, and gelissaat is not written even though it is part of the opening
// values.
void OrderEntry::quickAdd(const TableRef &at, const QSqlRecord &row, double quantity, const OpeningValues &opening) {
    const double lineTotal = number(row, "SFIYAT") * quantity;
    const double lineCost = number(row, "MALIYET") * quantity;
    m_db.transaction([&] {
        lockHeader(at); // before the line-link counter, as the add takes them
        // The department this hall sends the group to; the view's (another hall's) only where this
        // hall has no row for the group.
        const QVariant hallDepartment = m_db.scalar(
            QStringLiteral("SELECT DEPARTMENT FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ? ORDER BY D_ID"),
            {at.hall, text(row, "GRUP")});
        // Tests whether a row was found, not whether it has text, so an empty department set for
        // this hall still wins over the one in the view.
        const QString department = hallDepartment.isValid() ? hallDepartment.toString() : text(row, "DEPARTMENT");
        const double link = m_db.nextLineLink();
        const QString &hallName = at.hall;
        const QString &table = at.table;
        m_db.exec(
            QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, hall_name, masa, ReceteKodu, ReceteAdi, adet, "
                           "category, department) VALUES (?, 'gonder', ?, ?, ?, ?, ?, ?, ?)"),
            {link, hallName, table, text(row, "KODU"), text(row, "ADI"), quantity, text(row, "CATEGORY"), department});
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ReceteKodu, ReceteAdi, categori, "
                                 "department, mal, bfiyat, adet, total, yaz, sip_time) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {link, hallName, table, text(row, "KODU"), text(row, "ADI"), text(row, "CATEGORY"), department,
                   lineCost, number(row, "SFIYAT"), quantity, lineTotal, Clock::timeText()});
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, adisyaz = 0, "
                                 "subtotal = subtotal + ?, total = total + ? WHERE hall_name = ? AND Masa = ?"),
                  {opening.waiter, opening.waipwd, lineTotal, lineTotal, hallName, table});
        // The update above moves the sums by the line's amount; this then brings the totals in
        // line with the rows just inserted, inside the same transaction.
        Totals(m_db).followLines(hallName, table);
    });
}

// Books a product as waste: one row for the product itself and one movement for each component of
// its recipe. An unknown product returns false before anything is written. No table is involved,
// so no header is locked and the daily counter is not touched.
bool OrderEntry::waste(const QString &hall, const QString &grup, const QString &urun, double quantity,
                       const QString &authorisedBy) {
    const QSqlRecord item = firstRow(m_db.rows(QStringLiteral("SELECT KODU, ADI, GRUP, SFIYAT, MALIYET FROM Q_ITEMS "
                                                              "WHERE URUN = 1 AND GRUP = ? AND ADI = ?"),
                                               {grup, urun}));
    if (item.isEmpty())
        return false;
    m_db.transaction([&] {
        const QString department = groupInfo(hall, grup).department;
        const QDate today = Clock::today();
        const QString now = Clock::timeText();
        const QString code = text(item, "KODU");
        m_db.exec(QStringLiteral("INSERT INTO Q_Items_zayi (Saat, Islem, tarih, StokKodu, StokAdi, Grup, department, "
                                 "Olcu, Birim, BIRIMMIK, Adet, Fiyat, Tutar, urun, waiter, Maliyet) "
                                 "VALUES (?, 'Zayi', ?, ?, ?, ?, ?, '0', '0', 1, ?, ?, ?, 1, ?, ?)"),
                  {now, today, code, text(item, "ADI"), text(item, "GRUP"), department, quantity,
                   number(item, "SFIYAT"), number(item, "SFIYAT") * quantity, authorisedBy,
                   number(item, "MALIYET") * quantity});
        // The left join keeps a component that has no product row of its own; its group and
        // BIRIMAGR are then empty. A product without a recipe leaves just the Q_Items_zayi row.
        for (const QSqlRecord &r : m_db.rows(
                 QStringLiteral("SELECT d.StokKodu, d.StokAdi, d.AMBMIKTAR, d.Miktar, d.Fiyati, d.afiyat, d.Tutar, "
                                "i.GRUP AS igrup, i.BIRIMAGR FROM Q_ITEMS_DETAY d "
                                "LEFT JOIN Q_ITEMS i ON i.KODU = d.StokKodu WHERE d.ReceteKodu = ? "
                                "ORDER BY d.StokAdi, d.U_ID"),
                 {code})) {
            // The amount per piece times the wasted quantity gives the movement: a Miktar of 0.2
            // and a quantity of 3 book 0.6. Fiyati and afiyat are multiplied by the quantity
            // alone, not by Miktar.
            const double miktar = number(r, "Miktar");
            m_db.exec(
                QStringLiteral("INSERT INTO Q_Items_mov (tarih, Saat, Islem, StokKodu, StokAdi, Grup, department, "
                               "Olcu, Birim, BIRIMMIK, Adet, urun, Fiyat, Tutar, Zayi, Maliyet) "
                               "VALUES (?, ?, 'Zayi', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                {today, now, text(r, "StokKodu"), text(r, "StokAdi"), text(r, "igrup"), department,
                 text(r, "AMBMIKTAR"), text(r, "BIRIMAGR"), miktar, miktar * quantity, number(r, "Fiyati"),
                 number(r, "Fiyati") * quantity, miktar * quantity, number(r, "afiyat") * quantity});
        }
    });
    return true;
}

// Adds one piece of a card's product to a table that is already in use. A header without a waiter
// counts as not opened and gives false, since this method writes no opening values.
bool OrderEntry::quickCard(const TableRef &at, const Card &card) {
    if (at.table.isEmpty() || readHeader(m_db, at).waiter.isEmpty())
        return false;
    m_db.transaction([&] {
        lockHeader(at); // before the line-link counter, as the add takes them
        const GroupInfo group = groupInfo(at.hall, card.grup);
        const double link = m_db.nextLineLink();
        const QString &hallName = at.hall;
        const QString &table = at.table;
        m_db.exec(
            QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, "
                           "ReceteAdi, adet, category, department) VALUES (?, 'gonder', '', ?, ?, ?, ?, 1, ?, ?)"),
            {link, hallName, table, card.kodu, card.ADI, group.category, group.department});
        // Read again now that the header is locked, as the waiter may have changed since the check
        // at the top.
        const QString waiter = readHeader(m_db, at).waiter;
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                                 "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                                 "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1, ?, 0, ?, ?, ?)"),
                  {link, hallName, table, card.kodu, card.ADI, group.category, group.department, card.MALIYET,
                   card.SFIYAT, card.SFIYAT, Clock::timeText(), group.fatura, waiter});
        // The cover charge enters with the first amount, by the same rule as in add: a kuv_tut of
        // 5 and a card of 12 raise an empty subtotal by 17. The condition must stay the same in
        // both places, or a table's sum would depend on how its first line was entered.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, "
                                 "subtotal = subtotal + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END, "
                                 "total = total + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {card.SFIYAT, card.SFIYAT, hallName, table});
        Totals(m_db).followLines(hallName, table);
    });
    return true;
}

} // namespace molvet
