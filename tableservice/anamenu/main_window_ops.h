#pragma once

class QWidget;

namespace molvet {

class TaskDialog;
struct Context;
struct StageButtons;

// The operations of the main window that the windows it opens (order entry, payment, split bill, quick
// close, the customer picker) and the payment buttons' entry points call: the current context, the panel
// and map refreshes, the totals, the kitchen send, the refresh timer, the stage and payment buttons, and
// where to ask and tell. They call these instead of reaching into the main window's controls.
class MainWindowOps {
public:
    virtual Context &context() = 0;

    // Reloads the current table into the panel and the context, sets the stage buttons, redraws the map.
    virtual void masa_yenile() = 0;
    // Redraws the map of the current hall.
    virtual void sayfa() = 0;
    // Reloads the current table's lines, totals per product and header (and the context's masahar).
    virtual void reopenTable() = 0;
    // After lines were added to the current table: shows the new lines, their totals per product and the
    // header (and the context's masahar), without reading the lines already shown again.
    virtual void showNewLines() = 0;
    // Recomputes the current table's totals.
    virtual void servis_auto() = 0;
    // The timed-item update.
    virtual void oyunekleClick() = 0;
    // Sends the current table's queued lines to the kitchen.
    virtual void btnGonderClick() = 0;

    // The refresh timer: stopped while a window works on the table, started again (unless it runs)
    // when that window is left.
    virtual void stopRefresh() = 0;
    virtual void resumeRefresh() = 0;

    // The stage buttons: "Gönder" and "Adisyon", and the payment buttons when the stage decides them.
    virtual void setStage(const StageButtons &stage) = 0;
    // "Gönder".
    virtual void setSendEnabled(bool enabled) = 0;
    // The bill buttons "Hesap" and "Nakit".
    virtual void setBillButtonsEnabled(bool enabled) = 0;
    // The payment buttons "Hesap", "Nakit" and "Hızlı Hesap"; they follow the table's state again at the
    // next table-panel refresh.
    virtual void setPaymentEnabled(bool enabled) = 0;

    // Questions and notices shown on the main window: the window that parents a message box, and its task
    // dialog (nullptr when it has none).
    virtual QWidget *promptParent() = 0;
    virtual TaskDialog *promptDialog() = 0;

protected:
    ~MainWindowOps() = default;
};

} // namespace molvet
