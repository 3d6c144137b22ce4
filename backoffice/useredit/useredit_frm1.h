#pragma once

#include "platform/window_base.h"

#include <memory>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace molvet {

class DataGrid;
class Db;
class TableGrid;

// "Kullanıcı Tanımlama": adds users with their name, code and role (a cashier gets a cash box of the
// same name), deletes a user by name, and keeps the users' codes and right switches in the list "Liste"
// and a plain list of service staff. The management menu and the new-installation reset show it
// modally (exec()).
class Tuseredit_frm1 : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tuseredit_frm1(Db &db, QWidget *parent = nullptr);
    ~Tuseredit_frm1() override;

public Q_SLOTS:
    void btn2Click();
    void btndeleteClick();
    void btncancelClick();
    void dbgrd1DblClick();
    // A row of a list still in editing is posted first; a refused one keeps the window open.
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // "&Kaydet" on, "Kayıt &Sil" and "Çıkış" off, the three entries empty.
    void resetEntry();
    void clearEntry();
    // Reads the user list and makes it as wide as its columns.
    void loadUsers();
    void FormClose();

    Db &m_db;
    QLineEdit *username = nullptr;
    QLineEdit *pwd = nullptr;
    QComboBox *bolum = nullptr;
    QPushButton *btnpost = nullptr;
    QPushButton *btndel = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *btnKapat = nullptr;
    QTabWidget *pager = nullptr;
    DataGrid *dbgrd1 = nullptr;
    DataGrid *dbgrd2 = nullptr;
    std::unique_ptr<TableGrid> m_users;
    std::unique_ptr<TableGrid> m_staff;
};

} // namespace molvet
