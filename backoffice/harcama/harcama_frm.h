#pragma once

#include "platform/window_base.h"

class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace molvet {

class DataGrid;
class Db;
class TouchKeyboard;
struct Context;

// "Harcama Giriş": the logged-in cashier books an expense of their own cash box against an expense place
// (page "Masraf Giriş") and sees, filters, sums and deletes today's expenses of that box (page "Masraflar
// Listesi").
class Tharcama_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tharcama_frm(Db &db, Context &context, QWidget *parent = nullptr);

public Q_SLOTS:
    void btnBirClick();
    void btn2Click();
    void btn4Click();
    void dddClick();
    void tutClick();

protected:
    void buildContents() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ListViewSelectItem(QListWidgetItem *item);
    void reopenList();
    void deleteLine(int row);
    QLineEdit *target() const;

    Db &m_db;
    Context &m_context;
    QTabWidget *pager = nullptr;
    QListWidget *ListView = nullptr;
    QLineEdit *ddd = nullptr;
    QLineEdit *msr = nullptr;
    QLineEdit *tut = nullptr;
    QLineEdit *edt1 = nullptr;
    QDateEdit *tarih = nullptr;
    QPushButton *btnNokta = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn4 = nullptr;
    TouchKeyboard *TouchKeyboard1 = nullptr;
    DataGrid *grid = nullptr;
};

} // namespace molvet
