// The terminal settings window: one grid row per setting of a terminal, edited and saved by row.
#include "support/fixtures.h"

#include "app/install.h"
#include "app/rights.h"
#include "platform/dialog_answers.h"
#include "tableservice/clayar/clayar_frm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>

using namespace molvet;

namespace {

// These tests drive the terminal settings window through its own widgets and compare what it shows
// with what lands in Q_admin_c. Each starts from two rows, the one of Terminal and a second one,
// TERM-2, so that moving, deleting and writing to the wrong row can be told apart. The editors
// carry their column's name as object name, which lets the helpers find, retype and read back a
// setting by column alone. The window is shown before its editors are used, and an answer to a
// dialog is queued before the click that raises it.
struct TerminalSettingsFixture : test::FloorTest {
    Tclayar_frm *win = nullptr;

    void SetUp() override {
        test::FloorTest::SetUp();
        // Without a WHERE this reaches every row present, so it runs before TERM-2 is added: only
        // the rows already there get the code 3333.
        db().exec("UPDATE Q_admin_c SET garsonkodu = '3333'");
        db().exec("INSERT INTO Q_admin_c (clnum, pcadi, kolon) VALUES ('TERM-2', 'BAR-1', 4)");
        win = windows.clayar_frm;
    }

    QTableWidget *grid() const { return test::child<QTableWidget>(win, "cxDBVerticalGrid1"); }
    // Both the object name and the widget class must match, so a check box column asked for as
    // QLineEdit gives null and the failure names the column.
    template <class T> T *editor(const char *column) const {
        auto *e = win->findChild<T *>(QString::fromLatin1(column));
        EXPECT_NE(e, nullptr) << column;
        return e;
    }
    // Real key events are used because setText would bypass the field's validator. An empty text
    // sends no keys after Delete and so leaves the field cleared.
    void retype(const char *column, const QString &text) {
        QLineEdit *e = editor<QLineEdit>(column);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text while the terminal
    // is bound. A terminal without a row gives an invalid QVariant.
    QVariant stored(const char *column, const QString &terminal) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Q_admin_c WHERE clnum = ?").arg(QString::fromLatin1(column)),
                           {terminal});
    }
};

TEST_F(TerminalSettingsFixture, CaptionsInOrderWithoutTheKeyAndTheWaiterCodeMasked) {
    win->show();
    EXPECT_EQ(win->windowTitle(), "Client Setup");
    QStringList visible;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (!grid()->isRowHidden(r))
            visible << grid()->verticalHeaderItem(r)->text();
    // The comparison covers order and count as well as wording, so a setting that is added, moved
    // or hidden has to be changed here too.
    const QStringList expected = {"Pc Adı",
                                  "Default Pos",
                                  "Abiyer",
                                  "Ödeme Butonu",
                                  "Kolon",
                                  "Kritik Seviye Uyarı",
                                  "Mixed Mod",
                                  "Yönetim",
                                  "Ürün Ikram Gözüksün",
                                  "Iade Gözüksün",
                                  "ind Gözüksün",
                                  "cari Gözüksün",
                                  "transfer Gözüksün",
                                  "Isme masa",
                                  "hizlisatis Gözüksün",
                                  "Selfservis Gözüksün",
                                  "iade notu girsin",
                                  "Ortak depo",
                                  "Zayi girsin",
                                  "Uyarı Süresi",
                                  "Tahsilatları Şifrele",
                                  "Terazi Port",
                                  "Tek Tıklama Aktif",
                                  "Servis Bedeli Göster",
                                  "Sabit Garson Kodu",
                                  "IBM Entegrasyon",
                                  "Grup Sıra",
                                  "Ürün Sıra",
                                  "Gönder Adisyon"};
    EXPECT_EQ(visible, expected);

    // Nothing visible shows the terminal key or the waiter code.
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (grid()->isRowHidden(r))
            continue;
        // Rows edited by a check box fail this cast and are passed over. displayText() is what the
        // screen shows; text() would return the waiter code even when it is masked.
        if (auto *e = qobject_cast<QLineEdit *>(grid()->cellWidget(r, 0))) {
            EXPECT_NE(e->displayText(), Terminal);
            EXPECT_NE(e->displayText(), "3333");
        }
    }
    QLineEdit *waiterCode = editor<QLineEdit>("garsonkodu");
    EXPECT_EQ(waiterCode->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor<QLineEdit>("GonderAdisyon")->isReadOnly());
    EXPECT_TRUE(editor<QLineEdit>("GonderAdisyon")->text().isEmpty());
    EXPECT_EQ(editor<QLineEdit>("kolon")->text(), "6");
    EXPECT_TRUE(editor<QCheckBox>("mixedmod")->isChecked());
    EXPECT_FALSE(editor<QCheckBox>("kritik")->isChecked());
    EXPECT_EQ(editor<QLineEdit>("dpos")->text(), QString::fromUtf8(SampleRestaurant::Hall));
    // The label is the position counted from 1 followed directly by the row count: "12" is row 1
    // of 2, "22" row 2 of 2, and "00" an empty table.
    EXPECT_EQ(test::child<QLabel>(win, "lblInfo")->text(), "12");
    win->close();
}

