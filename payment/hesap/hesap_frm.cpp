/*
 * Spreads the amount due over the stored payment lines of a table and closes the table against
 * them. Keypad keys go to one of two text fields, chosen by the number held in the hidden field
 * bak; a change of nakit_ed is written at once to the selected line, and the grid is then filled
 * again from the stored lines. FormShow has to run before a close, since it sets the posting day,
 * reads the basis and opens the outside link. The closes all pass through runClose, which decides
 * whether the window ends, stays open or shows a new amount due.
 */
#include "hesap_frm.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/keypad.h"
#include "app/numbers.h"
#include "app/sifresor/sifresor_frm.h"
#include "app/widgets/keypad_entry.h"
#include "payment/close/close_context.h"
#include "payment/close/outside_link.h"
#include "payment/hesap/close_dialogs.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "tableservice/anamenu/main_window_ops.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The keypad's length limit, for the selected line and the amount received alike.
constexpr int EntryLimit = 15;

// Without focus of its own, a tapped key leaves the focus where it was, and with autoDefault off
// the Enter key does not press it. The name becomes the object name by which the widget can be
// found.
QPushButton *touchKey(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(64);
    return b;
}

// A line without an amount shows an empty cell, which keeps it apart from a line whose amount is
// 0.
QString amountText(const std::optional<double> &amount) {
    return amount ? FloatToStr(*amount) : QString();
}

// What the keypad has built so far: an empty entry and a lone "." pay nothing yet.
std::optional<double> amountOf(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return 0.0;
    // An entry that cannot be read gives no value, and both callers then leave the stored amount
    // or the change as it was.
    return parseEntry(t);
}

// The amount rule on a keypad entry ("Tutar" of the line, "Alınan"): a key that takes the entry beyond
// it is not taken, and a notice that does not stop the typing says why.
bool withinAmountRule(QWidget *window, QLineEdit *edit, const QString &field) {
    // The last accepted text is kept as a dynamic property on the field itself, so nakit_ed and
    // puzeri each remember their own.
    static const char *const Taken = "molvetTakenEntry";
    const AmountEntry entry = readAmount(edit->text().trimmed());
    // Only an entry that is too long is turned back here; any other fault passes and is left to
    // amountOf.
    if (entry.fault != AmountFault::TooLong) {
        edit->setProperty(Taken, edit->text());
        return true;
    }
    {
        // Back to the entry before the key (a key may add several characters: "000").
        const QVariant before = edit->property(Taken);
        // Without the blocker, putting the old text back would raise textChanged and enter the
        // calling slot a second time.
        const QSignalBlocker block(edit);
        // Before any entry has been accepted there is nothing to return to, so keypad::back
        // shortens the text instead.
        edit->setText(before.isValid() ? before.toString() : keypad::back(edit->text()));
    }
    showNotice(window, amountRefusal(field, entry.fault));
    return false;
}

} // namespace

Thesap_frm::Thesap_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent)
    : MolvetWindow(QStringLiteral("hesap_frm"), QStringLiteral("Hesap Ödeme"),
                   {.translated = true, .escapeCloses = false, .taskDialog = true}, parent),
      m_db(db), m_context(context), m_main(main) {
    // The components may be built later than this, so the widget pointers can still be null once
    // the constructor has returned.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Thesap_frm::buildContents() {
    FormCreate();
}

// Defined here because m_outside is a unique_ptr to Db, which the header only declares; deleting
// it needs the complete type.
Thesap_frm::~Thesap_frm() = default;

// The order matters: buildLayout creates the widgets that the connections use, and
// buildExchangePage needs the second page and btn7 from it.
void Thesap_frm::FormCreate() {
    resize(750, 669);
    fitToScreen(this, ScreenFit::Centred);
    buildLayout();

    // The twelve keys share one slot, which tells them apart by the caption of the sender.
    for (QPushButton *key :
         {btnYedi, btnSekiz, btnDokuz, btnDort, btnAlti, btnBir, btnIki, btnUc, btnBes, btnSifir, btnUcSifir, btnNokta})
        connect(key, &QPushButton::clicked, this, &Thesap_frm::btnSifirClick);
    connect(btnGeriAl, &QPushButton::clicked, this, &Thesap_frm::btnGeriAlClick);
    connect(btnSil, &QPushButton::clicked, this, &Thesap_frm::btnSilClick);
    connect(btn4, &QPushButton::clicked, this, &Thesap_frm::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &Thesap_frm::btn5Click);
    connect(dbgrd1, &QTableWidget::cellClicked, this, &Thesap_frm::dbgrd1CellClick);
    // This signal also fires when code changes an item, so showLines has to block the grid's
    // signals while it fills it.
    connect(dbgrd1, &QTableWidget::itemChanged, this, &Thesap_frm::dbgrd1ItemChanged);
    connect(nakit_ed, &QLineEdit::textChanged, this, &Thesap_frm::nakit_edPropertiesChange);
    connect(puzeri, &QLineEdit::textChanged, this, &Thesap_frm::puzeriPropertiesChange);
    connect(btn1, &QPushButton::clicked, this, &Thesap_frm::btn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Thesap_frm::SpeedButton1Click);
    connect(btn2, &QPushButton::clicked, this, &Thesap_frm::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Thesap_frm::btn3Click);
    connect(btn_ikram, &QPushButton::clicked, this, &Thesap_frm::btn_ikramClick);
    connect(btn_odenmez, &QPushButton::clicked, this, &Thesap_frm::btn_odenmezClick);
    buildExchangePage();
    translationDone();
}

