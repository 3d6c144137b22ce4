#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>

class QSqlRecord;

namespace molvet {

class Db;

// One editable column of a table that a back-office grid edits in place.
struct EditField {
    enum class Kind {
        Text,    // VARCHAR(width): trimmed only where the caller says so (trim)
        Integer, // whole number; "" is 0
        Number,  // DOUBLE PRECISION; "12.5" and "12,5" are read, "1.2.3" is refused; "" is 0; at most 12
                 // digits before the separator (a double keeps no finer figures beyond that)
        Day,     // DATE: a QDate or "dd.MM.yyyy" / "yyyy-MM-dd"; "" is NULL
        Time,    // time of day "HH:mm:ss"
        Flag,    // INTEGER 0/1: a bool, 0/1, "True"/"False"
        Bytes,   // BLOB / BYTEA (a picture)
    };
    QString name;    // the column, spelt as the schema spells it
    QString caption; // what the messages call it; empty: the column's name
    Kind kind = Kind::Text;
    int width = 0;         // Text: the column's width; a longer value is refused (0: no limit)
    bool required = false; // an empty value is refused
    bool trim = false;     // Text: blanks around are removed before the checks
    bool quoted = false;   // the column's name is a reserved word (`limit`) and is quoted in statements
    // The field's own conversion in place of its kind's (money by the amount rule, see amountField() in
    // app/numbers.h): the value to store, or EditRefused. Runs after the required check.
    std::function<QVariant(const QVariant &value)> convert = {};
};

// A value or a row the editor does not write: the window shows message and the row stays in editing.
// Nothing has been written when it is thrown.
class EditRefused : public std::runtime_error {
public:
    explicit EditRefused(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Reads and writes the rows of one table for a grid edited in place, the same on both databases.
//
//  - Rows: the key column first, then the fields in their order, as stored (a day is a QDate, an
//    amount a double), filtered by the fixed values and ordered by orderBy.
//  - A value is converted to its column's kind and checked before anything is written: a text longer
//    than its width, a text in a number column, an empty required value throw EditRefused with a
//    Turkish message naming the column ("'Adı' en fazla 50 karakter olabilir", "'Fiyat': '1.2.3'
//    geçerli bir sayı değil", "'Adı' boş bırakılamaz").
//  - insert() writes the fixed values and the given fields (missing fields take the column's default)
//    and returns the new key (an identity key is the database's, read back by RETURNING /
//    lastInsertId, never a MAX). update() writes only the columns it is given, so figures other
//    terminals change are never written back stale. remove() deletes the row of a key. Each is one
//    statement (or one transaction with the hooks below); a duplicate refused by a unique index
//    throws EditRefused ("Bu kayıt zaten var: ..."), any other failure DbError.
//  - Hooks run inside the write's transaction: beforeWrite may change the values or throw
//    EditRefused (a window's BeforePost checks), afterWrite sees the key (a detail's follow-up rows).
class TableEditor {
public:
    struct Options {
        QVariantMap fixed;       // column = value for every row of this editor: filter and insert values
        QString orderBy;         // an ORDER BY list of the caller's own text (never user input)
        bool identityKey = true; // the key is an identity column; false: the caller gives the key
    };
    using BeforeWrite = std::function<void(QVariantMap &values, const std::optional<QVariant> &key)>;
    using AfterWrite = std::function<void(const QVariant &key, const QVariantMap &values)>;

    TableEditor(Db &db, QString table, QString key, QList<EditField> fields, Options options);

    const QString &table() const { return m_table; }
    const QString &keyName() const { return m_key; }
    const QList<EditField> &fields() const { return m_fields; }
    // The field of a column name (case-insensitive), or nullptr.
    const EditField *field(const QString &name) const;

    // Every row: key, then one value per field.
    QList<QVariantList> rows() const;
    // The row of one key (key, then fields), or empty when it is gone.
    QVariantList row(const QVariant &key) const;

    // The value converted to its column's kind; throws EditRefused on a value that does not fit.
    QVariant convert(const QString &field, const QVariant &value) const;

    QVariant insert(QVariantMap values);
    void update(const QVariant &key, QVariantMap changed);
    void remove(const QVariant &key);

    void setBeforeWrite(BeforeWrite hook) { m_beforeWrite = std::move(hook); }
    void setAfterWrite(AfterWrite hook) { m_afterWrite = std::move(hook); }

private:
    QString columnSql(const QString &name) const;
    QString whereSql(const QString &extra, QVariantList &values) const;
    QString selectSql() const;
    QVariantList readRow(const QSqlRecord &record) const;
    QVariantMap convertAll(const QVariantMap &values) const;
    // Runs a write, in one transaction when hooks are set; a duplicate becomes EditRefused.
    template <class Fn> void write(Fn &&fn);

    Db &m_db;
    QString m_table;
    QString m_key;
    QList<EditField> m_fields;
    Options m_options;
    BeforeWrite m_beforeWrite;
    AfterWrite m_afterWrite;
};

} // namespace molvet
