#pragma once

#include "platform/window_base.h"
#include "tableservice/clayar/terminal_settings.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace molvet {

class Db;

// "Client Setup": the terminals' settings rows, one at a time in a vertical grid, with a navigator to
// move between them. Rows are changed and deleted here, never added; the terminal key is not shown.
// A change is saved by "Post", by moving to another row and by closing the window.
class Tclayar_frm : public MolvetWindow {
    Q_OBJECT
public:
    // The navigator's information panel: the current row's position (from 1) and the number of rows.
    static inline const QString InfoPanelMask = QStringLiteral("[RecordIndex][RecordCount]");

    explicit Tclayar_frm(Db &db, QWidget *parent = nullptr);

    // The position of the current row (0 = first; -1 when there is none) and the number of rows.
    int currentRow() const { return m_current; }
    int rowCount() const { return int(m_rows.size()); }
    bool isModified() const { return m_modified; }

public Q_SLOTS:
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void btnDeleteClick();
    void btnPostClick();
    void btnCancelClick();
    void btnRefreshClick();

    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void FormClose();
    // Reads every row again and shows the row at this position (kept within the rows).
    void reload(int position);
    void moveTo(int position);
    // Fills the editors from the current row; empties and disables them when there is none.
    void showCurrent();
    QWidget *editorFor(const TerminalSettings::Field &field);
    void edited();

    // The vertical grid: one grid row per setting, the setting's editor in its only column.
    QTableWidget *cxDBVerticalGrid1 = nullptr;
    // The navigator.
    QPushButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr, *btnDelete = nullptr,
                *btnPost = nullptr, *btnCancel = nullptr, *btnRefresh = nullptr;
    QLabel *lblInfo = nullptr;

    TerminalSettings m_settings;
    QList<QSqlRecord> m_rows;
    int m_current = -1;
    bool m_modified = false;
    bool m_filling = false;
    QList<QWidget *> m_editors; // one per field, in the order of the fields
};

} // namespace molvet
