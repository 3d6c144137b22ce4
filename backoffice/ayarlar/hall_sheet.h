#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace molvet {

class TableEditor;

// The "Pos" page's vertical grid: the columns of one hall, one line per column with its caption, and a
// navigator over the halls (first, prior, next, last, insert, delete, post, cancel). Texts are edits
// limited to their column's width, the hall password is masked, flags are check boxes, RNK has a colour
// picker and fiyattipi a spin edit. Posting writes through the editor only the columns that were changed
// (a new hall: the columns typed); a refusal is shown and the hall stays in editing. Leaving a hall with
// changes (another hall, insert) posts it first. Each editor carries its column's name as objectName.
class HallSheet : public QWidget {
    Q_OBJECT
public:
    HallSheet(std::shared_ptr<TableEditor> editor, QWidget *parent = nullptr);

    // Reads the halls again and keeps the current one (by key) when it is still there.
    void load();
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // The current hall's name, as stored (empty while a new hall is being typed or none exists).
    QString currentHall() const;
    QVariant currentKey() const;

    // The editor of a column (a QLineEdit, QCheckBox or QSpinBox).
    QWidget *fieldEditor(const QString &column) const;
    // The columns changed since the hall was shown.
    QVariantMap changed() const;
    bool editing() const { return m_inserting || !changed().isEmpty(); }

    bool post();
    void cancel();
    void insertRow();
    void deleteRow();

    // Called after every write (post or delete).
    void setOnWritten(std::function<void()> fn) { m_onWritten = std::move(fn); }
    // Deletes a hall in place of the editor's plain delete (it may refuse with EditRefused).
    void setRemover(std::function<void(const QVariant &key)> fn) { m_remover = std::move(fn); }

private:
    void showRow(int row);
    QVariant shownValue(int field) const;
    void pickColour();
    bool leaveRow();
    void updateNavigator();

    std::shared_ptr<TableEditor> m_editor;
    QList<QVariantList> m_rows;
    int m_current = -1;
    bool m_inserting = false;
    QVariantList m_shown; // the values shown, one per field, as loaded
    QList<QWidget *> m_editors;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_position = nullptr;
    QList<QPushButton *> m_nav;
    std::function<void()> m_onWritten;
    std::function<void(const QVariant &key)> m_remover;
};

// A colour number as the settings store it: red in the low byte, blue in the high one.
QString colourNumberText(int red, int green, int blue);

} // namespace molvet
