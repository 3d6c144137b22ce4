// The on-screen keyboard of a form's entries: a tap opens it, its keys type through the entry, it keeps
// clear of the entry inside the screen, and it goes away on "Tamam", on a tap elsewhere and with the form.
#include "platform/touch_entry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// Every test starts from its own form holding one control for each case that matters: plain text,
// two validated numbers, a spin box, a read-only edit and an ordinary button. The controls are
// children of the form, so the raw pointers live as long as it does and are never deleted here.
class TouchEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(form.get());
        name = new QLineEdit(form.get());
        name->setMaxLength(3);
        amount = new QLineEdit(form.get());
        amount->setValidator(new QDoubleValidator(0, 999, 2, amount));
        count = new QLineEdit(form.get());
        count->setValidator(new QIntValidator(0, 99, count));
        spin = new QSpinBox(form.get());
        spin->setRange(0, 500);
        locked = new QLineEdit(form.get());
        locked->setReadOnly(true);
        other = new QPushButton(QStringLiteral("Başka"), form.get());
        // The casts give the list one element type; without them the loop could not deduce it from
        // mixed widget classes.
        for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(amount), static_cast<QWidget *>(count),
                           static_cast<QWidget *>(spin), static_cast<QWidget *>(locked), static_cast<QWidget *>(other)})
            layout->addWidget(w);
        form->setGeometry(QRect(100, 40, 300, 260));
        attachTouchEntry(form.get());
        form->show();
        // Later clicks and isVisible() checks depend on the form really being on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The keyboard is found by object name under the form at each call, and may be null. open()
    // counts null as closed, but padShown() and press() dereference it, so they belong after a
    // check that it is open.
    QWidget *keyboard() const { return form->findChild<QWidget *>(QStringLiteral("touchEntryWindow")); }
    bool open() const { return keyboard() && keyboard()->isVisible(); }
    bool padShown() const { return keyboard()->findChild<QWidget *>(QStringLiteral("touchEntryPad"))->isVisible(); }

    // The key of the shown keyboard or pad with this caption.
    void press(const QString &caption) {
        // Hidden keys are passed over, so a digit found on more than one key panel is pressed on
        // the one in view.
        for (QPushButton *b : keyboard()->findChildren<QPushButton *>())
            if (b->text() == caption && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no key " << caption.toStdString();
    }
    void tap(QWidget *w) {
        QWidget *target = w;
        // A spin box or date edit takes its typing in an inner line edit, so the click is sent
        // there.
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            target = s->findChild<QLineEdit *>();
        QTest::mouseClick(target, Qt::LeftButton);
    }

    std::unique_ptr<QWidget> form;
    QLineEdit *name = nullptr;
    QLineEdit *amount = nullptr;
    QLineEdit *count = nullptr;
    QSpinBox *spin = nullptr;
    QLineEdit *locked = nullptr;
    QPushButton *other = nullptr;
};

TEST_F(TouchEntryTest, TapOpensTheLettersAndKeysTypeIntoTheEntry) {
    EXPECT_FALSE(open());
    tap(name);
    ASSERT_TRUE(open());
    EXPECT_FALSE(padShown());
    // With a limit of 3 the first three keys make "AŞK" and the M is refused.
    for (const char *k : {"A", "Ş", "K", "M"})
        press(QString::fromUtf8(k));
    EXPECT_EQ(name->text(), QStringLiteral("AŞK")) << "the length limit holds";
    press(QStringLiteral("←"));
    EXPECT_EQ(name->text(), QStringLiteral("AŞ"));
    name->setCursorPosition(0);
    press(QStringLiteral("Ü"));
    EXPECT_EQ(name->text(), QStringLiteral("ÜAŞ")) << "typed at the cursor";
    EXPECT_EQ(amount->text(), QString());
}

TEST_F(TouchEntryTest, NumberEntriesGetThePadAndTheirValidatorDecides) {
    tap(count);
    ASSERT_TRUE(open());
    EXPECT_TRUE(padShown());
    // The range 0 to 99 leaves no room for a minus sign, an integer has no point, and 3 would make
    // 123. What remains is 1 and 2, so "12".
    for (const char *k : {"-", "1", ".", "2", "3"})
        press(QString::fromLatin1(k));
    EXPECT_EQ(count->text(), QStringLiteral("12"));

    tap(amount);
    EXPECT_TRUE(padShown());
    tap(spin);
    EXPECT_TRUE(open());
    EXPECT_TRUE(padShown());
    // The box shows 0 at first. Selecting it lets 4 replace it, and 2 then makes 42.
    spin->selectAll();
    press(QStringLiteral("4"));
    press(QStringLiteral("2"));
    EXPECT_EQ(spin->value(), 42);

    // This entry is created after attachTouchEntry() ran, so the keyboard must also serve entries
    // added later.
    auto *day = new QDateEdit(QDate(2026, 3, 1), form.get());
    day->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    day->show();
    tap(day);
    EXPECT_TRUE(padShown());
    day->setFocus();
    // The tap may have landed on another section, so the day is selected explicitly. Typing 1 and
    // 5 then turns day 1 into 15 and leaves month and year alone.
    day->setSelectedSection(QDateTimeEdit::DaySection);
    press(QStringLiteral("1"));
    press(QStringLiteral("5"));
    EXPECT_EQ(day->date(), QDate(2026, 3, 15));

    tap(name);
    EXPECT_FALSE(padShown());
}

TEST_F(TouchEntryTest, KeepsClearOfTheEntryInsideTheScreen) {
    const QRect area = form->screen()->availableGeometry();
    // The form is tried near the top and near the bottom of the screen, so the keyboard has to
    // change sides.
    for (int formTop : {area.top() + 10, area.bottom() - 200}) {
        form->move(area.left() + 20, formTop);
        QApplication::processEvents();
        for (QWidget *entry : {static_cast<QWidget *>(name), static_cast<QWidget *>(spin)}) {
            tap(entry);
            ASSERT_TRUE(open());
            const QRect kb = keyboard()->frameGeometry();
            // The entry's position is mapped to screen coordinates to match the keyboard window's
            // frame.
            const QRect at(entry->mapToGlobal(QPoint(0, 0)), entry->size());
            EXPECT_TRUE(area.contains(kb)) << kb.y() << " " << kb.height();
            EXPECT_FALSE(kb.intersects(at)) << "over the entry at " << at.y();
            // The half of the screen holding the entry's centre decides the side. On an area from
            // 0 to 799, an entry centred at 100 puts the keyboard's bottom at 799, and one centred
            // at 700 puts its top at 0.
            const bool upper = at.center().y() < area.center().y();
            EXPECT_EQ(upper ? kb.bottom() : kb.top(), upper ? area.bottom() : area.top());
        }
    }
}

TEST_F(TouchEntryTest, HidesOnTamamOnAnotherControlAndWithTheForm) {
    tap(name);
    ASSERT_TRUE(open());
    QTest::mouseClick(keyboard()->findChild<QPushButton *>(QStringLiteral("touchEntryDone")), Qt::LeftButton);
    EXPECT_FALSE(open());

    tap(name);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(open());

    tap(locked);
    EXPECT_FALSE(open()) << "a read-only entry takes no typing";
    name->setEnabled(false);
    tap(name);
    EXPECT_FALSE(open());
    name->setEnabled(true);

    tap(amount);
    ASSERT_TRUE(open());
    form->hide();
    EXPECT_FALSE(open());
}

} // namespace
