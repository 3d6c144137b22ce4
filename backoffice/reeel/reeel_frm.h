#pragma once

#include "platform/window_base.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace molvet {

class Db;
struct Context;

namespace report {
class Report;
}
namespace reports {
struct PeriodFields;
}

// The cashier report of a period: the list report ("Listele"), the full report on screen ("Ekran") and
// the text print-out on the current hall's bill printer ("Yazıcı"). The code dialog sets Tag to the role
// mark before each opening: 11 ("Admin") shows all three, any other mark the list report only.
class Treeel_frm : public MolvetWindow {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    Treeel_frm(Db &db, Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    report::Report &report() const { return *dorek; }
    // Where the print-out's spool file goes (the current directory when empty).
    void setSpoolDir(const QString &dir) { m_spoolDir = dir; }

public Q_SLOTS:
    void btn1Click();
    void btn3Click();
    void btn4Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    reports::PeriodFields fields() const;

    Db &m_db;
    Context &m_context;
    int m_tag = 0;
    QString m_spoolDir;
    report::Report *dorek = nullptr;
    QLineEdit *sbastar = nullptr;
    QTimeEdit *sbassaat = nullptr;
    QLineEdit *sbittar = nullptr;
    QTimeEdit *sbitsaat = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn3 = nullptr;
    QPushButton *btn4 = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
};

} // namespace molvet
