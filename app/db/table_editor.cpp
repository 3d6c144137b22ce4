/*
 * Builds and runs the SELECT, INSERT, UPDATE and DELETE statements of one table from a declared
 * list of fields. Names are checked and put into the SQL text, while values travel separately as
 * positional parameters, so the order in which conditions and values are appended has to match
 * throughout. A write converts its values, lets the before hook change them, converts them again,
 * runs the statement and then calls the after hook. Reads take the key at position 0 and the
 * fields after it, and narrow the rows by the same fixed values that inserts fill in.
 */
#include "table_editor.h"

#include "bind.h"
#include "db.h"
#include "record.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace molvet {

namespace {

// A number column holds at most 12 digits before the decimal separator.
constexpr double NumberLimit = 1e12;

// Column and table names come from the caller's constants; a name of any other shape never reaches a
// statement, whatever built the map of values.
void checkName(const QString &table, const QString &name) {
    // Letters, digits and underscores pass, with no digit first; a blank, a quote or a dot is
    // refused, so a name qualified by its schema does not pass either.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(table, QStringLiteral("Geçersiz sütun adı"));
}

// SQLite: SQLITE_CONSTRAINT (19) with its UNIQUE (2067) and PRIMARY KEY (1555) variants; PostgreSQL:
// SQLSTATE 23505.
bool isDuplicate(const DbError &error, bool sqlite) {
    const QString &code = error.code();
    if (!sqlite)
        return code == QLatin1String("23505");
    if (code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    // The plain code 19 also covers foreign key, NOT NULL and CHECK failures, so here the message
    // has to tell a duplicate from those.
    return code == QLatin1String("19") &&
           (error.message().contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
            error.message().contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive));
}

// Decides what a required field refuses: a null, a text of blanks alone or an empty byte array. A
// 0 is not blank, as its text is "0". Bytes are judged by their size and never trimmed as text.
bool blank(const QVariant &value) {
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return value.toString().trimmed().isEmpty();
}

// The number of characters of a text, as VARCHAR(n) counts them (a letter outside the BMP is one).
qsizetype characters(const QString &text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is stepped over as one: "a" followed by an emoji has size 3 but counts
        // 2. A lone surrogate counts as one character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// A value read back as its kind keeps one type on both databases (SQLite hands days and flags back as
// text or integers).
QVariant asStored(const QVariant &value, EditField::Kind kind) {
    // A null is returned before the conversions, which would otherwise turn it into 0 or an empty
    // text.
    if (value.isNull())
        return value;
    switch (kind) {
    case EditField::Kind::Text:
        return value.toString();
    case EditField::Kind::Integer:
        return value.toLongLong();
    case EditField::Kind::Number:
        return value.toDouble();
    case EditField::Kind::Day:
        return record::dayValue(value);
    case EditField::Kind::Time:
        // A QTime is written out in the same form as a stored text, so the grid gets a string from
        // either database.
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        return value.toString();
    case EditField::Kind::Flag:
        return value.toInt() != 0 ? 1 : 0;
    case EditField::Kind::Bytes:
        return value.toByteArray();
    }
    return value;
}

} // namespace

// The base class keeps the text as UTF-8 for what(), while the QString is kept for the window to
// show.
EditRefused::EditRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

TableEditor::TableEditor(Db &db, QString table, QString key, QList<EditField> fields, Options options)
    : m_db(db), m_table(std::move(table)), m_key(std::move(key)), m_fields(std::move(fields)),
      m_options(std::move(options)) {
    // Table, key, field and fixed names are checked once here, so the methods below can join them
    // into SQL. A bad name throws DbError before the editor exists.
    checkName(m_table, m_table);
    checkName(m_table, m_key);
    for (const EditField &f : m_fields)
        checkName(m_table, f.name);
    for (auto it = m_options.fixed.cbegin(); it != m_options.fixed.cend(); ++it)
        checkName(m_table, it.key());
}

// The pointer leads into m_fields, so it is valid as long as the editor is.
const EditField *TableEditor::field(const QString &name) const {
    for (const EditField &f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A declared field is written in its declared spelling, whatever case the caller used, and quoted
// if it asks for it: limit becomes "limit". Other names, such as the key or a column added by a
// hook, are checked here on each use.
QString TableEditor::columnSql(const QString &name) const {
    const EditField *f = field(name);
    if (f)
        return f->quoted ? QLatin1Char('"') + f->name + QLatin1Char('"') : f->name;
    checkName(m_table, name);
    return name;
}

// " WHERE fixed = ? AND ..." (with `extra` first when given), its values appended to `values`.
QString TableEditor::whereSql(const QString &extra, QVariantList &values) const {
    // The caller must already have put the value for the mark in `extra` into `values`, because
    // the fixed values are appended behind it. With `extra` "K = ?", values {7} and fixed {A: 3,
    // B: null}, the result is " WHERE K = ? AND A = ? AND B IS NULL" with values {7, 3}.
    QStringList terms;
    if (!extra.isEmpty())
        terms << extra;
    for (auto it = m_options.fixed.cbegin(); it != m_options.fixed.cend(); ++it) {
        // In SQL "= NULL" matches no row, so a null fixed value needs its own form and binds
        // nothing.
        if (it.value().isNull()) {
            terms << columnSql(it.key()) + QStringLiteral(" IS NULL");
        } else {
            terms << columnSql(it.key()) + QStringLiteral(" = ?");
            values << it.value();
        }
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

// readRow() reads by position, so the key has to stay first and the fields in the order of
// m_fields.
QString TableEditor::selectSql() const {
    QStringList columns{m_key};
    for (const EditField &f : m_fields)
        columns << columnSql(f.name);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table;
}

QVariantList TableEditor::readRow(const QSqlRecord &record) const {
    QVariantList row;
    row.reserve(m_fields.size() + 1);
    const QVariant key = record.value(0);
    // An identity key is brought to a 64-bit integer, the type insert() returns, so keys from both
    // can be compared. A key given by the caller keeps its type.
    row << (m_options.identityKey && !key.isNull() ? QVariant(key.toLongLong()) : key);
    for (int i = 0; i < m_fields.size(); ++i)
        row << asStored(record.value(i + 1), m_fields.at(i).kind);
    return row;
}

QList<QVariantList> TableEditor::rows() const {
    QVariantList values;
    QString sql = selectSql() + whereSql({}, values);
    if (!m_options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_options.orderBy;
    QList<QVariantList> out;
    for (const QSqlRecord &record : m_db.rows(sql, values))
        out << readRow(record);
    return out;
}

// The fixed values apply here too: a key that exists but lies outside them gives an empty list,
// just like a deleted row.
QVariantList TableEditor::row(const QVariant &key) const {
    QVariantList values{key};
    const QString sql = selectSql() + whereSql(m_key + QStringLiteral(" = ?"), values);
    const QList<QSqlRecord> found = m_db.rows(sql, values);
    return found.isEmpty() ? QVariantList() : readRow(found.first());
}

// Checks run in a set order: the column must exist, a required value must not be blank, then the
// field's own conversion or the one of its kind decides. An unknown column is an error of the
// calling code and throws DbError, while a bad value throws EditRefused for the user.
QVariant TableEditor::convert(const QString &name, const QVariant &value) const {
    const EditField *f = field(name);
    if (!f)
        throw DbError(m_table, QStringLiteral("Bu tabloda böyle bir sütun yok: ") + name);
    const QString caption = f->caption.isEmpty() ? f->name : f->caption;
    const auto refuse = [&](const QString &what) {
        throw EditRefused(QStringLiteral("'%1': '%2' %3").arg(caption, value.toString(), what));
    };
    if (f->required && blank(value))
        throw EditRefused(QStringLiteral("'%1' boş bırakılamaz").arg(caption));
    // The result is taken as it is: trimming, width and the checks of the kind below do not apply
    // to such a field.
    if (f->convert)
        return f->convert(value);
    switch (f->kind) {
    case EditField::Kind::Text: {
        // A null text stays a null of type QString and is not turned into an empty text.
        if (value.isNull())
            return QVariant(QMetaType::fromType<QString>());
        // Trimming comes before the width check, so blanks around a text do not count against its
        // width when trim is set.
        const QString text = f->trim ? value.toString().trimmed() : value.toString();
        if (f->width > 0 && characters(text) > f->width)
            throw EditRefused(QStringLiteral("'%1' en fazla %2 karakter olabilir").arg(caption).arg(f->width));
        return text;
    }
    case EditField::Kind::Integer: {
        if (value.isNull())
            return qlonglong(0);
        if (value.typeId() == QMetaType::Bool)
            return qlonglong(value.toBool() ? 1 : 0);
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // Beyond about 9.007e15 (2 to the 53rd) a double no longer holds each whole number
            // exactly, so the limit sits just below. 3.0 gives 3, while 3.5 and infinity are
            // refused.
            if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
                refuse(QStringLiteral("geçerli bir tam sayı değil"));
            return qlonglong(d);
        }
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return qlonglong(0);
        bool ok = false;
        // The whole text must be a number that fits 64 bits: " 42 " gives 42 after the trim, "4.2"
        // and "42a" are refused.
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            refuse(QStringLiteral("geçerli bir tam sayı değil"));
        return n;
    }
    case EditField::Kind::Number: {
        QVariant n;
        try {
            n = bind::number(value);
        } catch (const DbError &) {
            // refuse() always throws, so n is set whenever the lines below are reached. The
            // DbError is replaced by a message that names the column and shows the value.
            refuse(QStringLiteral("geçerli bir sayı değil"));
        }
        const double d = n.toDouble();
        if (!std::isfinite(d))
            refuse(QStringLiteral("geçerli bir sayı değil"));
        // The sign does not count: 999999999999.5 and its negative pass, 1000000000000 is refused.
        if (std::fabs(d) >= NumberLimit)
            refuse(QStringLiteral("en fazla 12 basamak olabilir"));
        return d;
    }
    case EditField::Kind::Day:
        try {
            return bind::day(value);
        } catch (const DbError &) {
            refuse(QStringLiteral("geçerli bir tarih değil (gg.aa.yyyy)"));
        }
        break;
    case EditField::Kind::Time:
        try {
            return bind::timeOfDay(value);
        } catch (const DbError &) {
            refuse(QStringLiteral("geçerli bir saat değil (SS:dd:ss)"));
        }
        break;
    case EditField::Kind::Flag:
        try {
            return bind::flag(value);
        } catch (const DbError &) {
            refuse(QStringLiteral("geçerli bir evet/hayır değeri değil"));
        }
        break;
    case EditField::Kind::Bytes: {
        // An empty byte array is stored as NULL, so a removed picture leaves no empty blob.
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
    }
    }
    return value;
}

// Keys come out in the declared spelling, so "ADI" and "Adi" end as one column and the later in
// map order wins. With a before hook the same values pass through twice, so a field's own
// conversion must accept its own result.
QVariantMap TableEditor::convertAll(const QVariantMap &values) const {
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (const EditField *f = field(it.key())) {
            out.insert(f->name, convert(f->name, it.value()));
        } else {
            // The key or a column a hook fills in: written as given.
            checkName(m_table, it.key());
            out.insert(it.key(), it.value());
        }
    }
    return out;
}

// Without hooks the write is a single statement, which is atomic by itself, so no transaction is
// opened. The catch sits around both paths, so a duplicate is recognised in either, and an
// EditRefused thrown inside passes through unchanged.
template <class Fn> void TableEditor::write(Fn &&fn) {
    try {
        if (m_beforeWrite || m_afterWrite)
            m_db.transaction(fn);
        else
            fn();
    } catch (const DbError &e) {
        if (isDuplicate(e, m_db.isSqlite()))
            throw EditRefused(QStringLiteral("Bu kayıt zaten var: ") + m_table);
        throw;
    }
}

QVariant TableEditor::insert(QVariantMap values) {
    QVariant key;
    write([&] {
        QVariantMap row = convertAll(values);
        // An empty key tells the hook that this is an insert; update() passes the key of its row
        // instead.
        const std::optional<QVariant> none;
        if (m_beforeWrite) {
            m_beforeWrite(row, none);
            // The hook may have added or changed values, so they face the same checks as the
            // caller's.
            row = convertAll(row);
        }
        // Fixed values only fill gaps: a column the caller or the hook has given keeps that value.
        // Map keys are case-sensitive, so the names are compared one by one. Values added here are
        // bound as given, without convert().
        for (auto it = m_options.fixed.cbegin(); it != m_options.fixed.cend(); ++it) {
            bool given = false;
            for (auto r = row.cbegin(); r != row.cend() && !given; ++r)
                given = r.key().compare(it.key(), Qt::CaseInsensitive) == 0;
            if (!given)
                row.insert(it.key(), it.value());
        }
        // A required field the row does not give is refused, not left to the column's default.
        for (const EditField &f : m_fields) {
            // A null value makes convert() throw at its required check, which gives the same
            // message as a field left blank.
            if (f.required && !row.contains(f.name))
                convert(f.name, QVariant());
        }
        // Without an identity column the key must be in the row and not blank; the value found
        // there is what insert() returns.
        if (!m_options.identityKey) {
            bool given = false;
            for (auto r = row.cbegin(); r != row.cend(); ++r) {
                if (r.key().compare(m_key, Qt::CaseInsensitive) == 0 && !blank(r.value())) {
                    given = true;
                    key = r.value();
                }
            }
            if (!given)
                throw EditRefused(QStringLiteral("'%1' boş bırakılamaz").arg(m_key));
        }
        QStringList columns;
        QStringList marks;
        QVariantList bound;
        // Columns, marks and values grow together, which keeps each value under its own mark. A
        // row {A: 1, B: 2} gives "(A, B) VALUES (?, ?)" with 1 and 2.
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (m_options.identityKey && it.key().compare(m_key, Qt::CaseInsensitive) == 0)
                continue; // the database numbers the row
            columns << columnSql(it.key());
            marks << QStringLiteral("?");
            bound << it.value();
        }
        QString sql = QStringLiteral("INSERT INTO ") + m_table;
        // When no column is left, an empty column list would not be valid SQL, so the row is
        // created from the defaults alone.
        sql += columns.isEmpty()
                   ? QStringLiteral(" DEFAULT VALUES")
                   : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (m_options.identityKey) {
            // The key of this row itself, not the highest: a trigger may have written more rows.
            const QVariant id = m_db.scalar(sql + QStringLiteral(" RETURNING ") + m_key, bound);
            if (!id.isValid())
                throw DbError(sql, QStringLiteral("Yeni kaydın numarası okunamadı"));
            key = id.toLongLong();
        } else {
            m_db.exec(sql, bound);
        }
        // Runs before the transaction ends and gets the row as built above, with the fixed values
        // filled in.
        if (m_afterWrite)
            m_afterWrite(key, row);
    });
    return key;
}

void TableEditor::update(const QVariant &key, QVariantMap changed) {
    write([&] {
        // Only the columns given are converted and checked, so a required field that is absent is
        // left alone here, unlike in insert().
        QVariantMap row = convertAll(changed);
        if (m_beforeWrite) {
            m_beforeWrite(row, std::optional<QVariant>(key));
            row = convertAll(row);
        }
        QStringList sets;
        QVariantList bound;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (it.key().compare(m_key, Qt::CaseInsensitive) == 0)
                continue; // the row is found by its key, never renumbered here
            sets << columnSql(it.key()) + QStringLiteral(" = ?");
            bound << it.value();
        }
        // With no column left to set, no statement runs and the row's existence is not checked,
        // but the after hook is still called.
        if (!sets.isEmpty()) {
            // The values follow the marks: first those of SET, then the key, then the fixed values
            // that whereSql() appends. Setting A to 5 on key 7 with fixed B = 2 binds 5, 7, 2.
            bound << key;
            const QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") +
                                sets.join(QStringLiteral(", ")) + whereSql(m_key + QStringLiteral(" = ?"), bound);
            QSqlQuery q = m_db.exec(sql, bound);
            // Both databases count the rows matched even if the values are unchanged, so 0 means
            // that no row has this key within the fixed values.
            if (q.numRowsAffected() == 0)
                throw EditRefused(QStringLiteral("Kayıt artık yok; başka bir terminal silmiş olabilir"));
        }
        if (m_afterWrite)
            m_afterWrite(key, row);
    });
}

// Does not go through write(), so no hook runs and a failure stays a DbError. The fixed values
// limit it to this editor's rows, and a key that is already gone passes silently, since the
// affected rows are not counted.
void TableEditor::remove(const QVariant &key) {
    QVariantList bound{key};
    const QString sql = QStringLiteral("DELETE FROM ") + m_table + whereSql(m_key + QStringLiteral(" = ?"), bound);
    m_db.exec(sql, bound);
}

} // namespace molvet
