#pragma once

#include "app/widgets/table_grid.h"
#include "backoffice/urunler/products.h"
#include "platform/window_base.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace molvet {

class Db;

// "Ürün - Grup Listesi": three panels of grids edited in place. "Ürünler": the sold products and the
// options of the current product; "Gruplar": the groups (with their picture) and the options common to
// the current group; "Grup Menu Ayarları": the menu components. A new option row takes its master's key.
class Turunler_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Turunler_frm(Db &db, QWidget *parent = nullptr);
    ~Turunler_frm() override;

    // Stores the picture file as the current group's picture at once; false when no group is current
    // or the file cannot be read (nothing is stored then).
    bool loadGroupPicture(const QString &file);

public Q_SLOTS:
    void resimClick();
    void resimSilClick();

protected:
    void buildContents() override;
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;

private:
    // A grid of a panel and its binding; the grid is made again whenever its rows' master changes, so a
    // detail's new rows always take the current master's key.
    struct Bound {
        QVBoxLayout *holder = nullptr;
        const char *name = "";
        DataGrid *grid = nullptr;
        std::unique_ptr<TableGrid> table;
    };
    void bind(Bound &b, std::shared_ptr<TableEditor> editor, const QList<TableGrid::Column> &columns, bool open = true);
    void bindProducts();
    void bindGroups();
    void bindMenu();
    void showProductOptions();
    void showGroupOptions();
    void showPicture();
    void closeGrids();
    QVariant currentGroup() const;

    Db &m_db;
    ProductCatalogue m_catalogue;
    QTabWidget *NavBar1 = nullptr;
    Bound urn, ozellik, stogr, grpoz, zorunlu;
    QPushButton *btnResim = nullptr;
    QPushButton *btnResimSil = nullptr;
    QPushButton *btnKapat = nullptr;
    QLabel *resim = nullptr;
};

} // namespace molvet
