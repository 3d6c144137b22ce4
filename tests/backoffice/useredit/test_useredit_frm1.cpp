// The users window headless: adding a cashier and ticking a right that the code dialog then honours,
// the refusals with their texts and focus, a code changed in the list, loading and deleting a user,
// the keys, and the service staff list.
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "backoffice/useredit/useredit_frm1.h"
#include "backoffice/useredit/users.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

using namespace molvet;

namespace {

class UsereditTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        win = windows.useredit_frm1;
        ASSERT_NE(win, nullptr);
        win->show();
        list = test::child<DataGrid>(win, "dbgrd1");
    }
    void TearDown() override {
        if (list->editing())
            list->cancelEdits();
        win->hide();
        FloorTest::TearDown();
    }
    QLineEdit *edit(const char *name) { return test::child<QLineEdit>(win, name); }
    QComboBox *role() { return test::child<QComboBox>(win, "bolum"); }
    QPushButton *button(const char *name) { return test::child<QPushButton>(win, name); }
    void enter(const QString &name, const QString &code, const QString &bolum) {
        edit("username")->setText(name);
        edit("pwd")->setText(code);
        role()->setCurrentIndex(role()->findText(bolum));
    }
    // The list's row of a user, -1 when it is not shown.
    int rowOf(const QString &name) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->value(r, list->column("username")).toString() == name)
                return r;
        return -1;
    }
    QSqlRecord user(const QString &name) {
        const QList<QSqlRecord> rows = db().rows("SELECT * FROM Q_userkontrol WHERE username = ?", {name});
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }
    // The code dialog of the program, asked in a mode: true when it accepts the code.
    bool codeDialogAccepts(int mode, const QString &code) {
        Tsifresor_frm *dlg = windows.sifresor_frm;
        dlg->setTag(mode);
        dlg->show();
        test::child<QPushButton>(dlg, "btnSil")->click();
        test::typeOnKeypad(dlg, code);
        test::child<QPushButton>(dlg, "btnGiris")->click();
        const bool accepted = !dlg->isVisible() && dlg->result() == code;
        dlg->hide();
        return accepted;
    }

    Tuseredit_frm1 *win = nullptr;
    DataGrid *list = nullptr;
};

} // namespace

