#pragma once

#include "payment/close/closing_basis.h"
#include "platform/window_base.h"

#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace molvet {

class Db;
class MainWindowOps;

// The quick close: one card per payment type offered for it; a touched card closes the current table
// for the whole bill in that type (Closing::closeQuick). A close that stops (the register did not print) leaves the
// window open for another choice. "Kapat" leaves without a choice.
class Thizlihesap_frm : public MolvetWindow {
    Q_OBJECT
public:
    Thizlihesap_frm(Db &db, MainWindowOps &main, QWidget *parent = nullptr);

public Q_SLOTS:
    void DBAdvCardList1Click(QListWidgetItem *card);

protected:
    void buildContents() override;
    void FormShow() override;

private:
    Db &m_db;
    MainWindowOps &m_main;
    QListWidget *DBAdvCardList1 = nullptr;
    QPushButton *btnKapat = nullptr;
    ClosingBasis m_basis;
};

} // namespace molvet
