#include "login_frm.h"

#include "app/db/db.h"
#include "app/keypad.h"
#include "app/login/login.h"
#include "app/widgets/keypad_entry.h"
#include "app/widgets/keypad_keys.h"
#include "platform/alert_window.h"
#include "platform/program_launcher.h"
#include "platform/serial_probe.h"
#include "platform/style.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

const QStringList &Tlogin_frm::companionPrograms() {
    static const QStringList programs{QStringLiteral("pda.exe"), QStringLiteral("ledrix.exe"),
                                      QStringLiteral("Ratelki")};
    return programs;
}

Tlogin_frm::Tlogin_frm(Db &db, LoginHandOver *mainWindow, const QString &terminalKey,
                       std::function<bool(const QString &)> launcher, QWidget *parent)
    : MolvetWindow(QStringLiteral("login_frm"), QStringLiteral("Kullanıcı Kodunuzu Giriniz"),
                   {.translated = false, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_main(mainWindow), m_terminalKey(terminalKey) {
    fitToScreen(this, ScreenFit::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    sifre_ed = new QLineEdit(QStringLiteral("0"), this);
    sifre_ed->setObjectName(QStringLiteral("sifre_ed"));
    sifre_ed->setAlignment(Qt::AlignCenter);
    sifre_ed->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 28pt;"));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->hide();
    AdvAlertWindow1 = new AlertWindow(nullptr);
    AdvAlertWindow1->setParent(this, AdvAlertWindow1->windowFlags());
    AdvAlertWindow1->setObjectName(QStringLiteral("AdvAlertWindow1"));
    AdvAlertWindow1->setText(QStringLiteral("Kullanıcı Şifresi Hatalı / Wrong Password"));
    AdvAlertWindow1->setPosition(AlertWindow::Position::BottomRight);
    AdvAlertWindow1->setOnTop(false);
    AdvAlertWindow1->setHideAfterMs(5000);

    const KeypadKeys keys = KeypadKeys::build(this, QStringLiteral("Kapat"));
    m_keypad = new KeypadEntry(sifre_ed, keypad::LoginLimit, this);
    m_keypad->connectKeys(keys);
    // A code is whole digits: no "00" or "." key; the empty entry shows as an empty field.
    keys.showNumberKeys(false);
    m_keypad->setMasked(true);
    connect(m_keypad, &KeypadEntry::confirmed, this, &Tlogin_frm::btnGirisClick);
    connect(keys.btnIptal, &QPushButton::clicked, this, &Tlogin_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sifre_ed);
    layout->addLayout(keys.layout);

    FormCreate(launcher ? launcher : std::function<bool(const QString &)>(&startProgram));
}

QString Tlogin_frm::loginCaption(const QString &supportPhone) {
    // Without a support number the caption names none.
    if (supportPhone.trimmed().isEmpty())
        return QStringLiteral("Kullanıcı Kodunuzu Giriniz");
    return QStringLiteral("Kullanıcı Kodunuzu Giriniz - Molvet Destek : ") + supportPhone;
}

QString Tlogin_frm::entry() const {
    return sifre_ed->text();
}

void Tlogin_frm::FormCreate(const std::function<bool(const QString &)> &launcher) {
    Login::readHallsAndOpenTotals(m_db);
    // Companion programs, without arguments and without waiting; a missing one is skipped. Told that
    // they are companions, they keep their windows below the login and leave it the focus.
    qputenv("MOLVET_COMPANION", "1");
    for (const QString &program : companionPrograms())
        launcher(program);
    qunsetenv("MOLVET_COMPANION");
}

void Tlogin_frm::FormShow() {
    setWindowTitle(loginCaption(Login::supportPhone(m_db)));
    edt1->setText(Login::defaultHall(m_db, m_terminalKey));
    sifre_ed->setFocus();
    // The login takes the keyboard's focus itself: without a window manager nobody hands it over, and a
    // companion started beside it must not keep it.
    activateWindow();
}

void Tlogin_frm::btnGirisClick() {
    const QString defaultHall = Login::defaultHall(m_db, m_terminalKey);
    edt1->setText(defaultHall);
    const std::optional<QString> cashier = Login::findCashier(m_db, sifre_ed->text());
    if (!cashier) {
        AdvAlertWindow1->showAlert();
        sifre_ed->clear();
        sifre_ed->setFocus();
        return;
    }
    // Every hall's bill-printer path is opened once as a serial port; the outcome is not used.
    for (const QString &port : Login::billPrinterPorts(m_db))
        probeSerialPort(port);
    AdvAlertWindow1->closeAlert();
    sifre_ed->clear();
    if (m_main) {
        hide();
        m_main->showFromLogin(*cashier, m_terminalKey, defaultHall);
    }
}

void Tlogin_frm::btnIptalClick() {
    done(QDialog::Rejected);
}

} // namespace molvet
