#pragma once

#include "backoffice/adisyondokum/bill_history.h"
#include "platform/window_base.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTimeEdit;

namespace molvet {

class Db;

namespace report {
class Report;
}

// "Cari Adisyon Detayları": for an account chosen from the list and a period, its closed bills with
// their lines ("Adisyon") or its statement ("Extre"), printed through the main window's report.
class Tadisyondokum_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tadisyondokum_frm(Db &db, report::Report &dorek, QWidget *parent = nullptr);

public Q_SLOTS:
    void btn1Click();
    void btn2Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    // The period of the fields (an end time "00:00:00" read, and shown, as "23:59:00"); false when the
    // period was refused (said so).
    bool period(QDateTime &start, QDateTime &end);

    Db &m_db;
    report::Report &dorek;
    QList<bill_history::Account> m_accounts;
    QDateEdit *sbastar = nullptr;
    QDateEdit *sbittar = nullptr;
    QTimeEdit *sbassaat = nullptr;
    QTimeEdit *sbitsaat = nullptr;
    QComboBox *cari = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *kapat = nullptr;
};

} // namespace molvet
