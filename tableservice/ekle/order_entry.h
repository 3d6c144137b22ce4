#pragma once

// Order entry: the products a waiter puts on the current table, and what each add writes (the order
// line, the print-queue row, the header totals, the audit row, the kitchen-display row, the held course
// item and the daily stock), each add in one transaction. Also the quick codes and weighed barcodes,
// the scale reading, the waste booking and the main window's quick-sale cards. No widgets: the order
// entry window and the main window ask and show.

#include "app/data/table_header.h"
#include "app/data/table_ref.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// The unit price carrier of the chosen product: no price could be read (the add refuses with
// "Ürünün Satış Fiyatı Sıfır"), or the price of the hall's level (-1: the price is asked).
struct PriceCarrier {
    bool readable = false;
    double value = 0;
    bool asksPrice() const { return readable && value == -1; }
};
// The price of level 1..4 (SFIYAT, sfiyat2, sfiyat3, sfiyat4) of a price row; a level outside 1..4 reads
// no price.
PriceCarrier priceForLevel(const QSqlRecord &priceRow, int level);

// The unit price before the portion: an asked price or the carrier, plus the options' extra price per
// unit. A carrier below -1 is a negative price taken as it is; any other carrier gives 0.
double unitPrice(const PriceCarrier &carrier, double extraPrice, std::optional<double> askedPrice);

// The portion of the next line.
enum class Portion { T, D, OneAndHalf, A };

// One row of the extras offered for the chosen product: the product's own options first, then the
// group's. kodu is the extra's own product code (empty for group extras); miktar is always "1".
struct ExtraRow {
    QString detay;
    double fyt = 0;
    bool secc = false;
    QString kodu;
    QString miktar = QStringLiteral("1");
};

// The longest note an order line keeps (its ozellik); the note typed in the options window and the
// ticked extras appended to it must fit together.
inline constexpr int LineNoteWidth = 200;

// The ticked extras applied to the note and the extra price: " - detay - miktar" per extra and
// fyt x miktar added to the extra price. fits tells whether the note with the extras fits the line's
// note; when it does not, the add is refused rather than charging extras the kitchen never sees.
struct ExtrasApplied {
    QString note;
    double extraPrice = 0;
    bool fits() const { return note.size() <= LineNoteWidth; }
};
ExtrasApplied applyExtras(const QList<ExtraRow> &extras, const QString &note, double extraPrice);

// What the window captures when it opens and every add of the visit uses.
struct OpeningValues {
    QString waiter;    // the header's waiter, or the waiter taking the order when that is empty
    QString waipwd;    // the header's waipwd, or the waiter taking the order when that is empty
    QString gelissaat; // the header's arrival time, or now when it has none
};
OpeningValues captureOpening(const TableHeader &header, const QString &currentWaiter, const QString &now);

// The daily stock rule (bgnsat holds the portions still allowed today plus one; below 1: no limit).
struct StockCheck {
    bool refused = false;            // "Ürün Kalmadı"
    std::optional<double> remaining; // bgnsat after the add, written with the line
};
StockCheck dailyStock(double bgnsat, double quantity);

// The product row a waiter chose (Q_ITEMS, URUN = 1, by group and name).
struct ProductRow {
    QString KODU;
    bool secenek = false; // the options window opens on the add
    double BGNSAT = 0;    // the daily stock (see dailyStock)
};

// What "Ekle" starts from: the chosen group and product, the quantity entered (or weighed) and the
// product's price carrier; whether the waiter went on past the question on a quantity above 10.
struct AddInput {
    QString grup;
    QString urun;
    double quantity = 0;
    PriceCarrier carrier;
    bool moreThanTenConfirmed = false;
};

// A product as a touch or an entry chooses it: its price carrier by the hall's price level and its row,
// read together.
struct ProductChoice {
    PriceCarrier carrier;
    std::optional<ProductRow> row;
};

// A row of the table's print queue as order entry lists it.
struct QueuedLine {
    qlonglong QT_ID = 0;
    QString ReceteAdi;
    QString ozellik;
    double adet = 0;
    double total = 0;
};

