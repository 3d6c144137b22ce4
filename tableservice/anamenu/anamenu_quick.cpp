// The main window's quick-sale cards.
#include "anamenu_frm.h"

#include "tableservice/ekle/order_entry.h"

#include <QListWidget>

namespace molvet {

void Tanamenu_frm::DBAdvCardList1Click() {
    if (!m_db || m_context.masano.isEmpty() || !DBAdvCardList1)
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
    OrderEntry(*m_db, m_context).quickCard(m_context.currentTable(), product);
    reopenTable();
    servis_auto();
    btnGonderClick();
}

} // namespace molvet
