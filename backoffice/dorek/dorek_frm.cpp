/*
 * Builds the service console and carries out its database jobs in the window's own slots, with
 * Maintenance doing the work. SQL from the editor, typed or put there by a button, goes through
 * runEditor(), which asks, checks the service code and runs the text as a batch. The clearing and
 * repair jobs go through perform(), whose result tells the caller whether to go on after a
 * database error. The backup handles its errors itself and takes its stamp from the clock label,
 * which ticks while the window is shown.
 */
#include "dorek_frm.h"

#include "app/db/db.h"
#include "app/install.h"
#include "backoffice/dorek/maintenance.h"
#include "backoffice/dorek/sql_editor.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "report/preview/template_editor.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The hourglass while a statement runs; put back however the work ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one matching restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    // A copy would restore a second time and take away a cursor set by someone else.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    // Can be called early, before a message box opens; the destructor then finds m_on false and
    // does nothing.
    void restore() {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

Tdorek_frm::Tdorek_frm(Db &db, report::Report *dorek, QWidget *parent)
    : MolvetWindow(QStringLiteral("dorek_frm"), QStringLiteral("Admin"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_report(dorek) {
    // Comes after the members are set, because buildContents() already uses m_db.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tdorek_frm::buildContents() {
    resize(900, 600);
    fitToScreen(this, ScreenFit::Centred);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SQL"));
    pager->addTab(page, QStringLiteral("SQL"));

    mmo1 = new SqlEditor({QStringLiteral("SELECT"), QStringLiteral("WHERE"), QStringLiteral("between"),
                          QStringLiteral("case"), QStringLiteral("begin"), QStringLiteral("go"), QStringLiteral("end"),
                          QStringLiteral("delete"), QStringLiteral("update")},
                         page);
    mmo1->setObjectName(QStringLiteral("mmo1"));

    // The statement of "BAKIM-2", kept out of sight.
    Edit1 = new QLineEdit(Maintenance(m_db).shrinkDatabase(), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // SpeedButton1Click() reads its statement from this field, so the text is fixed when the
    // window is built.
    Edit1->hide();

    DateLabel1 = new QLabel(page);
    DateLabel1->setObjectName(QStringLiteral("DateLabel1"));
    DateLabel1->setAlignment(Qt::AlignCenter);
    // The timer is only prepared here; FormShow() starts it and hideEvent() stops it.
    DateLabel1Timer = new QTimer(this);
    DateLabel1Timer->setInterval(1000);
    connect(DateLabel1Timer, &QTimer::timeout, this, &Tdorek_frm::DateLabel1Tick);

    QList<QPushButton *> buttons;
    // Creates a button, stores it through the member pointer and appends it to `buttons`, whose
    // order decides the place in the grid.
    const auto button = [&](QPushButton **member, const char *name, const QString &caption,
                            void (Tdorek_frm::*slot)()) {
        auto *b = new TouchButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter in a dialog could press one of these buttons.
        b->setAutoDefault(false);
        b->setMinimumHeight(TouchTargetHeight);
        connect(b, &QPushButton::clicked, this, slot);
        *member = b;
        buttons << b;
    };
    button(&btn1, "btn1", QStringLiteral("ÇALIŞTI&R "), &Tdorek_frm::btn1Click);
    button(&btn2, "btn2", QStringLiteral("BAKIM-1"), &Tdorek_frm::btn2Click);
    button(&SpeedButton1, "SpeedButton1", QStringLiteral("BAKIM-2"), &Tdorek_frm::SpeedButton1Click);
    button(&btn4, "btn4", QStringLiteral("DATABASE BACKUP"), &Tdorek_frm::btn4Click);
    button(&btn3, "btn3", QStringLiteral("Rapor Tasarım "), &Tdorek_frm::btn3Click);
    button(&btnkur, "btnkur", QStringLiteral("Satışları Sil"), &Tdorek_frm::btnkurClick);
    button(&btn5, "btn5", QStringLiteral("Yeni Kurulum"), &Tdorek_frm::btn5Click);
    button(&btn6, "btn6", QStringLiteral("Fix Pda"), &Tdorek_frm::btn6Click);
    button(&btn7, "btn7", QStringLiteral("Sayac Sıfırla"), &Tdorek_frm::btn7Click);

    // Two rows of five under the editor: the console's and the backup's, then the deletions and the clock.
    auto *grid = new QGridLayout;
    // Button 5 starts the second row and button 8 takes its fourth column, which leaves the fifth
    // for the clock. A tenth button would land in the clock's cell.
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons.at(i), i / 5, i % 5);
    grid->addWidget(DateLabel1, 1, 4);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(mmo1, 1);
    pageLayout->addLayout(grid);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pager);

    DateLabel1Tick();
    translationDone();
}

void Tdorek_frm::FormShow() {
    // Without this the label would show the time of the last tick until the timer first fires.
    DateLabel1Tick();
    DateLabel1Timer->start();
}

void Tdorek_frm::hideEvent(QHideEvent *event) {
    DateLabel1Timer->stop();
    MolvetWindow::hideEvent(event);
}

void Tdorek_frm::DateLabel1Tick() {
    DateLabel1->setText(Maintenance::stamp(Clock::now()));
}

// Catches DbError alone; another exception passes through to the caller, with the cursor restored
// by the destructor.
bool Tdorek_frm::perform(const std::function<void()> &work) {
    WaitCursor wait;
    try {
        work();
    } catch (const DbError &e) {
        // The box waits for the user, so the hourglass has to go before it opens.
        wait.restore();
        showWarning(this, QStringLiteral("Hata"), e.message());
        return false;
    }
    return true;
}

void Tdorek_frm::runEditor() {
    if (!askYesNo(this, windowTitle(), maintenance::Question))
        return;
    bool given = false;
    QString entry = inputText(this, maintenance::PwdTitle, maintenance::PwdPrompt, true, &given);
    // The verdict is kept apart because the entry is overwritten before any further box opens.
    const bool right = given && Installation::isServiceCode(m_db, entry);
    entry.fill(QLatin1Char('0'));
    entry.clear();
    // Cancelling the prompt ends quietly; a wrong code gets a warning. Neither reaches the batch.
    if (!given)
        return;
    if (!right) {
        showWarning(this, maintenance::WrongCodeCaption, maintenance::WrongCode);
        return;
    }
    Maintenance::BatchResult result;
    {
        // The inner block ends the hourglass before the result is shown.
        WaitCursor wait;
        result = Maintenance(m_db).runBatch(mmo1->toPlainText());
    }
    // `done` counts the commands completed before the error, so with 2 done the message names
    // command 3. The error text is inserted last, so a "%1" inside it is not taken for a
    // placeholder.
    if (result.failed)
        showMessage(
            this,
            QStringLiteral("%1\n\n%2. komut: %3").arg(maintenance::CodingError).arg(result.done + 1).arg(result.error));
    else
        showMessage(this, maintenance::Done);
}

void Tdorek_frm::btn1Click() {
    runEditor();
}

void Tdorek_frm::btn2Click() {
    // Replaces whatever was typed in the editor, and the statement stays there even if the
    // question is answered with no.
    mmo1->setPlainText(Maintenance(m_db).logTruncation());
    runEditor();
}

void Tdorek_frm::SpeedButton1Click() {
    mmo1->setPlainText(Edit1->text());
    runEditor();
}

void Tdorek_frm::btn4Click() {
    // Read before the work starts, so the backup carries the time shown when the button was
    // pressed.
    const QString sira = DateLabel1->text();
    Maintenance::BackupResult result;
    {
        WaitCursor wait;
        Maintenance maintenance(m_db);
        try {
            result = maintenance.backup(maintenance.backupFolder(), sira);
        } catch (const DbError &e) {
            // A thrown error is turned into a failed result, so both kinds of failure end in the
            // same warning below.
            result = {false, {}, e.message()};
        }
    }
    // The backup blocks the event loop, so the window is redrawn at once before the message box
    // covers it.
    repaint();
    if (result.ok)
        showMessage(this, QStringLiteral("%1\n%2").arg(maintenance::BackupDone, result.file));
    else
        showWarning(this, maintenance::WrongCodeCaption,
                    QStringLiteral("%1\n%2").arg(maintenance::BackupFailed, result.error));
}

void Tdorek_frm::btn3Click() {
    // Without a report from the main window the button does nothing.
    if (m_report)
        report::designReport(*m_report, this);
}

void Tdorek_frm::btnkurClick() {
    if (!askYesNo(this, windowTitle(), maintenance::ClearSalesQuestion))
        return;
    // The result is not needed: a failure has already been shown by perform(), and success is
    // silent.
    perform([this] { Maintenance(m_db).clearSales(); });
}

void Tdorek_frm::btn5Click() {
    if (!askYesNo(this, windowTitle(), maintenance::NewInstallationQuestion))
        return;
    // The users window opens only after the reset went through, and only if setUsersWindow()
    // supplied a callback.
    if (!perform([this] { Maintenance(m_db).newInstallation(); }))
        return;
    if (m_usersWindow)
        m_usersWindow();
}

void Tdorek_frm::btn6Click() {
    // Runs without a question first; the message appears only when perform() reports success.
    if (perform([this] { Maintenance(m_db).fixPda(); }))
        showMessage(this, maintenance::DoneUpper);
}

void Tdorek_frm::btn7Click() {
    if (perform([this] { Maintenance(m_db).resetRackCounter(); }))
        showMessage(this, maintenance::Done);
}

} // namespace molvet