// An add refused before anything is asked beyond the quantity.
enum class AddRefusal {
    None,
    NoProduct,  // no product chosen
    NoPrice,    // no price could be read
    OutOfStock, // the daily stock is used up as the product row was read; add() decides again under its lock
};

// The price of the line once the questions are answered: the unit price before the portion, whether the
// line is on the house, and whether the options' extra price went into it (then it is used up).
struct LinePrice {
    double price = 0;
    bool onTheHouse = false;
    bool extraUsed = false;
};

// What an add asks and refuses, in order: a quantity above 10 is asked about first, and the plan holds
// nothing else until the waiter goes on (then it is planned again with the answer; stopping ends the
// add); then a refusal is told; otherwise the options window is shown for a product with options, the
// ticked extras are applied, the price is asked when the product's price is asked, and add() is called.
struct AddPlan {
    bool askMoreThanTen = false; // AnswerGoOn / AnswerStop
    AddRefusal refusal = AddRefusal::None;
    double quantity = 1;     // the add's quantity: the entered one, 1 when that is not above 0
    bool dailyStock = false; // the terminal keeps the daily stock and the product was found
    bool showOptions = false;
    PriceCarrier carrier;

    // Whether the price is asked, once the options window has been answered: "Ikram Işle" there
    // (complimentary) puts an item whose price is asked on the house instead.
    bool asksPrice(bool complimentary) const { return carrier.asksPrice() && !complimentary; }
    // The price from the options' extra price and the price asked. On the house: an item whose price is
    // asked put on the house, or a fixed price that the extras bring to 0.
    LinePrice price(double extraPrice, bool complimentary, std::optional<double> askedPrice) const;
};
// The plan from the input and, unless the question or a refusal comes first, the product row (empty when
// there is none) and the terminal's daily-stock switch (kritik).
AddPlan planAdd(const AddInput &input, const std::optional<ProductRow> &product, bool terminalKeepsStock);

// The layout of weighed-item barcodes (Q_Terazi_par, first row; zeros when there is none).
struct BarcodeLayout {
    int Baslama = 0;
    int stokkodu = 0;
    int kilo = 0;
    int gram = 0;
    double barkodsayisi = 0;
    bool ikidbarcode = false;
    // Weighed barcodes are read only with a layout row whose barcode length is above 0; without one a
    // code is looked up on Enter only.
    bool weighed() const { return barkodsayisi > 0; }
};
// A weighed-item barcode split by the layout: the product number and the weight in kilograms computed
// from the kilogram and gram digits (01 and 250 give 1.25). Empty when the digits are not a number.
struct WeighedBarcode {
    QString productNumber;
    std::optional<double> quantity;
};
WeighedBarcode splitWeighedBarcode(const QString &code, const BarcodeLayout &layout);

// The weight a scale sent: the five characters from the third, read as a number in kilograms. Empty
// when they are not a number or the weight is not above 0.
std::optional<double> scaleWeight(const QByteArray &reading);

// The inputs of an add once every question has been answered.
struct LineRequest {
    QString grup; // the chosen group
    QString urun; // the chosen product name
    double quantity = 1;
    double price = 0;        // unit price before the portion
    bool onTheHouse = false; // the options window brought the price to 0 ("Ikram Işle")
    QString note;            // the line's note (ozellik)
    QList<ExtraRow> extras;  // the ticked extras
    Portion portion = Portion::T;
    QString waiter; // the line's waiter
    OpeningValues opening;
    bool dailyStock = false; // the terminal keeps the daily stock (kritik): the add counts it
    bool mars = false;       // held for the course call
};

enum class AddResult {
    Added,
    Abandoned,  // price 0 without a fixed menu or an item on the house: nothing written
    NoCredit,   // prepaid hall without enough credit: nothing written ("KREDI YETERSIZ")
    OutOfStock, // the daily stock is used up: nothing written ("Ürün Kalmadı")
};

// What order entry takes beyond the table each operation names: the bill number its add's audit row
// names, and the terminal's daily-stock switch as the caller read the terminal's row. plan() and add()
// read it; the other operations need none.
struct OrderRequest {
    double bill = 0;                 // the table's bill number
    bool terminalKeepsStock = false; // the terminal's daily stock (kritik)
};