TEST_F(TerminalSettingsFixture, EditSaveAndCancel) {
    win->show();
    // The outer spaces are there to be trimmed on saving, while the one inside the name has to
    // survive.
    retype("pcadi", QStringLiteral("  KASA ÖN  "));
    retype("abiyer", QString(60, QLatin1Char('x'))); // kept to the column's 50
    // The decimal sign typed is a comma: "1500,5" is stored as the number 1500.5 and shown with
    // the comma again when the row is revisited.
    retype("sorusure", QStringLiteral("1500,5"));
    retype("kolon", QStringLiteral("7.5")); // a whole number only: the "." is refused
    retype("garsonkodu", QStringLiteral("4444"));
    // One box starts clear and the other ticked, so the two clicks cover a change in each
    // direction, saved as 1 and 0.
    editor<QCheckBox>("kritik")->click();
    editor<QCheckBox>("mixedmod")->click();
    EXPECT_TRUE(win->isModified());
    test::child<QPushButton>(win, "btnNext")->click(); // moving on saves the row
    EXPECT_EQ(win->currentRow(), 1);
    EXPECT_EQ(test::child<QLabel>(win, "lblInfo")->text(), "22");
    EXPECT_EQ(editor<QLineEdit>("pcadi")->text(), "BAR-1");

    EXPECT_EQ(stored("pcadi", Terminal).toString(), "KASA ÖN");
    EXPECT_EQ(stored("abiyer", Terminal).toString(), QString(50, QLatin1Char('x')));
    EXPECT_DOUBLE_EQ(stored("sorusure", Terminal).toDouble(), 1500.5);
    // With the "." dropped, the keys 7 and 5 remain and make 75.
    EXPECT_DOUBLE_EQ(stored("kolon", Terminal).toDouble(), 75);
    EXPECT_EQ(stored("garsonkodu", Terminal).toString(), "4444");
    EXPECT_EQ(stored("kritik", Terminal).toInt(), 1);
    EXPECT_EQ(stored("mixedmod", Terminal).toInt(), 0);
    EXPECT_EQ(stored("yonetim", Terminal).toInt(), 1); // untouched
    EXPECT_EQ(stored("clnum", "TERM-2").toString(), "TERM-2");
    EXPECT_EQ(stored("pcadi", "TERM-2").toString(), "BAR-1");

    // Cancel gives the stored values back; "Post" saves without moving.
    retype("pcadi", QStringLiteral("YOK"));
    test::child<QPushButton>(win, "btnCancel")->click();
    EXPECT_EQ(editor<QLineEdit>("pcadi")->text(), "BAR-1");
    EXPECT_FALSE(win->isModified());
    retype("pcadi", QStringLiteral("BAR-2"));
    test::child<QPushButton>(win, "btnPost")->click();
    EXPECT_EQ(stored("pcadi", "TERM-2").toString(), "BAR-2");
    test::child<QPushButton>(win, "btnFirst")->click();
    EXPECT_EQ(editor<QLineEdit>("sorusure")->text(), "1500,5");

    // A change still being edited when the window closes is saved.
    retype("teraziport", QStringLiteral("/dev/ttyUSB0"));
    win->close();
    EXPECT_EQ(stored("teraziport", Terminal).toString(), "/dev/ttyUSB0");
    // Still two rows after all the saves, so each edit updated its row and none inserted a new
    // one.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_admin_c").toInt(), 2);
}

