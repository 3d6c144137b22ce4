#pragma once

#include "platform/window_base.h"

#include <QString>

#include <functional>

class QLineEdit;

namespace molvet {

class AlertWindow;
class Db;
class KeypadEntry;

// What the login hands its cashier to: the main window, which then runs modally inside the login's loop.
class LoginHandOver {
public:
    virtual ~LoginHandOver() = default;
    virtual void showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) = 0;
};

// The login window: a cashier's code on the keypad opens the main window, which runs modally inside
// this window's own modal loop. Only "Kapat" closes it, which ends the program.
class Tlogin_frm : public MolvetWindow {
    Q_OBJECT
public:
    // launcher starts a companion program by its bare name (tests pass their own).
    Tlogin_frm(Db &db, LoginHandOver *mainWindow, const QString &terminalKey,
               std::function<bool(const QString &)> launcher = {}, QWidget *parent = nullptr);

    // The code typed so far.
    QString entry() const;

    // The caption, with the support telephone number when one is set.
    static QString loginCaption(const QString &supportPhone);

    // The companion programs started when the window is created.
    static const QStringList &companionPrograms();

public Q_SLOTS:
    // The character keys, the back key and "Sil" are the keypad entry's own; OK and Enter confirm here.
    void btnGirisClick();
    void btnIptalClick();

protected:
    void FormShow() override;

private:
    void FormCreate(const std::function<bool(const QString &)> &launcher);

    Db &m_db;
    LoginHandOver *m_main;
    QString m_terminalKey;

    QLineEdit *sifre_ed;
    QLineEdit *edt1;
    AlertWindow *AdvAlertWindow1;
    KeypadEntry *m_keypad;
};

} // namespace molvet
