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
    product.kodu = card->data(Qt::UserRole).toString();
    if (product.kodu.isEmpty())
        return;
    product.ADI = card->data(Qt::UserRole + 1).toString();
    product.SFIYAT = card->data(Qt::UserRole + 2).toDouble();
    product.grup = card->data(Qt::UserRole + 3).toString();
    product.MALIYET = card->data(Qt::UserRole + 4).toDouble();
    // A card goes only onto a table opened by a waiter.
    if (!OrderEntry(*m_db, m_context).quickCard(m_context.currentTable(), product)) {
        showMessage(this, QuickCardNoTable);
        return;
    }
    reopenTable();
    servis_auto();
    btnGonderClick();
}

} // namespace molvet
