/*
 * Holds the marker, the note and the extra price per unit of an order line in a plain dialog, for
 * the caller to set and read.
 */
#include "oz_ekle_frm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace molvet {

Toz_ekle_frm::Toz_ekle_frm(Db &db, Context &context, QWidget *parent) : QDialog(parent), m_db(db), m_context(context) {
    setObjectName(QStringLiteral("oz_ekle_frm"));
    setWindowTitle(QStringLiteral("Ürün Özellikleri"));
    // The note lives in this editor and not in a field. Creating it in the constructor lets note()
    // and clearNote() use it without a null test.
    mmo1 = new QPlainTextEdit(this);
}
QString Toz_ekle_frm::pnldeger() const { return m_pnldeger; }
void Toz_ekle_frm::setPnldeger(const QString &marker) { m_pnldeger = marker; }
QString Toz_ekle_frm::note() const { return mmo1->toPlainText(); }
void Toz_ekle_frm::clearNote() { mmo1->clear(); }
double Toz_ekle_frm::edttop() const { return m_edttop; }
// Stores the price and changes nothing else.
void Toz_ekle_frm::setEdttop(double value) { m_edttop = value; }
void Toz_ekle_frm::salonlisteSelectItem() {}
void Toz_ekle_frm::AdvGlowButton1Click() {}
void Toz_ekle_frm::AdvGlowButton2Click() {}
void Toz_ekle_frm::AdvGlowButton3Click() {}
void Toz_ekle_frm::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
void Toz_ekle_frm::FormShow() {}

} // namespace molvet
