// The main window's quick-sale cards.
#include "anamenu_frm.h"

#include "platform/messages.h"
#include "tableservice/ekle/order_entry.h"

#include <QListWidget>

namespace molvet {

namespace {
// A card without an opened table, said as the other stage buttons say it.
const QString QuickCardNoTable = QStringLiteral("Masa Seçiniz");
} // namespace

void Tanamenu_frm::DBAdvCardList1Click() {
    if (!m_db || !DBAdvCardList1)
        return;
    const QListWidgetItem *card = DBAdvCardList1->currentItem();
    if (!card)
        return;
    OrderEntry::Card product;
    product.kodu = card->data(CardCodeRole).toString();
    if (product.kodu.isEmpty())
        return;
    product.ADI = card->data(CardNameRole).toString();
    product.SFIYAT = card->data(CardPriceRole).toDouble();
    product.grup = card->data(CardGroupRole).toString();
    product.MALIYET = card->data(CardCostRole).toDouble();
    // A card goes only onto a table opened by a waiter.
    if (!OrderEntry(*m_db).quickCard(m_context.currentTable(), product)) {
        showMessage(this, QuickCardNoTable);
        return;
    }
    reopenTable();
    servis_auto();
    btnGonderClick();
}

} // namespace molvet
