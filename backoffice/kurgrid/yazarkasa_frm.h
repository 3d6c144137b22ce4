#pragma once

#include "platform/window_base.h"

#include <memory>

class QHideEvent;
class QPushButton;

namespace molvet {

class DataGrid;
class Db;
class TableGrid;

// "Kur Girisi": every exchange-rate row of kur by day, added, changed and deleted by hand; the bills
// and the currency exchange read these rows as they read the rates tool's.
class Tyazarkasa_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tyazarkasa_frm(Db &db, QWidget *parent = nullptr);
    ~Tyazarkasa_frm() override;

protected:
    void buildContents() override;
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;

private:
    Db &m_db;
    DataGrid *cxGrid1 = nullptr;
    QPushButton *btnKapat = nullptr;
    std::unique_ptr<TableGrid> m_table;
};

} // namespace molvet
