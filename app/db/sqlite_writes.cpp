/*
 * Runs parameterised writes through the SQLite C API on the connection Qt already has open. The
 * constructor borrows the raw handle from the Qt driver, and run() looks its SQL text up in a
 * cache of prepared statements, binds the values by position, steps once and resets the statement
 * for the next call. Failures come back as an Outcome rather than an exception. The cached
 * statements belong to this object and the handle to Qt, so clear() or the destructor has to run
 * while the connection is still open.
 */
#include "sqlite_writes.h"

#include <QByteArray>
#include <QSqlDriver>

#include <sqlite3.h>

namespace molvet {

namespace {

// A value Qt binds as NULL: an invalid one, or a null text or byte array.
bool bindsNull(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return true;
    // In Qt 6 a variant holding a null QString does not count as null itself, so the content is
    // asked as well. An empty text that is not null goes on to be bound as ''.
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

// The driver's handle is a variant holding a pointer, and its type name is compared before the
// cast. With another driver, or none, m_handle stays null and run() reports that instead of
// calling SQLite.
SqliteWrites::SqliteWrites(const QSqlDatabase &connection) {
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteWrites::~SqliteWrites() {
    clear();
}

// Reads the message from the connection, which describes its latest failed call, so it has to be
// called before another SQLite call replaces that error.
SqliteWrites::Outcome SqliteWrites::failure(int code, bool prepared) const {
    return {false, prepared, QString::fromUtf8(sqlite3_errmsg(m_handle)), QString::number(code)};
}

SqliteWrites::Outcome SqliteWrites::run(const QString &sql, const QVariantList &values) {
    if (!m_handle)
        return {false, false, QStringLiteral("Veritabanı açık değil"), {}};
    Outcome out;
    sqlite3_stmt *statement = m_statements.value(sql);
    if (!statement) {
        // The length is given in bytes, not characters: a text of 10 QChars is passed as 20.
        const int rc =
            sqlite3_prepare16_v2(m_handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(statement);
            return failure(sqlite3_extended_errcode(m_handle), false);
        }
        m_statements.insert(sql, statement);
        out.prepared = true;
    }
    // A wrong count is caught before anything is bound, with a message but no code. The statement
    // stays cached, since its text is valid.
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        out.ok = false;
        out.message = QStringLiteral("Parametre sayısı tutmuyor");
        return out;
    }
    int rc = SQLITE_OK;
    // SQLite numbers parameters from 1, hence i + 1. The first bind that fails ends the loop, and
    // the step below is then skipped.
    for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i) {
        const QVariant &v = values.at(i);
        if (bindsNull(v)) {
            rc = sqlite3_bind_null(statement, i + 1);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(statement, i + 1, v.toInt());
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // An unsigned int can exceed the 32-bit signed range (3000000000, for example), so it
            // is bound as 64 bits like a long long.
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            // The values outlive the statement's step: bound without a copy.
            const auto *bytes = static_cast<const QByteArray *>(v.constData());
            rc = sqlite3_bind_blob(statement, i + 1, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::QString: {
            const auto *text = static_cast<const QString *>(v.constData());
            rc = sqlite3_bind_text16(statement, i + 1, text->utf16(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
            break;
        }
        default: {
            // As text, in the form the value converts to (a day as yyyy-MM-dd), copied by SQLite.
            const QString text = v.toString();
            rc =
                sqlite3_bind_text16(statement, i + 1, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // A row counts as success too; it is not read, and the reset below drops it.
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        out = failure(sqlite3_extended_errcode(m_handle), out.prepared);
    // Nothing of the values stays bound past this call, and the statement holds no lock.
    sqlite3_reset(statement);
    // A reset alone keeps the bindings, which would leave the cached statement pointing into the
    // caller's values after they are gone.
    sqlite3_clear_bindings(statement);
    return out;
}

void SqliteWrites::clear() {
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    // Emptying the map makes the next run() prepare afresh instead of finding a finalized pointer.
    m_statements.clear();
}

} // namespace molvet