// Every operation on a table's lines takes the table.
class OrderEntry {
public:
    explicit OrderEntry(Db &db, OrderRequest request = {}) : m_db(db), m_request(request) {}

    // The hall's product groups (GRUP, articel_id) and a group's products on sale (KODU, ADI, SFIYAT,
    // terazi), ordered as the tiles show them.
    QList<QSqlRecord> groups(const QString &hall);
    QList<QSqlRecord> products(const QString &grup);
    // The price carrier of a product by the hall's price level; not readable when the product or its
    // price at that level is missing. A database error is thrown on.
    PriceCarrier priceCarrier(const QString &hall, const QString &grup, const QString &urun);
    // The product row (URUN = 1, group, name); empty when there is none.
    std::optional<ProductRow> product(const QString &grup, const QString &urun);
    // priceCarrier and the product row of the same product (the first of its group and name) in one read;
    // an empty name chooses no product and reads nothing.
    ProductChoice choice(const QString &hall, const QString &grup, const QString &urun);
    // The product's own extras, then the group's; only the group's when productCode is empty.
    QList<ExtraRow> extras(const QString &grup, const QString &productCode);
    QList<ExtraRow> groupExtras(const QString &grup);
    // The table's queued lines (Q_master_delete), in order of entry.
    QList<QSqlRecord> queued(const TableRef &table);
    // The queued lines as the order window lists them, in order of entry; only those after the row
    // `after` (QT_ID) when it is given.
    QList<QueuedLine> queuedLines(const TableRef &table, qlonglong after = 0);

    // What an add of this input asks and refuses (planAdd), with the request's daily-stock switch; the
    // product row is read only when neither the question nor a refusal comes before it.
    AddPlan plan(const AddInput &input);
    // The same with the product row already read for the input's group and product (ProductChoice).
    AddPlan plan(const AddInput &input, const std::optional<ProductRow> &row);

    // Writes one line of the table with everything that belongs to it, in one transaction. The credit
    // of a prepaid hall, the first line's fixed price and the daily stock are decided inside it, on
    // the rows as the other terminals left them.
    AddResult add(const TableRef &table, const LineRequest &request);

    // Removes an unsent line by its queue row (QT_ID): the amount leaves the header, the order line
    // loses the quantity (and is deleted with its queue row and its zero-priced extras when none is
    // left), and the daily stock gets the quantity back.
    void removeQueued(const TableRef &table, double qtId);

    // "Kaydet": the table's queue rows are deleted and its lines marked as sent, without printing.
    void saveWithoutPrinting(const TableRef &table);

    // The quick-sale row (Q_FAST_SALE) of a quick number; empty when there is none.
    QSqlRecord fastSale(double satno);
    BarcodeLayout barcodeLayout();
    // The quick add of a quick-sale row: queue row, order line and header totals; no note, stock,
    // price question, cover charge or audit row. The line goes to the department the table's hall
    // sends the product's group to.
    void quickAdd(const TableRef &table, const QSqlRecord &fastSaleRow, double quantity, const OpeningValues &opening);

    // The waste booking of a product of the hall: the waste row and a stock movement per recipe line.
    // Nothing of the table is touched. Returns false when the product cannot be found.
    bool waste(const QString &hall, const QString &grup, const QString &urun, double quantity,
               const QString &authorisedBy);

    // A quick-sale card of the main window: one portion of the product on the table. Only an opened
    // table (its header has a waiter) takes a card; returns false and writes nothing otherwise.
    struct Card {
        QString kodu, ADI, grup;
        double SFIYAT = 0;
        double MALIYET = 0;
    };
    bool quickCard(const TableRef &table, const Card &card);

private:
    struct GroupInfo {
        QString department;
        int articelId = 0;
        QString category;
        QString fatura;
    };
    GroupInfo groupInfo(const QString &hall, const QString &grup);
    // Locks the table's header row until the transaction ends: the first lock of every operation
    // that writes the table's lines (then the product's row, then the lines).
    void lockHeader(const TableRef &table);

    Db &m_db;
    OrderRequest m_request;
};

} // namespace molvet
