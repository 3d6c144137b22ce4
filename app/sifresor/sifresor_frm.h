#pragma once

#include "app/widgets/keypad_keys.h"

#include "app/rights.h"
#include "platform/window_base.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;

namespace molvet {

class Db;
class KeypadEntry;
class Tindt_frm;
struct Context;

// The code dialog: asks for a user's code, the hall password or a small number on the touch keys and
// checks it by the mode its caller writes into Tag. After it returns the caller reads result(): "0" for
// refused or cancelled, else the accepted entry. Depending on the mode it records the operator, sets the
// waiter, asks a second question in place, shows the numeric pad or opens the next window itself.
// Only "Close" and a passed check end the dialog; Escape does not.
class Tsifresor_frm : public MolvetWindow {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    // Shows the closed-bills window (mode 4447) or the cashier report (mode 44478) with the role mark
    // (11 an "Admin" code, 12 a "Kasiyer" code) modally, and returns when it closes.
    using RoleWindowOpener = std::function<void(int mode, int roleMark)>;

    Tsifresor_frm(Db &db, Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The entry: the typed code or number, "0" after a refusal or "Close".
    QString result() const;
    // The entry read as a number (0 when it is not one), for the number modes.
    double resultNumber() const;

    // The name of the user who passed the last user check (the authorising user of a discount or waste).
    QString bulusername() const { return m_bulusername; }
    // The role mark of the last passed closed-bills or cashier-report check.
    int roleMark() const { return m_roleMark; }

    // The pad that the discount and service checks show after a passed code.
    void setNumericPad(Tindt_frm *pad) { m_pad = pad; }
    // modes: the role checks whose window the opener shows (both unless said).
    void setRoleWindowOpener(RoleWindowOpener opener,
                             QList<int> modes = {CodeMode::ClosedBillsCheck, CodeMode::CashierReportCheck}) {
        m_roleWindowOpener = std::move(opener);
        m_roleWindowModes = std::move(modes);
    }
    // Whether the closed-bills or cashier-report check has a window to show.
    bool opensRoleWindow(int mode) const { return m_roleWindowOpener && m_roleWindowModes.contains(mode); }

public Q_SLOTS:
    // The character keys, the back key and "Sil" are the keypad entry's own; OK and Enter confirm here.
    void btnIptalClick();
    void btnGirisClick();
    void PnlSonucPropertiesChange();

protected:
    void FormShow() override;

private:
    void showPlain(bool plain);

    Db &m_db;
    Context &m_context;
    int m_tag = 0;
    QString m_bulusername;
    int m_roleMark = 0;
    Tindt_frm *m_pad = nullptr;
    RoleWindowOpener m_roleWindowOpener;
    QList<int> m_roleWindowModes;

    QLineEdit *PnlSonuc;
    KeypadEntry *m_keypad;
    KeypadKeys m_keys;
};

} // namespace molvet
