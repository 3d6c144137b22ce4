#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace molvet {

class Db;

// The rows of Q_admin_c as the terminal settings window edits them: one terminal per row, keyed by
// the terminal key clnum, which the window neither shows nor changes.
class TerminalSettings {
public:
    // One row of the settings grid: its caption and the column it edits.
    struct Field {
        enum class Kind {
            Identity,    // the row identity, never edited
            Text,        // text of at most width characters, stored trimmed
            Number,      // a number; empty is 0
            WholeNumber, // a whole number; empty is 0
            Flag,        // yes/no, stored as 0/1
            Unbound,     // a read-only row bound to no column
        };
        QString caption;
        QString column; // empty for the unbound row
        Kind kind = Kind::Text;
        int width = 0;
        bool hidden = false;
        bool masked = false;     // a code: its editor never shows what it holds
        bool atLeastOne = false; // a count that 0 or an empty entry would break: such a value is never saved
    };

    // The grid's rows in their order, the hidden ones included.
    static const QList<Field> &fields();

    explicit TerminalSettings(Db &db) : m_db(db) {}

    // Every terminal's row with all its columns, in the order of their identity.
    QList<QSqlRecord> rows();
    // Writes the edited columns (by column name, typed as the fields give) of the row with this identity.
    // Columns not in the fields (the key among them) are left as they are, and so is a count given as 0
    // or empty (the map's "Kolon"). Returns the captions of the settings that kept their stored value.
    QStringList save(qint64 id, const QVariantMap &values);
    // Deletes the row with this identity: that terminal then works as one without settings.
    void remove(qint64 id);

private:
    Db &m_db;
};

} // namespace molvet
