#pragma once

#include "platform/window_base.h"

#include <QString>

#include <functional>

class QLabel;

namespace molvet {

class KeypadEntry;
struct Context;
struct PadRefusal;

// The numeric pad: one amount, percentage or quantity, checked by the rule its caller writes into Tag
// (10 to 15). A refused value is told in a task dialog that closes itself and leaves the pad open. After
// it returns the caller reads result(): "0" when cancelled (or a zero entry), else the typed number.
// The title-bar close button and Escape cancel like "Close".
class Tindt_frm : public MolvetWindow {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    explicit Tindt_frm(Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The entry as typed ("." as the decimal separator).
    QString result() const;
    // Callers set "0" before they ask; the split bill keeps its discount here between its handlers.
    void setResult(const QString &text);
    // The entry read as a number (0 when it is not one).
    double resultNumber() const;

    // The quantity of the main window's current order line, read when a transfer quantity is checked.
    void setLineQuantitySource(std::function<double()> source) { m_lineQuantity = std::move(source); }

    // The task text that tells a refused value: the refusal's texts, no icon.
    static TaskText refusalText(const PadRefusal &refusal);

    // A cancelled pad answers "0".
    void done(int result) override;

public Q_SLOTS:
    // The character keys, the back key and "Sil" are the keypad entry's own; OK and Enter confirm here.
    void btnIptalClick();
    void btnGirisClick();

protected:
    void FormShow() override;

private:
    Context &m_context;
    int m_tag = 0;
    std::function<double()> m_lineQuantity;

    QLabel *pnlSonuc;
    KeypadEntry *m_keypad;
};

} // namespace molvet