TEST_F(UsereditTest, CashierAddedThenTheTickedRightOpensManagement) {
    // The management menu finds the window by its instance name.
    EXPECT_EQ(main->window(QStringLiteral("useredit_frm1")), win);
    // "Kayıt &Sil" is on when the window first opens, "Çıkış" is off.
    EXPECT_TRUE(button("btndel")->isEnabled());
    EXPECT_FALSE(button("btncancel")->isEnabled());
    EXPECT_EQ(edit("pwd")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(list->columns().at(list->column("pwd")).masked);

    enter("Ali", "1234", users::Kasiyer);
    win->btn2Click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    const QSqlRecord ali = user("Ali");
    ASSERT_FALSE(ali.isEmpty());
    EXPECT_EQ(ali.value("bolum").toString(), users::Kasiyer);
    for (const users::RightColumn &r : users::rightColumns())
        EXPECT_EQ(ali.value(QString::fromLatin1(r.field)).toInt(), 0) << r.field;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = 'Ali' AND ACIKLAMA = 'Kasiyer'").toInt(), 1);
    // The entry is ready for the next user; the list shows the new one.
    EXPECT_TRUE(edit("username")->text().isEmpty() && edit("pwd")->text().isEmpty() && role()->currentText().isEmpty());
    EXPECT_TRUE(button("btnpost")->isEnabled());
    EXPECT_FALSE(button("btndel")->isEnabled());
    EXPECT_FALSE(button("btncancel")->isEnabled());
    const int row = rowOf("Ali");
    ASSERT_GE(row, 0);

    EXPECT_FALSE(codeDialogAccepts(CodeMode::ManagementRight, "1234"));
    // "Yonetim" ticked; meanwhile another terminal gives Ali the payment right. Leaving the row writes
    // the tick alone.
    list->setCurrentRow(row);
    list->editCell(row, list->column("yonetim"), true);
    db().exec("UPDATE Q_userkontrol SET hesap = 1 WHERE username = 'Ali'");
    EXPECT_EQ(user("Ali").value("yonetim").toInt(), 0);
    list->setCurrentRow(row == 0 ? 1 : 0);
    EXPECT_FALSE(list->editing());
    EXPECT_EQ(user("Ali").value("yonetim").toInt(), 1);
    EXPECT_EQ(user("Ali").value("hesap").toInt(), 1);
    EXPECT_EQ(user("Ali").value("pwd").toString(), "1234");
    EXPECT_TRUE(codeDialogAccepts(CodeMode::ManagementRight, "1234"));
}

TEST_F(UsereditTest, CodeInTheListRefusedKeepsTheRowInEditing) {
    enter("Ali", "1234", users::Garson);
    win->btn2Click();
    const int row = rowOf("Ali");
    ASSERT_GE(row, 0);
    const int pwd = list->column("pwd");
    struct Case {
        QString code;
        QString text; // the refusal shown
    };
    const Case cases[] = {
        {QString::fromLatin1(SampleRestaurant::AdminCode), users::CodeExistsText},
        {QStringLiteral("12ab"), users::CodeFormText},
        {QStringLiteral("0777"), users::CodeFormText},
        {QString(), QString()}, // empty: refused whatever the words
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        DialogAnswers::clear();
        list->setCurrentRow(row);
        list->editCell(row, pwd, c.code);
        DialogAnswers::push(AnswerOk);
        EXPECT_FALSE(list->post());
        EXPECT_TRUE(list->editing());
        ASSERT_EQ(DialogAnswers::shown().size(), 1);
        const ShownDialog said = DialogAnswers::lastShown();
        const QString words = said.text + said.content + said.instruction;
        if (!c.text.isEmpty()) {
            EXPECT_TRUE(words.contains(c.text)) << words.toStdString();
        }
        if (!c.code.isEmpty()) {
            EXPECT_FALSE(words.contains(c.code)) << words.toStdString();
        }
        list->cancelEdits();
        EXPECT_EQ(user("Ali").value("pwd").toString(), "1234");
        EXPECT_EQ(user(QStringLiteral("Mehmet Müdür")).value("pwd").toString(), SampleRestaurant::AdminCode);
    }
    // A code of no other user is taken.
    list->setCurrentRow(row);
    list->editCell(row, pwd, QStringLiteral("5151"));
    EXPECT_TRUE(list->post());
    EXPECT_EQ(user("Ali").value("pwd").toString(), "5151");
}

TEST_F(UsereditTest, RefusalsShowTheirTextAndFocus) {
    db().exec("INSERT INTO Q_Kasa (KASAADI) VALUES ('Bar')");
    struct Case {
        const char *name;
        const char *code;
        QString text;
        const char *focus; // nullptr: where it was
    };
    const Case cases[] = {
        {"", "5678", users::NoNameText, "username"},
        {"ADMIN", "5678", users::ReservedNameText, "username"},
        {"Can", "", users::NoCodeText, "pwd"},
        {"Ali Garson", "5678", QStringLiteral("Ali Garson") + users::NameExistsSuffix, "username"},
        {"Can", SampleRestaurant::WaiterCode, users::CodeExistsText, "pwd"},
        {"Bar", "5678", users::CashBoxNameText, nullptr},
    };
    const qint64 users0 = db().scalar("SELECT COUNT(*) FROM Q_userkontrol").toLongLong();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswers::clear();
        enter(QString::fromUtf8(c.name), QString::fromLatin1(c.code), users::Garson);
        edit("username")->setFocus();
        DialogAnswers::push(AnswerOk);
        win->btn2Click();
        ASSERT_EQ(DialogAnswers::shown().size(), 1);
        EXPECT_EQ(DialogAnswers::lastShown().text, c.text);
        EXPECT_EQ(win->focusWidget(), edit(c.focus ? c.focus : "username"));
        // The entry stays as typed.
        EXPECT_EQ(edit("username")->text(), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_userkontrol").toLongLong(), users0);
}

TEST_F(UsereditTest, LoadedUserIsDeletedWithItsFormRights) {
    enter("Ali", "1234", users::Kasiyer);
    win->btn2Click();
    db().exec("INSERT INTO Q_frm (PR_ID, PR_NAME, PR_INFO) VALUES (1, 'ayarlar_frm', 'Ali')");
    // "Kayıt &Sil" with no name asks nothing and deletes nothing.
    win->btndeleteClick();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());

    list->setCurrentRow(rowOf("Ali"));
    win->dbgrd1DblClick();
    EXPECT_EQ(edit("username")->text(), "Ali");
    EXPECT_EQ(edit("pwd")->text(), "1234");
    EXPECT_EQ(role()->currentText(), users::Kasiyer);
    EXPECT_FALSE(button("btnpost")->isEnabled());
    EXPECT_TRUE(button("btndel")->isEnabled() && button("btncancel")->isEnabled());

    // No keeps the user.
    DialogAnswers::push(AnswerNo);
    win->btndeleteClick();
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Ali") + users::DeleteQuestionSuffix);
    EXPECT_FALSE(user("Ali").isEmpty());

    DialogAnswers::clear();
    DialogAnswers::push(AnswerYes);
    DialogAnswers::push(AnswerOk);
    win->btndeleteClick();
    ASSERT_EQ(DialogAnswers::shown().size(), 2);
    EXPECT_EQ(DialogAnswers::lastShown().text, users::FormRightsDeletedText);
    EXPECT_TRUE(user("Ali").isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_frm").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = 'Ali'").toInt(), 1);
    EXPECT_EQ(rowOf("Ali"), -1);
    EXPECT_TRUE(edit("username")->text().isEmpty());
    EXPECT_FALSE(button("btndel")->isEnabled() || button("btncancel")->isEnabled());

    // "Çıkış" clears a loaded user and keeps the window open.
    list->setCurrentRow(0);
    win->dbgrd1DblClick();
    button("btncancel")->click();
    EXPECT_TRUE(edit("username")->text().isEmpty() && edit("pwd")->text().isEmpty());
    EXPECT_TRUE(button("btnpost")->isEnabled());
    EXPECT_TRUE(win->isVisible());
}

