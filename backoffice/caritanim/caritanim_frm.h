#pragma once

#include "platform/window_base.h"

#include <QVariant>

#include <memory>

class QCheckBox;
class QChartView;
class QComboBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace molvet {

class DataGrid;
class Db;
class TableGrid;
struct Context;

// "Cari Kartlar": the customer cards edited in place (the card's data, its bank accounts, its credit and
// discount settings on the page "Pos Sistemi", a chart of the balances by group), the balances
// recomputed from the movements, the monthly charges posted, and the cards printed.
class Tcaritanim_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tcaritanim_frm(Db &db, QWidget *parent = nullptr);
    ~Tcaritanim_frm() override;

    // The grids, for the tests and the print-out: the cards, the bank accounts of the current card, the
    // credit settings.
    DataGrid *cardsGrid() const { return m_cards.grid; }
    DataGrid *bankGrid() const { return m_bank.grid; }
    DataGrid *posGrid() const { return m_pos.grid; }
    // The account number of the current card (empty when none).
    QString currentAccount() const;

public Q_SLOTS:
    void btn_exitClick();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;

private:
    // One page's grid and its binding; made again whenever what it is bound to changes.
    struct Level {
        QVBoxLayout *layout = nullptr;
        DataGrid *grid = nullptr;
        std::unique_ptr<TableGrid> binding;
    };
    void buildCards();
    void buildPos();
    void buildBank();
    void deleteCard(int row);
    void drawChart();
    // The card's row changed: its bank accounts follow.
    void cardChanged();
    void reloadAll();

    Db &m_db;
    QTabWidget *seviye = nullptr;
    QCheckBox *aktifler = nullptr;
    QPushButton *btn_exit = nullptr, *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr;
    QComboBox *diyagram = nullptr;
    QComboBox *seri = nullptr;
    QChartView *grafik = nullptr;
    Level m_cards;
    Level m_bank;
    Level m_pos;
    QString m_bankAccount;
};

} // namespace molvet