void Thesap_frm::buildLayout() {
    AdvOfficePager1 = new QTabWidget(this);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    AdvOfficePager1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 48px; }"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvOfficePage1"));
    auto *exchange = new QWidget;
    // buildExchangePage looks the page up by this exact name; the two must be changed together.
    exchange->setObjectName(QStringLiteral("AdvOfficePage2"));
    AdvOfficePager1->addTab(page, QStringLiteral("Hesap Ödeme"));
    AdvOfficePager1->addTab(exchange, QStringLiteral("Döviz Bozdurma"));

    dbgrd1 = new QTableWidget(0, 2, page);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels({QStringLiteral("Ödeme"), QStringLiteral("Tutar")});
    dbgrd1->verticalHeader()->hide();
    dbgrd1->verticalHeader()->setDefaultSectionSize(TouchTargetHeight);
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers reach only the amount column, because showLines takes the editable flag from
    // the items of column 0.
    dbgrd1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    dbgrd1->setColumnWidth(0, 200);
    dbgrd1->setColumnWidth(1, 111);
    dbgrd1->horizontalHeader()->setStretchLastSection(true);

    // Stores the new field in the member and also returns it, so that a call can go on to make it
    // read-only.
    const auto field = [page](QLineEdit **member, const char *name, const QString &text) {
        auto *e = new QLineEdit(text, page);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumHeight(40);
        QFont f = e->font();
        f.setPointSize(16);
        f.setBold(true);
        e->setFont(f);
        *member = e;
        return e;
    };
    field(&tutar_ed, "tutar_ed", QString())->setReadOnly(true);
    field(&puzeri, "puzeri", QStringLiteral("0"));
    field(&p1, "p1", QString())->setReadOnly(true);
    // The amount due takes no typing; the amount received is built on the keypad.
    tutar_ed->setFocusPolicy(Qt::NoFocus);
    // QLineEdit has no signal for a click, so the press that makes this field the keypad's target
    // is caught in eventFilter.
    puzeri->installEventFilter(this);
    // The hidden fields: the keypad entry of the selected line, the keypad's target and the posting day.
    nakit_ed = new QLineEdit(QStringLiteral("0"), this);
    nakit_ed->setObjectName(QStringLiteral("nakit_ed"));
    nakit_ed->hide();
    // Holds a Target as its number; the 1 is Target::Line and stands until FormShow sets the
    // target to None.
    bak = new QLineEdit(QStringLiteral("1"), this);
    bak->setObjectName(QStringLiteral("bak"));
    bak->hide();
    tarih = new QDateEdit(this);
    tarih->setObjectName(QStringLiteral("tarih"));
    tarih->hide();
    m_nakit = new KeypadEntry(nakit_ed, EntryLimit, this);
    m_puzeri = new KeypadEntry(puzeri, EntryLimit, this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("G.Toplam"), tutar_ed);
    fields->addRow(QStringLiteral("Alınan"), puzeri);
    fields->addRow(QStringLiteral("Para Üstü"), p1);

    struct Key {
        QPushButton **member;
        const char *name;
        const char *caption;
        int row, column;
    };
    // For the digit keys and the point the caption is also the input, since btnSifirClick passes
    // it on: "00" enters two zeros with one tap. Changing such a caption changes what the key
    // types.
    const Key keys[] = {
        {&btnYedi, "btnYedi", "7", 0, 0},   {&btnSekiz, "btnSekiz", "8", 0, 1},
        {&btnDokuz, "btnDokuz", "9", 0, 2}, {&btnGeriAl, "btnGeriAl", "⌫", 0, 3},
        {&btnDort, "btnDort", "4", 1, 0},   {&btnBes, "btnBes", "5", 1, 1},
        {&btnAlti, "btnAlti", "6", 1, 2},   {&btnSil, "btnSil", "Sil", 1, 3},
        {&btnBir, "btnBir", "1", 2, 0},     {&btnIki, "btnIki", "2", 2, 1},
        {&btnUc, "btnUc", "3", 2, 2},       {&btn4, "btn4", "Tümü", 2, 3},
        {&btnSifir, "btnSifir", "0", 3, 0}, {&btnUcSifir, "btnUcSifir", "00", 3, 1},
        {&btnNokta, "btnNokta", ".", 3, 2}, {&btn5, "btn5", "Kalan", 3, 3},
    };
    auto *pad = new QGridLayout;
    pad->setSpacing(4);
    for (const Key &k : keys) {
        *k.member = touchKey(page, k.name, QString::fromUtf8(k.caption));
        pad->addWidget(*k.member, k.row, k.column);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(dbgrd1, 1);
    left->addLayout(fields);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(left, 1);
    pageLayout->addLayout(pad);

    struct Button {
        QPushButton **member;
        const char *name;
        const char *caption;
    };
    const Button buttons[] = {{&btn1, "btn1", "Hesap Al"},        {&SpeedButton1, "SpeedButton1", "Seç Kapat"},
                              {&btn_ikram, "btn_ikram", "Ikram"}, {&btn_odenmez, "btn_odenmez", "Ödenmez"},
                              {&btn7, "btn7", "Oda Kredi"},       {&btn3, "btn3", "&Fatura"},
                              {&btn2, "btn2", "&Kapat"}};
    auto *bottom = new QHBoxLayout;
    for (const Button &b : buttons) {
        *b.member = touchKey(this, b.name, QString::fromUtf8(b.caption));
        bottom->addWidget(*b.member);
    }
    for (QPushButton *red : {btn_ikram, btn_odenmez})
        red->setStyleSheet(QStringLiteral("color: white; background-color: #c0392b;"));
    // Stays hidden until FormShow has read whether the hall belongs to a hotel.
    btn7->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AdvOfficePager1, 1);
    layout->addLayout(bottom);
}

