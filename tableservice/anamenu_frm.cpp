/*
 * Builds the main window, runs it modally for the login and ends the program from its exit button.
 * The constructor creates the widgets and calls FormCreate, which takes the instance lock, shows
 * the splash and translates the captions. The login then calls showFromLogin, whose modal loop
 * leads through showEvent to FormShow, where the context and question timeout are set and the
 * timer starts. A database has to be given through setData before that show for the timeout to be
 * read.
 */
#include "anamenu_frm.h"

#include "app/db/db.h"
#include "app/inilang2.h"
#include "app/program_exit.h"
#include "platform/single_instance.h"
#include "platform/splash_screen.h"
#include "platform/task_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

// Every widget, the timer and both dialogs get this window as parent, so Qt deletes them with it.
Tanamenu_frm::Tanamenu_frm(const Options &options, QWidget *parent) : QDialog(parent), m_options(options) {
    setObjectName(QStringLiteral("anamenu_frm"));
    setWindowTitle(QStringLiteral("Molvet®"));

    btn5 = new QPushButton(QStringLiteral("Çıkış"), this);
    btn5->setObjectName(QStringLiteral("btn5"));
    cash_ed = new QLineEdit(this);
    cash_ed->setObjectName(QStringLiteral("cash_ed"));
    cash_ed->setReadOnly(true);
    lblpcadi = new QLabel(this);
    lblpcadi->setObjectName(QStringLiteral("lblpcadi"));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->hide();
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(2000);
    TaskDialog1 = new TaskDialog(this);
    TaskDialog1->setObjectName(QStringLiteral("TaskDialog1"));
    AdvSmoothSplashScreen1 = new SplashScreen(this);
    AdvSmoothSplashScreen1->setObjectName(QStringLiteral("AdvSmoothSplashScreen1"));

    auto *top = new QHBoxLayout;
    top->addWidget(cash_ed);
    top->addWidget(lblpcadi, 1);
    top->addWidget(btn5);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);

    connect(btn5, &QPushButton::clicked, this, &Tanamenu_frm::btn5Click);
    // Has to come last, as it uses the splash screen and translates the widgets created above.
    FormCreate();
}

void Tanamenu_frm::FormCreate() {
    // One copy per terminal: a second start ends every copy, itself included.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    // Comes after the lock, so a start that the lock ends shows no splash.
    if (m_options.splash) {
        AdvSmoothSplashScreen1->setProgramName(QStringLiteral("Molvet"));
        AdvSmoothSplashScreen1->showSplash();
    }
    TranslateWindow(this);
}

// The context and the hall must be stored before exec(), because showing the window runs FormShow,
// which reads both. The call blocks while the window is open.
void Tanamenu_frm::showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) {
    m_context.cash_ed = cashier;
    m_context.lblpcadi = terminalKey;
    m_defaultHall = defaultHall;
    cash_ed->setText(cashier);
    lblpcadi->setText(terminalKey);
    exec();
}

void Tanamenu_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs on every show event, so each one puts the hall back to the login's default and restarts the
// timer's 2000 ms interval. Without a database the question timeout stays as it was.
void Tanamenu_frm::FormShow() {
    m_context.pos_ed = m_defaultHall;
    if (m_db) {
        // The terminal's questions answer themselves after its sorusure milliseconds (0 = never).
        const int sorusure = m_db->scalar(QStringLiteral("SELECT sorusure FROM Q_admin_c WHERE clnum = ?"),
                                          {m_context.lblpcadi})
                                 .toInt();
        TaskDialog1->setTimeoutMs(sorusure);
    }
    tmr->start();
}

// Only answer 101 keeps the program running; any other result, including the default 100, goes on
// to the exit.
void Tanamenu_frm::btn5Click() {
    // The dialog is shared through taskDialog(), so an earlier question's settings are cleared
    // first.
    TaskDialog1->reset();
    TaskDialog1->setTitle(QStringLiteral("DIKKAT"));
    TaskDialog1->setIcon(TaskDialog::Icon::Question);
    TaskDialog1->setInstruction(QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "));
    TaskDialog1->setContent(QStringLiteral("Program Kapatılıyor"));
    TaskDialog1->setExpandedText(QStringLiteral("Devam Etmek İçin Onaylayınız"));
    TaskDialog1->setExpandControlTexts(QStringLiteral("Click to see more"), QStringLiteral("Click to hide"));
    TaskDialog1->addButton(100, QStringLiteral("Programdan Çıkış"));
    TaskDialog1->addButton(101, QStringLiteral("İşlemi İptal Et"));
    TaskDialog1->setDefaultAnswer(100);
    if (TaskDialog1->exec() == 101)
        return;
    tmr->stop();
    // Asked again, the lock exists: every other copy of the program ends, then this one.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    endProgramNow(0);
}

} // namespace molvet

namespace molvet {
void Tanamenu_frm::sayfa() {}
void Tanamenu_frm::masa_yenile() {}
void Tanamenu_frm::tmrTimer() {}
void Tanamenu_frm::salonlisteSelectItem() {}
void Tanamenu_frm::haberverCanDeleteMessage() {}
} // namespace molvet
