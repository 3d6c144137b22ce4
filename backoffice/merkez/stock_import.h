#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace molvet {

class Db;

// The stock cards of the external back-office database, imported into the products.
namespace merkez {

inline const QString ConnectFailedText = QStringLiteral("BAGLANTI HATASI");
inline const QString DoneText = QStringLiteral("Tamamlandı");

// A card as it becomes a product: every value already looked up for this card alone. A card without a
// price row has price 0, one without a VAT row VAT 0 and VAT number "0".
struct ImportedCard {
    QString KODU;   // CODE
    QString ADI;    // DESCRIPTION
    QString TANIMI; // ID as text
    QString BIRIM;  // UNIT_DIVISOR as text
    QString BARKOD; // the one barcode, or the second of several
    QString KALITE; // the VAT row's NUM as text
    double SFIYAT = 0;
    double KDV = 0;
    bool satis_dur = false; // the extension row says sale stopped (ACTIVE 0)
};

// Reads every stock card of the external database with its lookups, in the order of the cards' ID:
// the price row is the card's first by NUM, or, when the card has more than one barcode, the row whose
// NUM is the second barcode's CK_STOCK_PRICE_NO (barcodes taken in the order of their ID). All five
// tables are read before anything is written. Throws DbError when one cannot be read.
QList<ImportedCard> readCards(Db &external);

enum class Mode { None, Fresh, Update };

struct Imported {
    int written = 0;
    // Codes of the cards left out: longer than a product code takes (20), or given twice.
    QStringList skipped;
};

// Writes the cards in one transaction. Fresh: the product groups, group options, products and recipes
// are deleted first, then every card is inserted. Update: a card's product (by KODU) gets its name,
// description, price, VAT, VAT number, barcode, unit and sale mark, and the group, order, purchase price
// and the rest stay; a card without a product is inserted. None writes nothing.
Imported importCards(Db &db, const QList<ImportedCard> &cards, Mode mode);

// Connects the external link (ibmdata) through the main window's routine to the server of the first
// Q_IBM_ENT row: false when that row names no server (FK_IP_NUM empty) or the connection fails.
bool connectExternal(Db &db);

// The one row each of the file-exchange paths and the branches, made when the table has none, so that
// the settings window (which adds no rows) can edit them.
void ensureSettingRows(Db &db);

// The text shown at the end: DoneText, and the codes that were left out.
QString doneMessage(const Imported &result);

} // namespace merkez
} // namespace molvet
