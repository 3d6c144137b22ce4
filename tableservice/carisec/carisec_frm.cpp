/*
 * Lets the user choose a customer card or a hotel guest's room in a modal window and, in Table
 * mode, puts the chosen name or room number into the context. Each edit of a search field goes
 * through search, which stores the query, loads m_cards and refills the list, so that a list row
 * is an index into m_cards. The guest table and m_rooms are paired by row in the same way. The
 * widgets are built late, so pick and clearNameSearch call ensureContents before they touch one.
 * FormShow resets the window for a new choice, and hiding it puts the keyboard away.
 */
#include "carisec_frm.h"

#include "app/context.h"
#include "app/data/table_header.h"
#include "app/db/text_search.h"
#include "app/numbers.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_keyboard.h"
#include "tableservice/anamenu/main_window_ops.h"
#include "tableservice/carisec/yenimusteri_frm.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace molvet {

using namespace customer_picker;

namespace {

// jumpTo compares these letters as they stand with a folded name, so each must already be in the
// form that foldForSearch gives.
const QString Alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

QString cardText(const PickerCard &c) {
    return c.HESADI + QStringLiteral("\nGrup: ") + c.Grup + QStringLiteral("\nA.İnd.: ") + FloatToStr(c.auto_ind) +
           QStringLiteral("\nÜst Limit: ") + FloatToStr(c.ustlimit) + QStringLiteral("\nBakiye: ") +
           formatAmount(c.Bakiye);
}

// Without auto-default, Enter in a search field does not press one of these buttons. Without
// focus, a tap on a button leaves the cursor in the field being typed in.
TouchButton *touchButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

Tcarisec_frm::Tcarisec_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent)
    : MolvetWindow(QStringLiteral("carisec_frm"), QStringLiteral("Müşteri Seçimi"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_context(context), m_main(main), m_picker(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tcarisec_frm::buildContents() {
    resize(780, 560);
    fitToScreen(this, ScreenFit::Centred);
    buildLayout();
    // The connections come after buildLayout because the widget pointers are null until it has
    // run.
    connect(btn5, &QPushButton::clicked, this, &Tcarisec_frm::btn5Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tcarisec_frm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tcarisec_frm::SpeedButton2Click);
    connect(btn31, &QPushButton::clicked, this, &Tcarisec_frm::btn31Click);
    connect(btncip, &QPushButton::clicked, this, &Tcarisec_frm::btncipClick);
    connect(Edit2, &QLineEdit::textChanged, this, &Tcarisec_frm::Edit2Change);
    connect(edt1, &QLineEdit::textChanged, this, &Tcarisec_frm::edt1Change);
    connect(cxGrid1DBCardView1, &QTableWidget::cellDoubleClicked, this, &Tcarisec_frm::cxGrid1DBCardView1DblClick);
    connect(edtfiltre, &QLineEdit::textChanged, this, &Tcarisec_frm::filterRooms);
    // QLineEdit has no clicked signal, so the window watches the two search fields itself and
    // opens the keyboard from eventFilter.
    edt1->installEventFilter(this);
    Edit2->installEventFilter(this);
    translationDone();
}

void Tcarisec_frm::buildLayout() {
    lbl1 = new QLabel(QStringLiteral("Cari Kodu"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2 = new QLabel(QStringLiteral("Cari Ünvan"), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    for (QLineEdit **e : {&edt1, &Edit2}) {
        *e = new QLineEdit(this);
        (*e)->setMinimumHeight(TouchTargetHeight);
    }
    edt1->setObjectName(QStringLiteral("edt1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto *searches = new QHBoxLayout;
    searches->addWidget(lbl1);
    searches->addWidget(edt1, 1);
    searches->addWidget(lbl2);
    searches->addWidget(Edit2, 2);

    AdvOfficePager1 = new QTabWidget(this);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    AdvOfficePager1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 48px; }"));
    AdvOfficePager11 = new QWidget;
    AdvOfficePager11->setObjectName(QStringLiteral("AdvOfficePager11"));
    AdvOfficePager12 = new QWidget;
    AdvOfficePager12->setObjectName(QStringLiteral("AdvOfficePager12"));
    // The two pages were created without a parent; addTab hands them to the tab widget, which then
    // owns them.
    AdvOfficePager1->addTab(AdvOfficePager11, QStringLiteral("Cari Kartlar"));
    AdvOfficePager1->addTab(AdvOfficePager12, QStringLiteral("Rooms"));

    // The cards, and the alphabet bar in two rows under them.
    DBAdvCardList1 = new QListWidget(AdvOfficePager11);
    DBAdvCardList1->setObjectName(QStringLiteral("DBAdvCardList1"));
    DBAdvCardList1->setViewMode(QListView::IconMode);
    DBAdvCardList1->setMovement(QListView::Static);
    DBAdvCardList1->setResizeMode(QListView::Adjust);
    DBAdvCardList1->setWrapping(true);
    // A cell is 10 pixels wider and higher than the 220 by 100 item size set in showCards, which
    // leaves a gap between the cards.
    DBAdvCardList1->setGridSize(QSize(230, 110));
    DBAdvCardList1->setWordWrap(true);
    DBAdvCardList1->setSelectionMode(QAbstractItemView::SingleSelection);
    alfabe = new QWidget(AdvOfficePager11);
    alfabe->setObjectName(QStringLiteral("alfabe"));
    auto *letters = new QGridLayout(alfabe);
    letters->setContentsMargins(0, 0, 0, 0);
    letters->setSpacing(2);
    for (int i = 0; i < Alphabet.size(); ++i) {
        const QString letter = Alphabet.mid(i, 1);
        auto *b = new TouchButton(letter, alfabe);
        b->setObjectName(QStringLiteral("harf_") + letter);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(20);
        // The letter is captured by value because the loop's variable is gone by the time the
        // button is clicked.
        connect(b, &QPushButton::clicked, this, [this, letter] { jumpTo(letter); });
        // Thirteen letters fill a row: "m" (i = 12) ends the first at column 12, "n" (i = 13)
        // starts the second at column 0.
        letters->addWidget(b, i / 13, i % 13);
    }
    auto *cardsPage = new QVBoxLayout(AdvOfficePager11);
    cardsPage->addWidget(DBAdvCardList1, 1);
    cardsPage->addWidget(alfabe);

    // The in-house guests with a filter box.
    edtfiltre = new QLineEdit(AdvOfficePager12);
    edtfiltre->setObjectName(QStringLiteral("edtfiltre"));
    edtfiltre->setMinimumHeight(TouchTargetHeight);
    edtfiltre->setPlaceholderText(QStringLiteral("Filtre"));
    cxGrid1DBCardView1 = new QTableWidget(0, 4, AdvOfficePager12);
    cxGrid1DBCardView1->setObjectName(QStringLiteral("cxGrid1DBCardView1"));
    cxGrid1DBCardView1->setHorizontalHeaderLabels(
        {QStringLiteral("Oda No"), QStringLiteral("Misafir"), QStringLiteral("Pansiyon"), QStringLiteral("Uyruk")});
    cxGrid1DBCardView1->verticalHeader()->hide();
    cxGrid1DBCardView1->verticalHeader()->setDefaultSectionSize(TouchTargetHeight);
    cxGrid1DBCardView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBCardView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBCardView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBCardView1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *roomsPage = new QVBoxLayout(AdvOfficePager12);
    roomsPage->addWidget(edtfiltre);
    roomsPage->addWidget(cxGrid1DBCardView1, 1);

    // The keyboard gets a function instead of a fixed field, so one keyboard serves both search
    // fields through m_keyboardTarget.
    otom = lineEditKeyboard([this] { return m_keyboardTarget; }, this);
    otom->setObjectName(QStringLiteral("otom"));
    otom->hide();

    btn5 = touchButton(this, "btn5", QStringLiteral("&Seç"));
    SpeedButton1 = touchButton(this, "SpeedButton1", QStringLiteral("&Yeni Müşteri"));
    btn31 = touchButton(this, "btn31", QStringLiteral("B/A Güncelle"));
    btncip = touchButton(this, "btncip", QStringLiteral("Cari Iptal"));
    SpeedButton2 = touchButton(this, "SpeedButton2", QStringLiteral("&Kapat"));
    m_buttonRow = new QHBoxLayout;
    m_buttonGrid = new QGridLayout;
    m_buttonGrid->setSpacing(4);
    auto *keyboardRow = new QHBoxLayout;
    keyboardRow->addWidget(otom, 1);
    keyboardRow->addLayout(m_buttonGrid);
    // The keyboard starts hidden, so the buttons begin in the row, the same state FormClose
    // returns to.
    placeButtons(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searches);
    layout->addWidget(AdvOfficePager1, 1);
    layout->addLayout(keyboardRow);
    layout->addLayout(m_buttonRow);
}

// Under the keyboard a row of buttons would push the window past a 600 px screen, so the buttons move
// beside it while it is open.
void Tcarisec_frm::placeButtons(bool besideKeyboard) {
    const QList<QPushButton *> buttons = {btn5, SpeedButton1, btn31, btncip, SpeedButton2};
    for (QPushButton *b : buttons) {
        // A widget may sit in only one layout at a time. Removing it from a layout that does not
        // hold it does nothing, so this works from either arrangement and may be repeated.
        m_buttonRow->removeWidget(b);
        m_buttonGrid->removeWidget(b);
    }
    for (int i = 0; i < buttons.size(); ++i) {
        // In the grid the five buttons fill two columns: i = 3 (btncip) goes to row 1, column 1,
        // and i = 4 (SpeedButton2) to row 2, column 0.
        if (besideKeyboard)
            m_buttonGrid->addWidget(buttons[i], i / 2, i % 2);
        else
            m_buttonRow->addWidget(buttons[i]);
    }
}

// The mode must be set before exec, because FormShow and the click handlers read it. The call
// returns only when the picker closes.
int Tcarisec_frm::pick(PickerMode mode) {
    ensureContents();
    m_mode = mode;
    btncip->setVisible(mode == PickerMode::Table);
    return exec();
}

void Tcarisec_frm::clearNameSearch() {
    ensureContents();
    Edit2->clear();
}

void Tcarisec_frm::FormShow() {
    // The window is reused, so a room from an earlier showing must not be reported by chosenRoom
    // after a card is picked this time.
    m_room.clear();
    btncip->setVisible(m_mode == PickerMode::Table);
    // A field that held text runs its search again with the empty text.
    Edit2->clear();
    // clear signals a change only if there was text. With "ali" in Edit2 and "12" here, the name
    // search runs first and the code search second, so ByCode is the search that remains as the
    // last one.
    edt1->clear();
    // This ends in filterRooms, so text still standing in edtfiltre applies to the freshly read
    // guests too.
    showRooms();
    // Both fields are empty by now, and so is m_lastText. The query is still needed when neither
    // clear signalled, since cards may have changed in the database since the last showing.
    search(m_lastSearch, m_lastText);
    AdvOfficePager1->setCurrentWidget(AdvOfficePager11);
    Edit2->setFocus();
}

// Accepting, closing and Escape all hide the window, so the cleanup sits here and not in each
// handler.
void Tcarisec_frm::hideEvent(QHideEvent *event) {
    FormClose();
    MolvetWindow::hideEvent(event);
}

// Undoes showKeyboard step by step. The target is dropped so that the hidden keyboard points to no
// field.
void Tcarisec_frm::FormClose() {
    otom->hide();
    placeButtons(false);
    alfabe->show();
    m_keyboardTarget = nullptr;
}

bool Tcarisec_frm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == edt1)
            edt1Click();
        else if (watched == Edit2)
            Edit2Click();
    }
    // The press is only observed, not consumed here, so the line edit can still take the focus and
    // place its cursor.
    return MolvetWindow::eventFilter(watched, event);
}

// May be called while the keyboard is already open: a tap on the other search field then only
// changes the target, as the remaining steps repeat the present state.
void Tcarisec_frm::showKeyboard(QLineEdit *target) {
    m_keyboardTarget = target;
    // The keyboard takes the alphabet bar's place, so the picker keeps to the smallest screen.
    alfabe->hide();
    placeButtons(true);
    otom->show();
}

void Tcarisec_frm::edt1Click() {
    showKeyboard(edt1);
}

void Tcarisec_frm::Edit2Click() {
    showKeyboard(Edit2);
}

// The query is remembered so that FormShow, btn31Click and SpeedButton1Click can run it again.
// m_cards and the list must change together, since currentCard uses the list's row as an index.
void Tcarisec_frm::search(CardSearch how, const QString &text) {
    m_lastSearch = how;
    m_lastText = text;
    m_cards = m_picker.cards(how, text);
    showCards();
}

void Tcarisec_frm::showCards() {
    DBAdvCardList1->clear();
    for (int i = 0; i < m_cards.size(); ++i) {
        // Giving the list as parent appends the item and makes the list its owner. Row i therefore
        // shows m_cards[i], an order that sorting the widget would break.
        auto *item = new QListWidgetItem(cardText(m_cards[i]), DBAdvCardList1);
        item->setData(Qt::UserRole, i);
        item->setSizeHint(QSize(220, 100));
    }
    if (!m_cards.isEmpty())
        DBAdvCardList1->setCurrentRow(0);
}

// Fills the table in the order of m_rooms, because cxGrid1DBCardView1DblClick turns a table row
// straight into an index. setItem deletes the item a cell held before, so refilling leaks nothing.
void Tcarisec_frm::showRooms() {
    m_rooms = m_picker.rooms();
    cxGrid1DBCardView1->setRowCount(int(m_rooms.size()));
    for (int r = 0; r < m_rooms.size(); ++r) {
        const GuestRoom &g = m_rooms[r];
        const QString cells[] = {g.odano, g.musteriadi, g.pansiyon, g.uyruk};
        for (int c = 0; c < 4; ++c)
            cxGrid1DBCardView1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    filterRooms();
}

void Tcarisec_frm::filterRooms() {
    // Letter case aside, the Turkish way, as the card searches compare.
    const QString filter = foldForSearch(edtfiltre->text().trimmed());
    // Rows are hidden, not removed, so their numbers still match m_rooms. One matching cell is
    // enough and the text may stand anywhere in it: "12" keeps both room 112 and room 120. An
    // empty filter shows every row without looking at the cells.
    for (int r = 0; r < cxGrid1DBCardView1->rowCount(); ++r) {
        bool shown = filter.isEmpty();
        for (int c = 0; c < 4 && !shown; ++c)
            shown = foldForSearch(cxGrid1DBCardView1->item(r, c)->text()).contains(filter);
        cxGrid1DBCardView1->setRowHidden(r, !shown);
    }
}

// Looks only through the cards already loaded by the last search. Without a match the selection
// stays where it was; with one, the found card becomes the one that btn5Click takes.
void Tcarisec_frm::jumpTo(const QString &letter) {
    for (int i = 0; i < m_cards.size(); ++i)
        if (foldForSearch(m_cards[i].HESADI).startsWith(letter)) {
            DBAdvCardList1->setCurrentRow(i);
            DBAdvCardList1->scrollToItem(DBAdvCardList1->item(i));
            return;
        }
}

// Returns a copy, so the caller's card survives a later search. The row is -1 when nothing is
// selected, which the range check turns into no card.
std::optional<PickerCard> Tcarisec_frm::currentCard() const {
    const int row = DBAdvCardList1->currentRow();
    if (row < 0 || row >= m_cards.size())
        return std::nullopt;
    return m_cards[row];
}

// The name and code searches do not combine: the field edited last decides the list, even if the
// other one still holds text.
void Tcarisec_frm::Edit2Change() {
    search(CardSearch::ByName, Edit2->text());
}

void Tcarisec_frm::edt1Change() {
    search(CardSearch::ByCode, edt1->text());
}

// With no current card, or with one registered as a wristband customer, the picker stays open for
// another choice. The wristband check applies in both modes. Only the name is handed over here;
// the table's record is not written.
void Tcarisec_frm::btn5Click() {
    const std::optional<PickerCard> card = currentCard();
    if (!card)
        return;
    if (m_picker.onWristband(card->HESNO)) {
        showMessage(this, WristbandCustomer);
        return;
    }
    if (m_mode == PickerMode::Table)
        m_context.panel.cari_ed = card->HESADI;
    accept();
}

void Tcarisec_frm::cxGrid1DBCardView1DblClick(int row, int) {
    if (row < 0 || row >= m_rooms.size())
        return;
    // currentCard still returns the selected card after this, so callers tell a room choice by
    // chosenRoom. In Table mode the context receives the room number, not the guest's name.
    m_room = m_rooms[row].odano;
    if (m_mode == PickerMode::Table)
        m_context.panel.cari_ed = m_room;
    accept();
}

void Tcarisec_frm::btncipClick() {
    if (m_mode != PickerMode::Table)
        return;
    // Without a current table there is nothing to change in the database, and only the panel's
    // name is cleared below.
    if (!m_context.masano.isEmpty()) {
        TotalsResult totals;
        m_picker.takeOffTable(m_context.currentTable(), &totals);
        // The total stays unset if the table had no header to change; the context then keeps its
        // old value.
        if (totals.nonDiscountTotal)
            m_context.NonDiscountTotal = *totals.nonDiscountTotal;
        // Read after takeOffTable, so the context gets the recomputed header and not the one from
        // before the change.
        m_context.masahar = readHeader(m_db, m_context.currentTable());
    }
    m_context.panel.cari_ed.clear();
    m_main.sayfa();
    accept();
}

void Tcarisec_frm::btn31Click() {
    if (!askYesNo(this, UpdateCaption, UpdateQuestion))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each set needs its restore. If the update throws, the wait
    // cursor would otherwise stay on the whole application; the exception itself travels on.
    try {
        m_picker.updateBalances();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The cards show their new balances.
    search(m_lastSearch, m_lastText);
}

// Does nothing until setNewCustomerWindow has supplied the window. The last search runs again
// whether or not a card was added, and a new card appears only if it fits: after a name search for
// "ali", a new "Veli" is not listed.
void Tcarisec_frm::SpeedButton1Click() {
    if (!yenimusteri_frm)
        return;
    yenimusteri_frm->exec();
    search(m_lastSearch, m_lastText);
}

void Tcarisec_frm::SpeedButton2Click() {
    done(QDialog::Rejected);
}

} // namespace molvet
