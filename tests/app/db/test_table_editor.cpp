/*
 * A table editor is run against a real table, and the results are checked both through the editor
 * and through SQL on the same connection. The fixture creates the table, its unique index and an
 * editor bound to kind 'B', so a row of another kind counts in SQL but stays out of the editor's
 * reads. Input is converted by field kind and then written, with optional hooks before and after
 * the write in its transaction. Input that breaks a rule comes back as EditRefused and must leave
 * the table as it was. The last test builds its own table, whose keys the caller supplies.
 */
#include "support/test_database.h"

#include "app/db/dialect.h"
#include "app/db/table_editor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace molvet;
using molvet::test::TestDatabase;

namespace {

class TableEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are chosen to show who wrote a value: qty 7 can come only from the
        // database, and kind 'A' differs from the editor's 'B'. The name limit is quoted because
        // it is an SQL keyword.
        db().exec(QStringLiteral("CREATE TABLE te_item (id ") + db().dialect().identityColumn() +
                  QStringLiteral(", name VARCHAR(10) NOT NULL, price DOUBLE PRECISION DEFAULT 0, qty INTEGER "
                                 "DEFAULT 7, day DATE, active INTEGER DEFAULT 0, kind VARCHAR(4) DEFAULT 'A', "
                                 "\"limit\" DOUBLE PRECISION DEFAULT 0)"));
        // The duplicate test rests on this index; nothing else in the table stops two rows from
        // having the same name.
        db().exec(QStringLiteral("CREATE UNIQUE INDEX te_item_name ON te_item (name)"));
        editor = std::make_unique<TableEditor>(
            db(), QStringLiteral("te_item"), QStringLiteral("id"), fields(),
            TableEditor::Options{{{QStringLiteral("kind"), QStringLiteral("B")}}, QStringLiteral("id"), true});
    }
    static QList<EditField> fields() {
        using K = EditField::Kind;
        // A row read back holds the key at 0 and then these fields in this order: at(1) is name,
        // at(2) price, at(3) qty. The second text of each entry is the caption that refusals
        // quote, so a bad price is reported as 'Fiyat'.
        return {
            {QStringLiteral("name"), QStringLiteral("Adı"), K::Text, 10, true, true},
            {QStringLiteral("price"), QStringLiteral("Fiyat"), K::Number},
            {QStringLiteral("qty"), QStringLiteral("Adet"), K::Integer},
            {QStringLiteral("day"), QStringLiteral("Tarih"), K::Day},
            {QStringLiteral("active"), QStringLiteral("Aktif"), K::Flag},
            {QStringLiteral("limit"), QStringLiteral("Limit"), K::Number, 0, false, false, true},
        };
    }
    Db &db() { return database.db(); }
    // Counts rows of whatever kind, so rows written by a trigger or hook are included although the
    // editor does not show them.
    int count() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM te_item")).toInt(); }

    // Declared before the editor on purpose: members are destroyed in reverse order, so the editor
    // goes while its database still exists.
    TestDatabase database{false};
    std::unique_ptr<TableEditor> editor;
};

TEST_F(TableEditorTest, ConvertsEachKindAndRefusesWhatDoesNotFit) {
    struct Case {
        const char *field;
        QVariant input;
        QVariant expected; // invalid: refused
        // Compared as the start of the message, so a case may leave off the end, as the one with
        // twenty nines does.
        const char *refusal = "";
    };
    // An empty number reads as 0 and not as null, while an empty required text is refused. The
    // digit limit looks at the value and not at the typed length: 1e15 is four characters long but
    // has 16 digits before the separator, so it fails, and 999999999999 with exactly 12 passes.
    const QList<Case> cases = {
        {"price", QStringLiteral("12.5"), 12.5},
        {"price", QStringLiteral("12,5"), 12.5},
        {"price", QStringLiteral(""), 0.0},
        {"price", QStringLiteral("1.2.3"), {}, "'Fiyat': '1.2.3' geçerli bir sayı değil"},
        {"price", QStringLiteral("on iki"), {}, "'Fiyat': 'on iki' geçerli bir sayı değil"},
        // A plain number keeps its sign and its decimals but not more than 12 digits before the separator.
        {"price", QStringLiteral("-0,125"), -0.125},
        {"price", QStringLiteral("999999999999"), 999999999999.0},
        {"price", QStringLiteral("1e15"), {}, "'Fiyat': '1e15' en fazla 12 basamak olabilir"},
        {"price", QStringLiteral("99999999999999999999"), {}, "'Fiyat': '99999999999999999999' en fazla 12 basamak"},
        {"qty", QStringLiteral(" 42 "), qlonglong(42)},
        {"qty", QStringLiteral(""), qlonglong(0)},
        {"qty", QStringLiteral("4.5"), {}, "'Adet': '4.5' geçerli bir tam sayı değil"},
        {"day", QStringLiteral("16.12.2026"), QDate(2026, 12, 16)},
        {"day", QStringLiteral("2026-12-16"), QDate(2026, 12, 16)},
        {"day", QStringLiteral("32.12.2026"), {}, "'Tarih': '32.12.2026' geçerli bir tarih değil"},
        {"active", true, 1},
        {"active", QStringLiteral("False"), 0},
        // Trimmed, then counted in characters: ten Turkish letters fit a width of ten.
        {"name", QStringLiteral("  çğıöşüÇĞİÖ  "), QStringLiteral("çğıöşüÇĞİÖ")},
        {"name", QStringLiteral("çğıöşüÇĞİÖx"), {}, "'Adı' en fazla 10 karakter olabilir"},
        {"name", QStringLiteral(""), {}, "'Adı' boş bırakılamaz"},
        {"name", QStringLiteral("   "), {}, "'Adı' boş bırakılamaz"},
    };
    for (const Case &c : cases) {
        const QString field = QString::fromUtf8(c.field);
        SCOPED_TRACE(field.toStdString() + " <- " + c.input.toString().toStdString());
        if (c.expected.isValid()) {
            EXPECT_EQ(editor->convert(field, c.input), c.expected);
        } else {
            // Caught by hand because the message is checked too. ADD_FAILURE records the missing
            // refusal and lets the remaining cases run.
            try {
                editor->convert(field, c.input);
                ADD_FAILURE() << "accepted";
            } catch (const EditRefused &e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << e.message().toStdString();
            }
        }
    }
    // A refused value in a write leaves the table as it was.
    EXPECT_THROW(editor->insert({{"name", "Çay"}, {"price", "1.2.3"}}), EditRefused);
    EXPECT_THROW(editor->insert({{"price", "2"}}), EditRefused); // the required name is missing
    // Neither refused insert left a row, although the first one had a valid name.
    EXPECT_EQ(count(), 0);
}

