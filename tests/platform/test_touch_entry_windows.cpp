// The windows filled at the till carry the on-screen keyboard: a tap on each one's main entry opens it.
#include "support/fixtures.h"

#include "backoffice/dash/dash_frm.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "backoffice/kasaislem/kasaislem_frm.h"
#include "backoffice/kasarapor/kasarapor_frm.h"
#include "backoffice/raporlar/raporlar_frm.h"
#include "backoffice/urunler/urunler_frm.h"
#include "backoffice/useredit/useredit_frm1.h"
#include "payment/hesap/hesap_frm.h"
#include "platform/data_grid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace molvet;

namespace {

class TouchEntryWindowsTest : public test::FloorTest {};

// The line edit of an entry: the entry itself or the edit inside a spin box or date edit.
QLineEdit *editOf(QWidget *entry) {
    // A null entry passes through the cast as null and comes back as null, which the caller's
    // assertion reports.
    if (auto *edit = qobject_cast<QLineEdit *>(entry))
        return edit;
    return entry ? entry->findChild<QLineEdit *>() : nullptr;
}

// Brings the pages holding the widget to the front.
void bringForward(QWidget *w) {
    // The walk up stops at the window and switches every stack it passes, so a widget on a page
    // within a page becomes visible too. Without this a click would go to a hidden entry.
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(p->parentWidget()))
            pages->setCurrentWidget(p);
}

TEST_F(TouchEntryWindowsTest, ATapOnTheMainEntryOpensTheKeyboard) {
    struct Case {
        QWidget *window;
        const char *entry; // empty: the editor of a product's name in the products grid
        // Whether the number pad, not the letters, must be in view after the tap.
        bool digits;
    };
    const Case cases[] = {
        {windows.kasagiris1_frm, "borc", true},     {windows.kasagiris1_frm, "detay", false},
        {windows.kasagiris_frm, "borc", true},      {windows.kasaislem_frm, "tah_tar", true},
        {windows.useredit_frm1, "username", false}, {windows.dash_frm, "cxSpinEdit1", true},
        {windows.urunler_frm, "", false},           {windows.kasarapor_frm, "sbastar", true},
        {windows.raporlar_frm, "sbittar", true},    {windows.hesap_frm, "mik", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.entry);
        c.window->show();
        QApplication::processEvents();
        QLineEdit *edit = nullptr;
        if (*c.entry) {
            QWidget *entry = c.window->findChild<QWidget *>(QString::fromLatin1(c.entry));
            // If no widget carries this name, the window's first spin box or date edit stands for
            // it.
            if (!entry && QString::fromLatin1(c.entry) == QStringLiteral("cxSpinEdit1"))
                entry = c.window->findChild<QAbstractSpinBox *>();
            ASSERT_NE(entry, nullptr);
            bringForward(entry);
            edit = editOf(entry);
        } else {
            auto *grid = c.window->findChild<DataGrid *>(QStringLiteral("urnGrid"));
            ASSERT_NE(grid, nullptr);
            bringForward(grid);
            // Pending layout and show events are handled before a cell is edited.
            QApplication::processEvents();
            QTableView *view = grid->view();
            ASSERT_GT(view->model()->rowCount(), 0);
            // A product's name has no standing entry: its line edit exists only while the cell is
            // edited. So the ADI cell of the first row is opened for editing, which is why the
            // grid needs at least one row.
            view->setCurrentIndex(view->model()->index(0, grid->column(QStringLiteral("ADI"))));
            view->edit(view->currentIndex());
            QApplication::processEvents();
            // The view can hold other line edits, so visibility picks out the cell's editor.
            for (QLineEdit *e : view->findChildren<QLineEdit *>())
                if (e->isVisible())
                    edit = e;
        }
        ASSERT_NE(edit, nullptr);
        QApplication::processEvents();
        ASSERT_TRUE(edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton);
        // The search starts at this window, so a keyboard belonging to another one would not
        // satisfy it.
        auto *keyboard = c.window->findChild<QWidget *>(QStringLiteral("touchEntryWindow"));
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->findChild<QWidget *>(QStringLiteral("touchEntryPad"))->isVisible(), c.digits);
        // The keyboard must close with its window but still exist, since the same pointer is read
        // afterwards. Hiding also clears the screen for the next case.
        c.window->hide();
        EXPECT_FALSE(keyboard->isVisible());
    }
}

} // namespace
