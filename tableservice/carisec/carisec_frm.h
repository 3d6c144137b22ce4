#pragma once

#include "platform/window_base.h"
#include "tableservice/carisec/customer_picker.h"

#include <QList>
#include <QString>

#include <optional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace molvet {

class Db;
class MainWindowOps;
class TouchKeyboard;
class Tyenimusteri_frm;
struct Context;

// How the picker is used: for the current table ("Cari Seç": the choice goes into the context's cari_ed,
// "Cari Iptal" takes the customer off the table), or as a plain chooser (the invoice and the account
// window: only the chosen card is returned; cari_ed and the table stay as they are).
enum class PickerMode { Table, Choose };

// The customer picker "Müşteri Seçimi": the customer cards (never a hall's own account) searched by name
// or accounting code on the touch keyboard, the in-house hotel guests on the page "Rooms", a new card,
// the balances recomputed from the movements, and the customer taken off the table.
class Tcarisec_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tcarisec_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent = nullptr);

    void setNewCustomerWindow(Tyenimusteri_frm *window) { yenimusteri_frm = window; }

    // Shows the picker modally in the mode; returns the dialog's result (Accepted when a card or a room
    // was chosen, or the customer taken off).
    int pick(PickerMode mode);
    PickerMode mode() const { return m_mode; }
    // Empties the name search ("Cari Seç" does before it shows the picker).
    void clearNameSearch();

    // The current card of the list, which the callers read after the picker closes (none when the list
    // is empty).
    std::optional<PickerCard> currentCard() const;
    // The room chosen on "Rooms" (empty when a card was chosen).
    QString chosenRoom() const { return m_room; }

public Q_SLOTS:
    void btn5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btn31Click();
    void btncipClick();
    void Edit2Change();
    void edt1Change();
    void cxGrid1DBCardView1DblClick(int row, int column);
    void edt1Click();
    void Edit2Click();

protected:
    void buildContents() override;
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void FormClose();
    // Reopens the card list with a search; the last one is run again when the picker is shown.
    void search(CardSearch search, const QString &text);
    void showCards();
    void showRooms();
    void filterRooms();
    // The alphabet bar: the first card whose name begins with the letter.
    void jumpTo(const QString &letter);
    void showKeyboard(QLineEdit *target);
    // The buttons in a row under the list, or, while the keyboard is open, in two columns beside it.
    void placeButtons(bool besideKeyboard);

    Db &m_db;
    Context &m_context;
    MainWindowOps &m_main;
    CustomerPicker m_picker;
    Tyenimusteri_frm *yenimusteri_frm = nullptr;
    PickerMode m_mode = PickerMode::Table;
    CardSearch m_lastSearch = CardSearch::All;
    QString m_lastText;
    QList<PickerCard> m_cards;
    QList<GuestRoom> m_rooms;
    QString m_room;
    QLineEdit *m_keyboardTarget = nullptr;

    QPushButton *btn5 = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *btn31 = nullptr, *btncip = nullptr;
    QLabel *lbl1 = nullptr, *lbl2 = nullptr;
    QLineEdit *edt1 = nullptr, *Edit2 = nullptr, *edtfiltre = nullptr;
    QTabWidget *AdvOfficePager1 = nullptr;
    QWidget *AdvOfficePager11 = nullptr, *AdvOfficePager12 = nullptr, *alfabe = nullptr;
    QListWidget *DBAdvCardList1 = nullptr;
    QTableWidget *cxGrid1DBCardView1 = nullptr;
    TouchKeyboard *otom = nullptr;
    QBoxLayout *m_buttonRow = nullptr;
    QGridLayout *m_buttonGrid = nullptr;
};

} // namespace molvet
