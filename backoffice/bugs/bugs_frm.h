#pragma once

#include "platform/window_base.h"

#include <QDate>

#include <optional>

class QAction;
class QDateEdit;
class QMenu;

namespace molvet {

class DataGrid;
class Db;

// "Bug's": the audit log of one day (today when the window opens, then the day chosen in `ara`) or of
// every day ("Tümü" on the pop-up menu), read-only, with the filter row and the footer: Σ "F/Değiş/Adet"
// and the number of rows with a product name, an item transfer and a bill transfer. Escape closes it.
class Tbugs_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tbugs_frm(Db &db, QWidget *parent = nullptr);

    // The day shown, empty while every row is shown.
    std::optional<QDate> shownDay() const { return m_day; }

public Q_SLOTS:
    void araPropertiesCloseUp();
    void m1Click();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void reload(std::optional<QDate> day);

    Db &m_db;
    QDateEdit *tar = nullptr;
    QDateEdit *ara = nullptr;
    DataGrid *grid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Kaydet = nullptr;
    QAction *m1 = nullptr;
    std::optional<QDate> m_day;
};

} // namespace molvet
