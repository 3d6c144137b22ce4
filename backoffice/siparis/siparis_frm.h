#pragma once

#include "backoffice/siparis/purchase_order.h"
#include "platform/window_base.h"

#include <QList>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace molvet {

class DataGrid;
class Db;

// "Sipariş Girişi": stock products chosen from their group's cards with a quantity each, collected in
// the pending list and stored as order lines with "Onayla"; the stock left of the clicked product per
// department beside it; page "Tüm Liste" shows every order line.
class Tsiparis_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tsiparis_frm(Db &db, QWidget *parent = nullptr);

    // The pending list (not stored until "Onayla").
    const QList<siparis::PendingLine> &pending() const { return m_pending; }

public Q_SLOTS:
    void btn1Click();
    void btn3Click();
    // A click on the card of the shown product at index.
    void DBAdvCardList2Click(int index);
    void gruplarClick(QListWidgetItem *item);
    // The letter bar: the first card whose name begins with letter comes into sight.
    void letterClick(const QString &letter);

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void showGroup(const QString &group);
    void showPending();
    void showOrderLines();

    Db &m_db;
    QList<siparis::StockProduct> m_products;
    QList<siparis::PendingLine> m_pending;

    QPushButton *btn1 = nullptr;
    QPushButton *btn3 = nullptr;
    QTabWidget *pager = nullptr;
    QListWidget *gruplar = nullptr;
    QScrollArea *cardArea = nullptr;
    QWidget *DBAdvCardList2 = nullptr;
    QList<QPushButton *> m_cards;
    DataGrid *sanal = nullptr;
    DataGrid *kalan = nullptr;
    DataGrid *detay = nullptr;
};

} // namespace molvet
