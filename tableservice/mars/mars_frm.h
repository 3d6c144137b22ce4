#pragma once

#include "app/context.h"
#include "platform/window_base.h"
#include "tableservice/common/kitchen.h"

#include <QList>
#include <QSqlRecord>

class QPushButton;
class QTableWidget;

namespace molvet {

class Db;

// "Marş": the items of the current table held for the course call; "Marş" prints the selected one on
// its department's printer and removes it from the held items.
class Tmars_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tmars_frm(Db &db, Context &context, QWidget *parent = nullptr);

    // Where the spool file of the course call goes (the current directory when empty).
    void setSpoolDir(const QString &dir) { m_spoolDir = dir; }
    // The last ticket handed to the printer (empty before the first).
    const KitchenTicket &lastTicket() const { return m_last; }

public Q_SLOTS:
    void btn1Click();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void FormClose();

    // The held items (oku): KDR_ID, "Ürün Adı", "Adet", hall_name, Masa; only "Ürün Adı" and "Adet" are shown.
    QTableWidget *DBAdvGrid1 = nullptr;
    QPushButton *btn1 = nullptr;

    Db &m_db;
    Context &m_context;
    QString m_spoolDir;
    QList<QSqlRecord> m_oku;
    KitchenTicket m_last;
};

} // namespace molvet