TEST_F(TerminalSettingsFixture, RowsAreDeletedButNeverAdded) {
    win->show();
    test::child<QPushButton>(win, "btnLast")->click();
    EXPECT_FALSE(test::child<QPushButton>(win, "btnNext")->isEnabled());
    // click() on a disabled button does nothing in Qt, so the window has to stay on the last row,
    // index 1.
    test::child<QPushButton>(win, "btnNext")->click();
    EXPECT_EQ(win->currentRow(), 1);
    EXPECT_EQ(win->rowCount(), 2);
    for (QPushButton *b : win->findChildren<QPushButton *>())
        EXPECT_FALSE(b->text().contains(QLatin1Char('+'))) << b->objectName().toStdString();

    DialogAnswers::push(AnswerNo);
    test::child<QPushButton>(win, "btnDelete")->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_admin_c").toInt(), 2);

    DialogAnswers::push(AnswerYes);
    test::child<QPushButton>(win, "btnDelete")->click();
    EXPECT_EQ(stored("clnum", "TERM-2"), QVariant());
    EXPECT_EQ(win->rowCount(), 1);
    // Deleting the last row moves the window back to the one before it, from index 1 to 0.
    EXPECT_EQ(win->currentRow(), 0);
    EXPECT_EQ(test::child<QLabel>(win, "lblInfo")->text(), "11");

    DialogAnswers::push(AnswerYes);
    test::child<QPushButton>(win, "btnDelete")->click();
    EXPECT_EQ(win->rowCount(), 0);
    EXPECT_EQ(test::child<QLabel>(win, "lblInfo")->text(), "00");
    EXPECT_FALSE(editor<QLineEdit>("pcadi")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(win, "btnDelete")->isEnabled());
    // With no row to act on, neither moving nor posting may create one; the count below stays 0.
    test::child<QPushButton>(win, "btnNext")->click();
    test::child<QPushButton>(win, "btnPost")->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_admin_c").toInt(), 0);
    win->close();

    // Opened again on an empty table: an empty grid.
    win->show();
    EXPECT_EQ(win->rowCount(), 0);
    EXPECT_EQ(win->currentRow(), -1);
    win->close();
}

// "Kolon" emptied or set to 0 would leave the next login with an empty map: the stored column count is
// kept and the window says so, while the rest of the row is saved, by "Post" or by moving on alike.
TEST_F(TerminalSettingsFixture, AnEmptiedColumnCountKeepsTheStoredOne) {
    // The cases run in order on the same row, so each expected count builds on the one before: 6
    // survives the two refused entries, then 8 replaces it and is what the end of the test starts
    // from.
    const struct {
        const char *typed;
        bool byMoving;
        double stored;
        bool told;
    } cases[] = {{"", false, 6, true}, {"0", true, 6, true}, {"8", false, 8, false}};
    win->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The case that saves by moving leaves the window on TERM-2, so each round returns to the
        // first row before typing.
        test::child<QPushButton>(win, "btnFirst")->click();
        DialogAnswers::clear();
        retype("kolon", QString::fromLatin1(c.typed));
        // A name unique to each case shows that this very save wrote the rest of the row, even
        // when the column count was refused.
        retype("pcadi", QStringLiteral("KASA-%1").arg(QString::fromLatin1(c.typed)));
        if (c.told)
            DialogAnswers::push(AnswerOk);
        test::child<QPushButton>(win, c.byMoving ? "btnNext" : "btnPost")->click();
        EXPECT_DOUBLE_EQ(stored("kolon", Terminal).toDouble(), c.stored);
        EXPECT_EQ(stored("pcadi", Terminal).toString(), QStringLiteral("KASA-%1").arg(QString::fromLatin1(c.typed)));
        // Nothing left in the queue means the message really appeared and used up its answer.
        EXPECT_EQ(DialogAnswers::pendingCount(), 0);
        if (c.told) {
            EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("message"));
            EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(QStringLiteral("Kolon")))
                << DialogAnswers::lastShown().text.toStdString();
        } else {
            EXPECT_TRUE(DialogAnswers::shown().isEmpty());
        }
    }
    win->close();

    // The settings themselves never write a count below 1.
    TerminalSettings settings(db());
    const qint64 id = stored("ID_MS", Terminal).toLongLong();
    // save() returns the captions of the settings it refused and still writes the others: kolon 0
    // is reported and stays 8, while pcadi becomes X.
    EXPECT_EQ(settings.save(id, {{QStringLiteral("kolon"), 0}, {QStringLiteral("pcadi"), QStringLiteral("X")}}),
              QStringList{QStringLiteral("Kolon")});
    EXPECT_DOUBLE_EQ(stored("kolon", Terminal).toDouble(), 8);
    EXPECT_EQ(stored("pcadi", Terminal).toString(), QStringLiteral("X"));
}

} // namespace
