#pragma once

#include "payment/kapaliadisyon/closed_bills.h"
#include "platform/window_base.h"

#include <QList>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace molvet {

class DataGrid;
class Db;
class Tindt_frm;
class TouchKeyboard;
struct Context;

// "Kapalı Adisyonlar": the bill-journal rows of a day ("Genel", without "KREDI" rows) with the stock
// movements of the selected bill ("Detay"); the reprint of the selected row on the current hall's bill
// printer ("Adisyon Yaz"), the change of a row's payment type in its islem cell, and, for an "Admin" code
// only (Tag 11), the cancellation of a whole bill ("Adisyon İptal"). The code dialog sets Tag to the role
// mark (11 "Admin", 12 "Kasiyer") and the user of the code before each opening; another Tag shows an empty
// list. The cancellation's number is typed on the numeric pad; a touch on a filter box of the list
// opens the on-screen keyboard for it.
class Tkapaliadisyon_frm : public MolvetWindow {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    static constexpr int AdminMark = 11;
    static constexpr int CashierMark = 12;

    Tkapaliadisyon_frm(Db &db, Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The user of the code that opened the window: the audit rows' username.
    void setOperatorName(const QString &name) { m_operator = name; }

    // The list's fields, in column order (the captions are the grid's).
    static const QStringList &fields();
    // The rows shown in "Genel", in order.
    const QList<ClosedBillRow> &rows() const { return m_rows; }
    // Where the print-outs keep their spool file (the current directory when empty).
    void setSpoolDir(const QString &dir) { m_spoolDir = dir; }
    // The numeric pad the cancellation's number is typed on (the task dialog's entry without one).
    void setNumericPad(Tindt_frm *pad) { m_pad = pad; }

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void SpeedButton1Click();
    void tarPropertiesCloseUp();

protected:
    void buildContents() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void reload();
    void showDetail();
    // The selected row of "Genel", nothing when the list is empty.
    const ClosedBillRow *selected() const;
    void islemEdited(int row, int column, const QVariant &value);
    ClosedBillOperator by() const;
    // The cancellation's number as typed; empty or "0" when the entry was left.
    QString askNumber();

    Db &m_db;
    Context &m_context;
    ClosedBills m_bills;
    int m_tag = 0;
    QString m_operator;
    QString m_spoolDir;
    Tindt_frm *m_pad = nullptr;
    QLineEdit *m_keyboardTarget = nullptr;
    QList<ClosedBillRow> m_rows;
    QStringList m_types;

    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLabel *lbl1 = nullptr;
    QDateEdit *tar = nullptr;
    QTabWidget *cxGrid3 = nullptr;
    DataGrid *cxGridDBTableView2 = nullptr;
    DataGrid *cxGrid3DBTableView1 = nullptr;
    TouchKeyboard *klavye = nullptr;
};

} // namespace molvet
