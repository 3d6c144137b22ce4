#pragma once

#include "platform/window_base.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace molvet {

class DataGrid;
class Db;
class TableGrid;

// "Sayım": picking a department makes its count sheet from the stock left (a department that has one
// is refused), the counted quantities are typed into "BirimSayım" row by row, and "Sayım Iptal"
// deletes the department's sheet.
class Tsayim_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tsayim_frm(Db &db, QWidget *parent = nullptr);
    ~Tsayim_frm() override;

public Q_SLOTS:
    void dpPropertiesCloseUp();
    void Button1Click();
    void Button2Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    // Shows the sheet of a department.
    void showSheet(const QString &department);

    Db &m_db;
    QVBoxLayout *m_layout = nullptr;
    QLabel *lblDepartment = nullptr;
    QComboBox *dp = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    DataGrid *MSQuery1 = nullptr;
    std::unique_ptr<TableGrid> m_sheet;
};

} // namespace molvet
