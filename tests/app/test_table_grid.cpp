// A grid bound to one table: edits, new rows, refusals and deletes reach the database.
#include "support/test_database.h"

#include "app/db/dialect.h"
#include "app/widgets/table_grid.h"
#include "platform/dialog_answers.h"

#include <QToolButton>

#include <gtest/gtest.h>

using namespace molvet;
using molvet::test::TestDatabase;

TEST(TableGrid, EditsNewRowsRefusalsAndDeletesReachTheTable) {
    TestDatabase database(false);
    Db &db = database.db();
    DialogAnswers::clear();
    db.exec(QStringLiteral("CREATE TABLE tg_item (id ") + db.dialect().identityColumn() +
            QStringLiteral(", name VARCHAR(10) NOT NULL, price DOUBLE PRECISION DEFAULT 0, hall INTEGER)"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX tg_item_name ON tg_item (name)"));
    db.exec(QStringLiteral("INSERT INTO tg_item (name, price, hall) VALUES ('Çay', 5, 1), ('Kola', 10, 1), "
                           "('Bira', 20, 2)"));
    auto editor = std::make_shared<TableEditor>(db, "tg_item", "id",
                                                QList<EditField>{{"name", "Adı", EditField::Kind::Text, 10, true, true},
                                                                 {"price", "Fiyat", EditField::Kind::Number}},
                                                TableEditor::Options{{{"hall", 1}}, "id", true});
    DataGrid grid;
    QVariantList written;
    TableGrid table(&grid, editor, {{"price", "Fiyat", GridColumn::Format::Money}, {"name", "Adı"}},
                    TableGrid::Options{}, &grid);
    table.setOnWritten([&](const QVariant &key) { written << key; });
    table.load();
    ASSERT_EQ(grid.rowCount(), 2); // the other hall's row is not this editor's
    EXPECT_EQ(grid.column("name"), 2);
    EXPECT_EQ(grid.columns().at(2).maxLength, 10);
    const QVariant tea = table.key(0);

    // An edit is written when the row is left; the stored row comes back (trimmed).
    grid.editCell(0, 2, QStringLiteral(" Demli çay "));
    grid.setCurrentRow(1);
    EXPECT_EQ(db.scalar("SELECT name FROM tg_item WHERE id = ?", {tea}).toString(), "Demli çay");
    EXPECT_EQ(grid.text(0, 2), "Demli çay");
    EXPECT_EQ(written, (QVariantList{tea}));

    // A new row: the key is the database's, the fixed hall is written.
    grid.editCell(2, 2, QStringLiteral("Su"));
    grid.editCell(2, 1, QStringLiteral("2,5"));
    EXPECT_TRUE(grid.post());
    ASSERT_EQ(grid.rowCount(), 3);
    const QVariant water = table.key(2);
    EXPECT_EQ(db.scalar("SELECT price FROM tg_item WHERE id = ? AND hall = 1", {water}).toDouble(), 2.5);
    EXPECT_FALSE(table.key(3).isValid()); // the new-row line

    // A duplicate is refused: the warning, nothing written, the row stays in editing.
    grid.editCell(3, 2, QStringLiteral("Kola"));
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(grid.post());
    EXPECT_EQ(DialogAnswers::lastShown().text, "Bu kayıt zaten var: tg_item");
    EXPECT_TRUE(grid.editing());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tg_item").toInt(), 4);
    DialogAnswers::push(AnswerOk);
    grid.editCell(3, 1, QStringLiteral("1.2.3"));
    EXPECT_FALSE(grid.post());
    EXPECT_EQ(DialogAnswers::lastShown().text, "'Fiyat': '1.2.3' geçerli bir sayı değil");
    grid.cancelEdits();

    // A delete asks first; "No" keeps the row.
    auto *remove = grid.findChild<QToolButton *>("navDelete");
    ASSERT_TRUE(remove->isEnabled());
    grid.setCurrentRow(1);
    DialogAnswers::push(AnswerNo);
    remove->click();
    EXPECT_EQ(DialogAnswers::lastShown().title, "Onay");
    EXPECT_EQ(DialogAnswers::lastShown().text, "Kayıt silinsin mi?");
    EXPECT_EQ(grid.rowCount(), 3);
    DialogAnswers::push(AnswerYes);
    remove->click();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tg_item WHERE name = 'Kola'").toInt(), 0);
    EXPECT_FALSE(DialogAnswers::hasPending());
    DialogAnswers::clear();
}