// Made anew at each call, so it follows the context's current table instead of holding on to an
// earlier one.
PaymentLines Thesap_frm::paymentLines() const {
    return PaymentLines(m_db, m_context.currentTable());
}

void Thesap_frm::readBasis() {
    m_basis = ClosingBasis::read(m_db, m_context.currentTable());
}

void Thesap_frm::setAmountDue(double amount) {
    // The opener calls this before the first show, when tutar_ed may not have been built yet.
    ensureContents();
    // Calculations use this number; tutar_ed only displays it.
    m_due = amount;
    tutar_ed->setText(FloatToStr(amount));
}

void Thesap_frm::FormShow() {
    // The posting day of every close of the window, also when it opens without payment lines.
    tarih->setDate(Clock::today());
    // Read before the outside link is tried, so the basis belongs to this showing even when the
    // method returns early.
    readBasis();
    if (!openOutsideLink(m_db, m_context.lblpcadi, m_outside)) {
        // The window opens without payment lines.
        showNotice(this, OutsideLinkFailed);
        // With no rows there is no current line, and currentSira then gives -1, so keypad input is
        // stored nowhere.
        dbgrd1->setRowCount(0);
        return;
    }
    dbgrd1->setColumnWidth(0, 200);
    btn7->setVisible(readHall(m_db, m_context.pos_ed).otel);
    showExchangePage();
    paymentLines().prepare();
    // The keys do nothing until a line or the received amount is tapped.
    setTarget(Target::None);
    // The grid may still hold the rows and selection of an earlier showing. Unblocked, the reset
    // to 0 would run nakit_edPropertiesChange and store 0 on that selected line.
    nakit_ed->blockSignals(true);
    nakit_ed->setText(QStringLiteral("0"));
    nakit_ed->blockSignals(false);
    puzeri->setText(QStringLiteral("0"));
    // Setting puzeri to 0 does not touch the change, because its slot ignores that text, so p1 is
    // cleared separately.
    p1->clear();
    showLines();
    if (dbgrd1->rowCount() > 0)
        dbgrd1->setCurrentCell(0, 0);
}

