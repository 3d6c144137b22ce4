#pragma once

#include "platform/data_grid.h"
#include "platform/window_base.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace molvet {

class Db;
class Tkasiyerdevir_frm;

// "Kasa Işlemleri Listesi": the cash book per cash box in eight tabs (the boxes; the chosen box's
// collections, payments and expenses of a day; totals per box, per day and per payment type; every row
// of the day), the expense grid, and the openers of the cash entries, the cash reports and the
// transfers between boxes. Escape closes it.
class Tkasaislem_frm : public MolvetWindow {
    Q_OBJECT
public:
    // The full cash-entry window (kasagiris1_frm), opened modally: its mode ("yeni", "Tahsilat", "Tediye")
    // and, to correct a row, the row's KAYIT_NO. The list refreshes when it returns.
    using CashEntryOpener = std::function<void(const QString &mode, std::optional<qint64> kayitNo)>;

    explicit Tkasaislem_frm(Db &db, QWidget *parent = nullptr);

    void setCashEntry(CashEntryOpener open) { m_cashEntry = std::move(open); }
    void setCashReports(QDialog *kasarapor) { m_cashReports = kasarapor; }
    void setTransferWindow(Tkasiyerdevir_frm *kasiyerdevir);

    // The box the lists of one box show (KASAADI of the current row of "Kasalar").
    QString currentBox() const { return m_box; }
    // The day shown, empty after "Tümü".
    std::optional<QDate> shownDay() const { return m_day; }
    // Re-reads the boxes and the collections and payments; does nothing while the list is closed.
    void refreshLists();

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn6Click();
    void btn7Click();
    void tah_tarPropertiesCloseUp();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void chooseBox(int row);
    void readBoxLists();
    void openRow(DataGrid *grid, int row, const QString &mode, const QString &transferMode);
    DataGrid::PostResult expensePosted(int row, const QVariantMap &changed, bool isNew);
    void expenseDeleted(int row);
    void showExpenses();

    Db &m_db;
    CashEntryOpener m_cashEntry;
    QDialog *m_cashReports = nullptr;
    Tkasiyerdevir_frm *m_transfer = nullptr;
    QString m_box;
    std::optional<QDate> m_day;
    bool m_open = false;

    QTabWidget *cxGrid3 = nullptr;
    DataGrid *oku = nullptr;
    DataGrid *detay = nullptr;
    DataGrid *tediye = nullptr;
    DataGrid *masraf = nullptr;
    DataGrid *kgenel = nullptr;
    DataGrid *gunluk = nullptr;
    DataGrid *KDET = nullptr;
    DataGrid *gunbaz = nullptr;
    QDateEdit *tah_tar = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn3 = nullptr;
    QPushButton *btn6 = nullptr;
    QPushButton *btn7 = nullptr;
};

} // namespace molvet
