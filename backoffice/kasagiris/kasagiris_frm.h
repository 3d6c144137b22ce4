#pragma once

#include "backoffice/kasagiris/cash_entry_window.h"

#include <functional>

namespace molvet {

// The cash-entry window of the customer account window: always a new entry for the logged-in cashier's
// box; with a field missing "Kaydet" does nothing; after a save it clears its fields and closes.
class Tkasagiris_frm : public CashEntryWindow {
    Q_OBJECT
public:
    Tkasagiris_frm(Db &db, Context &context, QWidget *parent = nullptr);

public Q_SLOTS:
    void AdvGlowButton1Click();

protected:
    void buildContents() override;
    void FormShow() override;
    void saved() override;
};

// The full cash-entry window of the cash-desk list: a new entry of any box with its date and time, or
// the correction or deletion ("Sil") of one of the desk's own entries. Rows of other kinds (bill
// collections, currency exchanges, transfers, expenses) open read-only with a notice.
class Tkasagiris1_frm : public CashEntryWindow {
    Q_OBJECT
public:
    Tkasagiris1_frm(Db &db, Context &context, QWidget *parent = nullptr);

    // Shows the window modally for a new entry.
    void openNew();
    // Shows the window modally for the cash-book row KAYIT_NO = kayitNo: a collection (Alacak) opens as
    // "Tahsilat", a payment (Borc) as "Tediye".
    void openEntry(qint64 kayitNo);
    // What the next show displays, without showing the window (openNew/openEntry call them).
    void prepareNew();
    void prepareEntry(qint64 kayitNo);

    // Called when the window closes, so the list shows the change; an error it throws is ignored.
    void setOnClose(std::function<void()> refresh) { m_onClose = std::move(refresh); }

    // The opening mode: "yeni", "Tahsilat" or "Tediye".
    QString mode() const;

public Q_SLOTS:
    void btn2Click();
    void btn4Click();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;
    void saved() override;

private:
    QLabel *lbl12 = nullptr;
    QPushButton *btn4 = nullptr;
    std::optional<qint64> m_pending;
    StoredCashEntry m_shown;
    std::function<void()> m_onClose;
};

} // namespace molvet
