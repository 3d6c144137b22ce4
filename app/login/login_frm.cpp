#include "login_frm.h"

#include "app/db/db.h"
#include "app/keypad.h"
#include "app/widgets/keypad_keys.h"
#include "app/login/login.h"
#include "platform/alert_window.h"
#include "platform/program_launcher.h"
#include "platform/serial_probe.h"

#include <QGridLayout>
#include <QKeyEvent>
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
    : QDialog(parent), m_db(db), m_main(mainWindow), m_terminalKey(terminalKey) {
    setObjectName(QStringLiteral("login_frm"));
    setWindowTitle(QStringLiteral("Kullanıcı Kodunuzu Giriniz"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    sifre_ed = new QLineEdit(QStringLiteral("0"), this);
    sifre_ed->setObjectName(QStringLiteral("sifre_ed"));
    sifre_ed->setEchoMode(QLineEdit::Password);
    sifre_ed->setAlignment(Qt::AlignCenter);
    sifre_ed->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 28pt;"));
    sifre_ed->installEventFilter(this);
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
    for (QPushButton *key : keys.characterKeys)
        connect(key, &QPushButton::clicked, this, &Tlogin_frm::btnBirClick);
    connect(keys.btnGeriAl, &QPushButton::clicked, this, &Tlogin_frm::btnGeriAlClick);
    connect(keys.btnSil, &QPushButton::clicked, this, &Tlogin_frm::btnSilClick);
    connect(keys.btnGiris, &QPushButton::clicked, this, &Tlogin_frm::btnGirisClick);
    connect(keys.btnIptal, &QPushButton::clicked, this, &Tlogin_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sifre_ed);
    layout->addLayout(keys.layout);

    FormCreate(launcher ? launcher : std::function<bool(const QString &)>(&startProgram));
}

QString Tlogin_frm::entry() const { return sifre_ed->text(); }

void Tlogin_frm::FormCreate(const std::function<bool(const QString &)> &launcher) {
    // The halls and their open totals are read once here so that a broken database shows at once.
    m_db.exec(QStringLiteral("SELECT hall_name, table_count FROM Q_Admin WHERE takeaway = 0 ORDER BY hall_name"));
    m_db.exec(QStringLiteral("SELECT hall_name, toplam, oran FROM Q_acikmasa ORDER BY hall_name"));
    // Companion programs, without arguments and without waiting; a missing one is skipped.
    for (const QString &program : companionPrograms())
        launcher(program);
}

void Tlogin_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tlogin_frm::FormShow() {
    const QString phone = Login::supportPhone(m_db);
    setWindowTitle(QStringLiteral("Kullanıcı Kodunuzu Giriniz - Molvet Destek : ") + phone);
    edt1->setText(Login::defaultHall(m_db, m_terminalKey));
    sifre_ed->setFocus();
}

void Tlogin_frm::btnBirClick() {
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    sifre_ed->setText(keypad::press(sifre_ed->text(), button->text(), keypad::LoginLimit));
}

void Tlogin_frm::btnGeriAlClick() { sifre_ed->setText(keypad::back(sifre_ed->text())); }

void Tlogin_frm::btnSilClick() { sifre_ed->setText(keypad::clear()); }

bool Tlogin_frm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == sifre_ed && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnGirisClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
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

void Tlogin_frm::btnIptalClick() { done(QDialog::Rejected); }

} // namespace molvet