// The trigger's row gets the higher key, so an insert that answered with the table's largest id
// would return the wrong row. On the empty table the editor's row comes first and the trigger's
// second.
TEST_F(TableEditorTest, InsertReturnsItsOwnKeyAndReadsRowsBackTyped) {
    // A trigger that writes a further row, with a higher key, after each insert.
    if (database.isPostgres()) {
        // The trigger's own insert can fire the trigger again; the test on 'sonra' ends that after
        // one further row.
        db().exec(QStringLiteral("CREATE FUNCTION te_later() RETURNS trigger AS $$ BEGIN IF NEW.name <> 'sonra' "
                                 "THEN INSERT INTO te_item (name, kind) VALUES ('sonra', 'X'); END IF; RETURN NEW; "
                                 "END $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER te_later AFTER INSERT ON te_item FOR EACH ROW EXECUTE FUNCTION "
                                 "te_later()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER te_later AFTER INSERT ON te_item WHEN NEW.name <> 'sonra' BEGIN "
                                 "INSERT INTO te_item (name, kind) VALUES ('sonra', 'X'); END"));
    }
    // The field name is given in capitals and the text with spaces around it: names match without
    // regard to case, and the value is stored as "Çay".
    const QVariant key = editor->insert({{"NAME", " Çay "}, {"price", "12,5"}, {"day", "16.12.2026"}, {"limit", "3"}});
    EXPECT_EQ(count(), 2);
    EXPECT_LT(key.toLongLong(), db().scalar(QStringLiteral("SELECT MAX(id) FROM te_item")).toLongLong());
    // Fixed values are written and filter; a missing field takes the column's default (qty 7).
    const QVariantList row = editor->row(key);
    EXPECT_EQ(row, (QVariantList{key, QStringLiteral("Çay"), 12.5, qlonglong(7), QDate(2026, 12, 16), 0, 3.0}));
    EXPECT_EQ(editor->rows(), (QList<QVariantList>{row}));
    // Read by SQL because the editor's row does not include kind. The column default is 'A', so
    // 'B' proves that the fixed value was written.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM te_item WHERE id = ?"), {key}).toString(), "B");
    EXPECT_TRUE(editor->row(key.toLongLong() + 1).isEmpty()); // another editor's row (kind X)

    editor->remove(key);
    EXPECT_TRUE(editor->row(key).isEmpty());
    // The row left is the trigger's; removing by key did not touch it.
    EXPECT_EQ(count(), 1);
}

// The editor's caller last saw qty 1. If the update wrote the whole row back, the 99 stored
// meanwhile by the other connection would be lost.
TEST_F(TableEditorTest, UpdateWritesOnlyTheColumnsGiven) {
    const QVariant key = editor->insert({{"name", "Çay"}, {"price", 10.0}, {"qty", 1}});
    // Another terminal changes the count meanwhile.
    {
        // The inner block destroys the query and the connection handle before removeDatabase runs;
        // Qt requires that no handle to a connection is still in use when it is removed.
        QSqlDatabase other = database.openAnother(QStringLiteral("te_other"));
        QSqlQuery q(other);
        q.prepare(QStringLiteral("UPDATE te_item SET qty = 99 WHERE id = ?"));
        q.addBindValue(key);
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("te_other"));
    editor->update(key, {{"price", "11,5"}});
    EXPECT_EQ(editor->row(key).at(2), 11.5);
    EXPECT_EQ(editor->row(key).at(3), qlonglong(99));

    EXPECT_THROW(editor->update(key, {{"qty", "x"}}), EditRefused);
    editor->remove(key);
    // An update that matches no row is reported as a refusal, so the caller learns that nothing
    // was saved.
    EXPECT_THROW(editor->update(key, {{"price", 1}}), EditRefused); // the row is gone
}