void Thesap_frm::showLines() {
    // The items are updated in place: this also runs from the grid's own edit of an item.
    const QSignalBlocker block(dbgrd1);
    const QList<PaymentRow> lines = paymentLines().rows();
    if (dbgrd1->rowCount() != lines.size())
        dbgrd1->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        // Items are created only where a row has none: when the grid grows from two rows to three,
        // just the third gets new ones.
        QTableWidgetItem *type = dbgrd1->item(r, 0);
        if (!type) {
            type = new QTableWidgetItem;
            type->setFlags(type->flags() & ~Qt::ItemIsEditable);
            dbgrd1->setItem(r, 0, type);
        }
        type->setText(lines[r].odeme);
        // The line's number travels with the row in the first column; currentSira and
        // dbgrd1ItemChanged find the stored line through it.
        type->setData(Qt::UserRole, lines[r].sira);
        QTableWidgetItem *amount = dbgrd1->item(r, 1);
        if (!amount) {
            amount = new QTableWidgetItem;
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgrd1->setItem(r, 1, amount);
        }
        amount->setText(amountText(lines[r].tutar));
    }
}

// Gives -1 when no row is current or the row has no item yet, and callers take a negative number
// as no line.
int Thesap_frm::currentSira() const {
    const int row = dbgrd1->currentRow();
    if (row < 0 || !dbgrd1->item(row, 0))
        return -1;
    return dbgrd1->item(row, 0)->data(Qt::UserRole).toInt();
}

void Thesap_frm::setTarget(Target t) {
    bak->setText(QString::number(int(t)));
}

Thesap_frm::Target Thesap_frm::target() const {
    // Empty or unknown text falls to the default, so the keypad then has no target.
    switch (bak->text().toInt()) {
    case int(Target::Line):
        return Target::Line;
    case int(Target::Received):
        return Target::Received;
    default:
        return Target::None;
    }
}

// A null result means that the key press is dropped without a message.
KeypadEntry *Thesap_frm::targetEntry() const {
    switch (target()) {
    case Target::Line:
        return m_nakit;
    case Target::Received:
        return m_puzeri;
    case Target::None:
        break;
    }
    return nullptr;
}

bool Thesap_frm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == puzeri && event->type() == QEvent::MouseButtonPress)
        puzeriClick();
    // The press is passed on after the target is set, so the field still takes the focus and
    // places its cursor as usual.
    return MolvetWindow::eventFilter(watched, event);
}

void Thesap_frm::btnSifirClick() {
    // sender() is null when the slot is called directly and not through a signal, hence the check
    // of key below.
    auto *key = qobject_cast<QPushButton *>(sender());
    if (KeypadEntry *entry = targetEntry(); entry && key)
        entry->press(key->text());
}

void Thesap_frm::btnGeriAlClick() {
    if (KeypadEntry *entry = targetEntry())
        entry->back();
}

void Thesap_frm::btnSilClick() {
    if (KeypadEntry *entry = targetEntry())
        entry->clear();
}

void Thesap_frm::btn4Click() {
    // Goes through nakit_ed whatever the keypad's target is, so the change slot stores the whole
    // amount on the selected line as if it had been typed.
    nakit_ed->setText(FloatToStr(m_due));
}

void Thesap_frm::btn5Click() {
    nakit_ed->setText(FloatToStr(paymentLines().remaining(m_due)));
}

// The tapped row is already current when this runs. If the entry still held 50 from another line,
// its reset to 0 raises the change slot and stores 0 on the tapped line, which starts its entry
// afresh.
void Thesap_frm::dbgrd1CellClick(int, int) {
    setTarget(Target::Line);
    nakit_ed->setText(QStringLiteral("0"));
}

// Each change is stored, not just the finished amount: building 125 writes 1, then 12, then 125 to
// the line.
void Thesap_frm::nakit_edPropertiesChange() {
    const int sira = currentSira();
    if (sira < 0)
        return;
    // The keypad builds digits and one "."; what it has built so far is stored on the line.
    if (!withinAmountRule(this, nakit_ed, QStringLiteral("Tutar")))
        return;
    const std::optional<double> amount = amountOf(nakit_ed->text());
    if (!amount)
        return;
    paymentLines().setAmount(sira, amount);
    // The grid is filled from the stored lines, so it shows what was saved and not merely what was
    // keyed.
    showLines();
}

