#pragma once

#include "app/db/table_editor.h"
#include "platform/data_grid.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace molvet {

// A DataGrid edited in place over one table: the back-office grids of master data and settings.
//
// The grid's columns are the editor's key (hidden) and then its fields, with the captions, formats,
// lookups and widths given here (a Text field's width limits its editor). load() shows the editor's
// rows. A row left after edits is posted through the editor (insert for a new row, update with only the
// changed columns otherwise); an EditRefused is shown as a warning and the row stays in editing; a
// DbError too (its message, never a bound value). navDelete asks "Kayıt silinsin mi?" (unless
// confirmDelete is off) and removes the row. After every write the rows are read again only when
// reloadAfterWrite is set; otherwise the posted row takes the stored values.
class TableGrid {
public:
    struct Column {
        QString field = {}; // one of the editor's fields
        QString caption = {};
        GridColumn::Format format = GridColumn::Format::Text;
        bool editable = true;
        bool masked = false;
        QList<GridChoice> choices = {};
        GridColumn::Footer footer = GridColumn::Footer::None;
    };
    struct Options {
        bool insertAllowed = true;
        bool deleteAllowed = true;
        bool confirmDelete = true;
        bool reloadAfterWrite = false;
    };

    // grid and the editor outlive the binding; messages are shown over messageParent.
    TableGrid(DataGrid *grid, std::shared_ptr<TableEditor> editor, QList<Column> columns, Options options,
              QWidget *messageParent);

    void load();
    TableEditor &editor() { return *m_editor; }
    DataGrid *grid() const { return m_grid; }
    // The key of a shown row (invalid for the new-row line).
    QVariant key(int row) const;
    // Called after each successful write, with the row's key (a master grid reloads its details).
    void setOnWritten(std::function<void(const QVariant &key)> fn) { m_onWritten = std::move(fn); }

private:
    // A row of the editor (key, then its fields) as the grid's columns hold it.
    QVariantList shownRow(const QVariantList &stored) const;
    DataGrid::PostResult post(int row, const QVariantMap &changed, bool isNew);
    void removeRow(int row);

    DataGrid *m_grid;
    std::shared_ptr<TableEditor> m_editor;
    QList<Column> m_columns;
    Options m_options;
    QWidget *m_parent;
    std::function<void(const QVariant &)> m_onWritten;
};

// A column of a TableGrid, the settings not named left as they are by default.
TableGrid::Column tableColumn(const QString &field, const QString &caption,
                              GridColumn::Format format = GridColumn::Format::Text, bool editable = true,
                              GridColumn::Footer footer = GridColumn::Footer::None);

} // namespace molvet
