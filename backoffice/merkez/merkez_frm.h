#pragma once

#include "platform/window_base.h"

#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class QTabWidget;

namespace molvet {

class DataGrid;
class Db;
class TableGrid;

// "Merkezi Sistem Parametreleri": the settings of the external back-office link, the file-exchange
// paths and the branches, edited in place, and "Çalıştır", which imports the external stock cards as a
// fresh set of products or as an update of the products.
class Tmerkez_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tmerkez_frm(Db &db, QWidget *parent = nullptr);
    ~Tmerkez_frm() override;

    // Chooses a folder, starting at current; an empty text when nothing was chosen. The default is the
    // platform's folder dialog.
    using FolderPicker = std::function<QString(QWidget *parent, const QString &current)>;
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }

public Q_SLOTS:
    void Button1Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    // The folder picker of a path column of MSQuery1: the chosen folder goes into the current row.
    void pickFolder(const QString &field);

    Db &m_db;
    FolderPicker m_pickFolder;
    QTabWidget *pager = nullptr;
    DataGrid *ibmal12 = nullptr;
    DataGrid *MSQuery1 = nullptr;
    DataGrid *mrk = nullptr;
    std::unique_ptr<TableGrid> m_link;
    std::unique_ptr<TableGrid> m_paths;
    std::unique_ptr<TableGrid> m_branches;
    QRadioButton *ial = nullptr;
    QRadioButton *ign = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *stokSec = nullptr;
    QPushButton *cariSec = nullptr;
    QPushButton *siparisSec = nullptr;
    QPushButton *satisSec = nullptr;
};

} // namespace molvet
