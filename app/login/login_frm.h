#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace molvet {

class AlertWindow;
class Db;

// What the login hands its cashier to: the main window, which then runs modally inside the login's loop.
class LoginHandOver {
public:
    virtual ~LoginHandOver() = default;
    virtual void showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) = 0;
};

// The login window: a cashier's code on the keypad opens the main window, which runs modally inside
// this window's own modal loop. "Kapat" ends the program.
class Tlogin_frm : public QDialog {
    Q_OBJECT
public:
    // launcher starts a companion program by its bare name (tests pass their own).
    Tlogin_frm(Db &db, LoginHandOver *mainWindow, const QString &terminalKey,
               std::function<bool(const QString &)> launcher = {}, QWidget *parent = nullptr);

    QString entry() const;
    QLineEdit *edt1Edit() const { return edt1; }
    AlertWindow *alert() const { return AdvAlertWindow1; }

    // The companion programs started when the window is created.
    static const QStringList &companionPrograms();

public Q_SLOTS:
    void btnBirClick();
    void btnGeriAlClick();
    void btnSilClick();
    void btnGirisClick();
    void btnIptalClick();
    // Only "Kapat" closes the window; Escape does not.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const std::function<bool(const QString &)> &launcher);
    void FormShow();

    Db &m_db;
    LoginHandOver *m_main;
    QString m_terminalKey;

    QLineEdit *sifre_ed;
    QLineEdit *edt1;
    AlertWindow *AdvAlertWindow1;
};

} // namespace molvet
