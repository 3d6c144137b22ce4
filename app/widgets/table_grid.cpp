/*
 * Binds a DataGrid to a TableEditor, translating between the editor's stored rows and the grid's
 * columns. Loading sends each stored row through shownRow; an edited row comes back through post,
 * which writes it and returns the values then stored. Deleting goes through removeRow. Column 0
 * holds the hidden key in every shown row, and both writing paths depend on it to find the record,
 * so the column list and shownRow must keep the same order.
 */
#include "table_grid.h"

#include "app/db/db.h"
#include "platform/messages.h"

#include <QMetaObject>

namespace molvet {

namespace {
const QString Caution = QStringLiteral("D I K K A T");
}

TableGrid::TableGrid(DataGrid *grid, std::shared_ptr<TableEditor> editor, QList<Column> columns, Options options,
                     QWidget *messageParent)
    : m_grid(grid), m_editor(std::move(editor)), m_columns(std::move(columns)), m_options(options),
      m_parent(messageParent) {
    QList<GridColumn> shown;
    GridColumn key;
    key.field = m_editor->keyName();
    key.caption = m_editor->keyName();
    key.format = GridColumn::Format::Integer;
    key.hidden = true;
    shown << key;
    for (const Column &c : m_columns) {
        GridColumn g;
        g.field = c.field;
        g.caption = c.caption;
        g.format = c.format;
        g.footer = c.footer;
        g.editable = c.editable;
        g.masked = c.masked;
        g.choices = c.choices;
        if (const EditField *f = m_editor->field(c.field)) {
            // The editor's own spelling of the name replaces the caller's, as shownRow matches
            // names without regard to case.
            g.field = f->name;
            if (f->kind == EditField::Kind::Text)
                g.maxLength = f->width;
        }
        shown << g;
    }
    m_grid->setColumns(shown);
    m_grid->setInsertAllowed(m_options.insertAllowed);
    m_grid->setDeleteAllowed(m_options.deleteAllowed);
    // This handler and the delete connection below capture this, so the TableGrid must stay at its
    // address while the grid can call them.
    m_grid->setPostHandler(
        [this](int row, const QVariantMap &changed, bool isNew) { return post(row, changed, isNew); });
    QObject::connect(m_grid, &DataGrid::deleteRequested, m_grid, [this](int row) { removeRow(row); });
}

QVariantList TableGrid::shownRow(const QVariantList &stored) const {
    QVariantList row;
    // The key comes first, matching the hidden column that the constructor puts before the others.
    row << stored.value(0);
    const QList<EditField> &fields = m_editor->fields();
    for (const Column &c : m_columns) {
        // A key the caller gives (not an identity) may be a column of its own.
        QVariant v = c.field.compare(m_editor->keyName(), Qt::CaseInsensitive) == 0 ? stored.value(0) : QVariant();
        // Stored values sit one place after their field because of the key: field 1 is read from
        // stored.value(2). A column that matches neither the key nor a field stays an invalid
        // value.
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).name.compare(c.field, Qt::CaseInsensitive) == 0)
                v = stored.value(i + 1);
        row << v;
    }
    return row;
}

void TableGrid::load() {
    QList<QVariantList> rows;
    for (const QVariantList &stored : m_editor->rows())
        rows << shownRow(stored);
    m_grid->setRows(rows);
}

QVariant TableGrid::key(int row) const {
    if (row < 0 || row >= m_grid->rowCount())
        return {};
    return m_grid->value(row, 0);
}

DataGrid::PostResult TableGrid::post(int row, const QVariantMap &changed, bool isNew) {
    DataGrid::PostResult result;
    QVariant written;
    try {
        if (isNew) {
            // A new row has no key yet, so the one returned by the insert is used for everything
            // that follows.
            written = m_editor->insert(changed);
        } else {
            written = key(row);
            m_editor->update(written, changed);
        }
    } catch (const EditRefused &e) {
        result.refusal = e.message();
        return result;
    } catch (const DbError &e) {
        result.refusal = e.message(); // the statement's error, never a bound value
        return result;
    }
    // Read back rather than taken from the edits, so the grid shows what the table really holds.
    const QVariantList stored = m_editor->row(written);
    if (!stored.isEmpty()) {
        result.stored = shownRow(stored);
    } else {
        // Written, but no longer among this editor's rows: kept as edited, with its key.
        for (int c = 0; c < m_grid->columns().size(); ++c)
            result.stored << m_grid->value(row, c);
        // For a new row the grid's key cell does not hold the new key, and later updates or
        // deletes need it.
        result.stored[0] = written;
    }
    // Queued because the grid is still waiting for this result; replacing its rows now would pull
    // them away under it. The reload therefore runs after m_onWritten below.
    if (m_options.reloadAfterWrite)
        QMetaObject::invokeMethod(
            m_grid, [this] { load(); }, Qt::QueuedConnection);
    if (m_onWritten)
        m_onWritten(written);
    return result;
}

void TableGrid::removeRow(int row) {
    const QVariant k = key(row);
    // A row without a key has nothing stored to delete, so no question is asked.
    if (!k.isValid())
        return;
    if (m_options.confirmDelete && !askYesNo(m_parent, QStringLiteral("Onay"), QStringLiteral("Kayıt silinsin mi?")))
        return;
    // Only after the answer is yes, so that declining leaves the open edits alone. They are
    // dropped even if the delete then fails.
    m_grid->cancelEdits();
    try {
        m_editor->remove(k);
    } catch (const DbError &e) {
        showWarning(m_parent, Caution, e.message());
        return;
    }
    // A delete reads the rows again whatever reloadAfterWrite says.
    load();
    if (m_onWritten)
        m_onWritten(k);
}

// Leaves masked and choices at their defaults; a caller that needs them sets them on the returned
// column.
TableGrid::Column tableColumn(const QString &field, const QString &caption, GridColumn::Format format, bool editable,
                              GridColumn::Footer footer) {
    TableGrid::Column c;
    c.field = field;
    c.caption = caption;
    c.format = format;
    c.editable = editable;
    c.footer = footer;
    return c;
}

} // namespace molvet