TEST_F(UsereditTest, EnterMovesOnAndEscapeCloses) {
    edit("username")->setFocus();
    QTest::keyClick(edit("username"), Qt::Key_Return);
    EXPECT_EQ(win->focusWidget(), edit("pwd"));
    QTest::keyClick(edit("pwd"), Qt::Key_Enter);
    EXPECT_EQ(win->focusWidget(), role());
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_FALSE(win->isVisible());
}

TEST_F(UsereditTest, ServiceStaffAreAppended) {
    auto *staff = test::child<DataGrid>(win, "dbgrd2");
    for (const char *name : {"Hasan", "Zeki"}) {
        staff->insertRow();
        staff->editCell(staff->rowCount(), staff->column("ARACNO"), QString::fromLatin1(name));
        ASSERT_TRUE(staff->post());
    }
    const QList<QSqlRecord> rows = db().rows("SELECT ARACNO FROM Q_U_Arac ORDER BY Q_UID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(0).toString(), "Zeki");
    // Shown again after the window is opened anew.
    win->hide();
    win->show();
    EXPECT_EQ(staff->rowCount(), 2);
}

// "Çıkış" only leaves a user's entry and is off until one is loaded; the window's own "Kapat" is
// always there to close it, also without a title bar.
TEST_F(UsereditTest, KapatClosesTheWindowWhileCikisIsOff) {
    win->show();
    EXPECT_FALSE(test::child<QPushButton>(win, "btncancel")->isEnabled());
    auto *close = test::child<QPushButton>(win, "btnKapat");
    EXPECT_TRUE(close->isVisible() && close->isEnabled());
    close->click();
    EXPECT_FALSE(win->isVisible());
}
