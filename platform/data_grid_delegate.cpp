/*
 * Decides which rows pass the grid's filter boxes and supplies the editors of its cells. setTexts
 * folds the box texts once and filterAcceptsRow folds each cell it tests the same way, so both
 * sides compare alike. An edit runs from createEditor through setEditorData to setModelData, with
 * a lookup's values carried as the combo's item data.
 */
#include "data_grid_parts.h"
#include "text_fold.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace molvet {

using namespace gridvalues;

void GridFilter::setTexts(const QStringList &texts, const QList<GridColumn> &columns) {
    m_texts.clear();
    for (const QString &text : texts)
        m_texts << foldForSearch(text);
    m_masked.clear();
    for (const GridColumn &c : columns)
        m_masked << c.masked;
    invalidateFilter();
}

bool GridFilter::filterAcceptsRow(int row, const QModelIndex &parent) const {
    // The cast needs a GridModel as the source. The line passes before any text is compared, so a
    // filled box does not hide it.
    if (static_cast<const GridModel *>(sourceModel())->isLine(row))
        return true;
    // A row must satisfy every filled box; a column beyond the end of m_masked counts as unmasked.
    for (int c = 0; c < m_texts.size(); ++c) {
        if (m_texts.at(c).isEmpty() || (c < m_masked.size() && m_masked.at(c)))
            continue;
        // The box's text begins the shown text, letter case aside the Turkish way; "%" and "_" are
        // letters like any other.
        const QString shown = sourceModel()->index(row, c, parent).data(Qt::DisplayRole).toString();
        if (!foldForSearch(shown).startsWith(m_texts.at(c)))
            return false;
    }
    return true;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    const GridColumn &column = m_grid->columns().at(index.column());
    if (!column.choices.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("lookup_") + column.field);
        for (const GridChoice &choice : column.choices)
            combo->addItem(choice.text, choice.value);
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (column.maxLength > 0)
            line->setMaxLength(column.maxLength);
        if (column.masked)
            line->setEchoMode(QLineEdit::Password);
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant v = index.data(Qt::EditRole);
        // Without a match -1 clears the selection, and setModelData then writes nothing, so a
        // value outside the choices survives opening the editor.
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (sameValue(combo->itemData(i), v))
                found = i;
        combo->setCurrentIndex(found);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // An unchanged choice is not written, since GridModel::setData would ask beforeEdit for
        // it; a stored "1" against a choice of 1 counts as unchanged.
        if (combo->currentIndex() >= 0 && !sameValue(combo->currentData(), index.data(Qt::EditRole)))
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            auto *editor = qobject_cast<QWidget *>(object);
            // The commit comes before the close, as the editor's content is lost with it. NoHint
            // keeps the view from moving by itself, which is left to advance.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_grid->advance();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace molvet
