#pragma once

#include "app/widgets/table_grid.h"
#include "platform/data_grid.h"
#include "platform/window_base.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace molvet {

class AlertWindow;
class Db;
class HallSheet;
class TableEditor;
namespace ayarlar {
class FreeTables;
}

// "Ayarlar": the settings and lookup tables in twelve pages (tabs on the left): the halls with the table
// generator, the menu groups and the products' order, the department printers, the free tables, the
// payment types, the departments, the favourite products, the expense places, the fiscal register with
// its departments and payment codes, the timed items, the scale barcode layout, and the products
// excluded from discount with the first-line price. Grids are edited in place and post a row when it is
// left; a posted row refreshes the pages and picking lists that show it.
class Tayarlar_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tayarlar_frm(Db &db, QWidget *parent = nullptr);
    ~Tayarlar_frm() override;

    // The grid of a dataset ("saln" has none: it is the hall sheet), for the tests and the layout.
    DataGrid *datasetGrid(const QString &dataset) const;

public Q_SLOTS:
    void AdvGlowButton9Click(); // "Masa Ekle"
    void AdvGlowButton1Click(); // "Çıkış"
    void BitBtn1Click();        // "Onayla"
    void cxButton1Click();      // "Ok"
    // Re-reads every page and picking list that a posted row can change.
    void yenile();

protected:
    void buildContents() override;
    void FormShow() override;
    void done(int result) override;

private:
    struct GridPage;
    QWidget *newPage(const char *name, const QString &caption);
    void addGrid(const QString &dataset, DataGrid *grid, std::shared_ptr<TableEditor> editor,
                 QList<TableGrid::Column> columns, bool insert, bool remove, QList<QPair<QString, QString>> picks = {},
                 QString keyCaption = {});
    // One page each, in the page control's order.
    void buildPosPage();
    void buildMenuPage();
    void buildPrinterPage();
    void buildFreeTablePage();
    void buildPaymentTypePage();
    void buildDepartmentPage();
    void buildFavouritePage();
    void buildExpensePlacePage();
    void buildRegisterPage();
    void buildTimedItemPage();
    void buildScalePage();
    void buildUndiscountedPage();
    DataGrid::PostResult postFreeTable(int row, const QVariantMap &changed, bool isNew);
    GridPage &page(const QString &dataset) const;
    // Shows a grid page's picking lists in its columns and reads its rows.
    void refreshPage(GridPage &p);
    void bindNamedKey(GridPage &p);
    // Re-reads datasets by name (grids, the hall sheet, the free tables and the picking lists).
    void reread(const QStringList &datasets);
    void afterPost(const QString &dataset);
    void readPickingLists();
    void readFreeTables();
    void freeTableDelete(int row);
    void pickTableColour();
    void readRegister();
    void readConstant();

    Db &m_db;
    QListWidget *PageControl1 = nullptr;
    QStackedWidget *Pages = nullptr;
    HallSheet *cxDBVerticalGrid1 = nullptr;
    QSpinBox *sayi_ed = nullptr;
    QPushButton *AdvGlowButton9 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QTabWidget *cxGrid7 = nullptr;
    QTabWidget *cxGrid8 = nullptr;
    DataGrid *ac1Grid = nullptr;
    QPushButton *RenkSec = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QPushButton *cxButton1 = nullptr;
    AlertWindow *AdvAlertWindow1 = nullptr;

    std::unique_ptr<ayarlar::FreeTables> m_freeTables;
    QHash<QString, std::shared_ptr<GridPage>> m_pages;
    // The picking lists by dataset name: salonbul, hname, depbul, dep, grp, urunlersz.
    QHash<QString, QStringList> m_lists;
};

} // namespace molvet