TEST_F(TableEditorTest, DuplicateIsRefusedWithoutItsValueAndWritesNothing) {
    editor->insert({{"name", "Gizli1"}});
    const QVariant other = editor->insert({{"name", "Gizli2"}});
    int afterWrites = 0;
    // The first round writes without a hook, the second with one. The refusal must look the same
    // both ways and leave the same two rows.
    for (bool hooked : {false, true}) {
        SCOPED_TRACE(hooked ? "in a transaction" : "one statement");
        if (hooked)
            editor->setAfterWrite([&](const QVariant &, const QVariantMap &) { ++afterWrites; });
        try {
            editor->insert({{"name", "Gizli1"}, {"price", 5}});
            ADD_FAILURE() << "duplicate accepted";
        } catch (const EditRefused &e) {
            // Comparing the whole message shows that it names the table and does not repeat the
            // name that was typed.
            EXPECT_EQ(e.message(), QStringLiteral("Bu kayıt zaten var: te_item"));
        }
        EXPECT_THROW(editor->update(other, {{"name", "Gizli1"}}), EditRefused);
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(editor->row(other).at(1), "Gizli2");
    }
    // This check has to stay ahead of the last insert: the hook is still set, and a successful
    // write would call it.
    EXPECT_EQ(afterWrites, 0);
    // The handle goes on after the refused statement (PostgreSQL's transaction was rolled back).
    EXPECT_NO_THROW(editor->insert({{"name", "Üçüncü"}}));
}

TEST_F(TableEditorTest, HooksRunInTheWritesTransaction) {
    // The key is empty on an insert and set on an update. The hook may change the values before
    // they are converted, or throw to stop the write.
    editor->setBeforeWrite([](QVariantMap &values, const std::optional<QVariant> &key) {
        if (values.value("name").toString() == "Yasak")
            throw EditRefused("Bu ad kullanılamaz");
        if (!key)
            values.insert("qty", "3"); // converted like a typed value
    });
    QVariantList seen;
    editor->setAfterWrite([&](const QVariant &key, const QVariantMap &values) {
        // Noted even when the write is undone later, so after the refused "Eksi" the list already
        // has an entry; that is why the test looks at the last one.
        seen << key;
        // A detail row written after the master, in the same transaction.
        db().exec(QStringLiteral("INSERT INTO te_item (name, kind) VALUES (?, 'D')"),
                  {values.value("name").toString() + "-d"});
        // Thrown after both the row and its detail were written, so an empty table afterwards
        // proves that the rollback covers the two together.
        if (values.value("price").toDouble() < 0)
            throw EditRefused("Fiyat eksi olamaz");
    });
    EXPECT_THROW(editor->insert({{"name", "Yasak"}}), EditRefused);
    EXPECT_THROW(editor->insert({{"name", "Eksi"}, {"price", -1}}), EditRefused);
    EXPECT_EQ(count(), 0); // neither the row nor its detail
    const QVariant key = editor->insert({{"name", "Çay"}});
    EXPECT_EQ(seen.last(), key);
    EXPECT_EQ(editor->row(key).at(3), qlonglong(3));
    // "Çay" and its detail "Çay-d". The detail was inserted directly through the database, so it
    // did not run the hooks again.
    EXPECT_EQ(count(), 2);
    EXPECT_THROW(editor->update(key, {{"name", "Yasak"}}), EditRefused);
    EXPECT_EQ(editor->row(key).at(1), "Çay");
}

TEST(TableEditorKeys, CallerGivenKeyAndNamesOfOtherShapesAreRefused) {
    TestDatabase database(false);
    Db &db = database.db();
    db.exec(QStringLiteral("CREATE TABLE te_code (code VARCHAR(8) PRIMARY KEY, name VARCHAR(20))"));
    TableEditor editor(db, "te_code", "code", {{"name", "Adı", EditField::Kind::Text, 20}},
                       TableEditor::Options{{}, "code", false});
    // The key is not among the editable fields, yet it is accepted as a value and returned as
    // given.
    EXPECT_EQ(editor.insert({{"code", "K1"}, {"name", "Bir"}}), "K1");
    EXPECT_THROW(editor.insert({{"code", "K1"}, {"name", "Yine"}}), EditRefused);
    EXPECT_THROW(editor.insert({{"name", "Anahtarsız"}}), EditRefused);
    // A column name becomes part of the statement text and cannot be bound like a value, so a name
    // of this shape raises DbError instead of the EditRefused used for bad input.
    EXPECT_THROW(editor.update("K1", {{"name = 'x', code", "y"}}), DbError);
    EXPECT_EQ(editor.rows(), (QList<QVariantList>{{"K1", "Bir"}}));
}

} // namespace