// Handles amounts typed straight into the grid. Changes in column 0 are ignored, as is a row whose
// first item, the holder of the line's number, does not exist yet.
void Thesap_frm::dbgrd1ItemChanged(QTableWidgetItem *item) {
    if (!item || item->column() != 1 || !dbgrd1->item(item->row(), 0))
        return;
    const int sira = dbgrd1->item(item->row(), 0)->data(Qt::UserRole).toInt();
    const QString text = item->text().trimmed();
    const AmountEntry typed = readAmount(text, true);
    // An emptied cell stores no amount, which differs from 0. A faulty text gives none as well,
    // but the branches below catch it before anything is stored.
    const std::optional<double> amount = text.isEmpty() || !typed.ok() ? std::nullopt : std::optional(typed.value);
    if (!text.isEmpty() && typed.fault == AmountFault::NotANumber) {
        conversionError(text);
    } else if (!text.isEmpty() && !typed.ok()) {
        showWarning(this, QStringLiteral("Hata"), amountRefusal(QStringLiteral("Tutar"), typed.fault));
    } else if (!paymentLines().setAmount(sira, amount)) {
        tell(NegativeAmount);
    }
    // Runs after a refusal too: typing "abc" over 50 reports the error and puts 50 back in the
    // cell.
    showLines();
}

void Thesap_frm::puzeriClick() {
    setTarget(Target::Received);
}

void Thesap_frm::puzeriPropertiesChange() {
    const QString text = puzeri->text();
    // The reset to 0 in FormShow ends here; otherwise the change would open as the amount due with
    // a minus sign.
    if (text.isEmpty() || text == QLatin1String("0"))
        return;
    if (!withinAmountRule(this, puzeri, QStringLiteral("Alınan")))
        return;
    // The change may be negative while the entry is being built: with 80 due, keying 100 shows
    // -79, then -70, then 20.
    if (const std::optional<double> received = amountOf(text))
        p1->setText(FloatToStr(*received - m_due));
}

void Thesap_frm::btn1Click() {
    // The grid's lines as stored, in their order.
    const QList<PaymentLine> lines = paymentLines().lines();
    const QDate day = tarih->date();
    runClose([&](Closing &closing) { return closing.closeTable(m_basis, lines, day); });
}

void Thesap_frm::SpeedButton1Click() {
    // The change signal runs synchronously, so the amount is already on the selected line when
    // btn1Click reads the lines.
    nakit_ed->setText(FloatToStr(m_due));
    btn1Click();
}

void Thesap_frm::btn2Click() {
    // The lines are dropped before the window ends with Rejected, the result that runClose also
    // gives when another terminal closed the table.
    paymentLines().drop();
    done(QDialog::Rejected);
}

void Thesap_frm::btn3Click() {
    if (fatura_frm)
        fatura_frm->exec();
}

void Thesap_frm::btn_ikramClick() {
    const QDate day = tarih->date();
    // A free close is given no payment lines, so amounts spread over them play no part in the
    // call.
    runClose([&](Closing &closing) { return closing.closeFree(m_basis, FreeCloseKind::Complimentary, day); });
}

void Thesap_frm::btn_odenmezClick() {
    const QDate day = tarih->date();
    runClose([&](Closing &closing) { return closing.closeFree(m_basis, FreeCloseKind::Unpaid, day); });
}

// The objects are built in order of use: prints refers to prompts, and closing to both. They live
// only for this one close, while the basis and the outside link belong to the window.
void Thesap_frm::runClose(const std::function<CloseResult(Closing &)> &close) {
    WindowClosePrompts prompts(this, TaskDialog1, m_code, odenmez_detay_frm, &m_context);
    HallClosingPrints prints(m_db, bills::billRequest(m_context), prompts);
    Closing closing(m_db, closeRequest(m_context), prompts, prints.prints, m_outside.get());
    const CloseResult result = closeAndKeep(m_context, prints.prints, [&] { return close(closing); });
    // Checked first, because this outcome ends the window although the close itself did not take
    // place here.
    if (result.closedElsewhere) {
        // Another terminal closed the table (told): the window has nothing left to close.
        paymentLines().drop();
        // Cleared only after the drop, since paymentLines() asks the context for its current
        // table.
        m_context.masano.clear();
        m_main.masa_yenile();
        done(QDialog::Rejected);
        return;
    }
    if (result.stop == CloseStop::SumMismatch) {
        // The table changed since the window opened: it shows the amount due now, and closes against it.
        readBasis();
        // If the bill no longer exists there is no new subtotal, and the old amount due stays.
        // Otherwise, when 50 was added to a table opened at 200, the window now shows 250 and the
        // next attempt is decided against that.
        if (m_basis.exists)
            setAmountDue(m_basis.subtotal);
        showLines();
    }
    // A refused close leaves the window open with its lines, so the cashier can correct them or
    // choose another close.
    if (!result.closed())
        return;
    // The reason is emptied only once the table is closed; after a refusal it is still there for
    // the next attempt.
    if (odenmez_detay_frm)
        odenmez_detay_frm->clearReason();
    m_main.masa_yenile();
    done(QDialog::Accepted);
}

} // namespace molvet
