/*
 * Collects what a waiter adds to the order line in progress: ticked options with prices, a free
 * note, a menu component, or the item put on the house. FormShow fills the lists from LineOptions
 * for the input handed over, and the buttons turn the choices into the note, the extra price and
 * the marker that order entry reads back. The widgets are built late, so code that can run earlier
 * either builds them first or tests the pointer. m_edttop and m_complimentary belong together:
 * setEdttop drops the flag, so a handler that wants it set does so afterwards.
 */
#include "oz_ekle_frm.h"

#include "app/context.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_keyboard.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/oz_ekle/line_options_context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>

namespace molvet {

namespace {

// The longest note the order line can keep.
constexpr int NoteWidth = LineNoteWidth;
// The option's price travels on its list item under this role. FormShow stores it, the delegate
// paints it and "Tamam" adds it up, so all three must use the same role.
constexpr int PriceRole = Qt::UserRole + 1;
const QString NoteTooLongText =
    QStringLiteral("Not ve Seçilen Özellikler Sipariş Notuna Sığmıyor. Notu Kısaltınız veya Daha Az Özellik Seçiniz");

// Draws an option with its price at the right edge of the row.
class OptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints the row first, with its check box, text and highlight, and the price
    // goes on top. A price of 12.5 shows as "12,5".
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString price = generalNumberText(index.data(PriceRole).toDouble());
        // The view shares one painter between rows, so the pen set here must not leak into the
        // next one.
        painter->save();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, price);
        painter->restore();
    }
};

// The menu-component chooser: a fixed list that takes no typing and hands the focus back when it closes.
class MenuChoiceBox : public QComboBox {
public:
    MenuChoiceBox(std::function<void()> closed, QWidget *parent) : QComboBox(parent), m_closed(std::move(closed)) {}
    // The base closes the list before the callback moves the focus, so the next typed key lands in
    // the note and not in the chooser.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (m_closed)
            m_closed();
    }

protected:
    // altreceteADIKeyPress: typed characters are dropped; the navigation keys still work.
    void keyPressEvent(QKeyEvent *event) override {
        // Arrow keys carry no text, and Enter and Escape carry control characters, so they reach
        // the base class. A printable key would make the combo box search its list and change the
        // choice; accepting the event also keeps it from going on to the parent.
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

private:
    std::function<void()> m_closed;
};

} // namespace

// Only references to the database and the context are kept, so both must outlive the window.
Toz_ekle_frm::Toz_ekle_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("oz_ekle_frm"), QStringLiteral("Ürün Özellikleri"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_context(context) {
    buildContentsOrDefer();
}

// The window's components, built at its first show (or when order entry first sets the note).
void Toz_ekle_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);
    setModal(true);
    resize(960, 640);

    salonliste = new QListWidget(this);
    salonliste->setObjectName(QStringLiteral("salonliste"));
    // A view does not take ownership of its delegate; the list as parent is what deletes it.
    salonliste->setItemDelegate(new OptionDelegate(salonliste));
    salonliste->setMinimumWidth(220);
    connect(salonliste, &QListWidget::itemSelectionChanged, this, &Toz_ekle_frm::salonlisteSelectItem);

    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    // The note goes into the order line's note column; typing stops at its width.
    connect(mmo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmo1->toPlainText();
        // This catches typed, pasted and programmatically set text alike. Setting the shortened
        // text fires textChanged again, but the nested call finds the size equal to NoteWidth and
        // stops. The cursor is moved because setPlainText leaves it at the start.
        if (text.size() > NoteWidth) {
            mmo1->setPlainText(text.left(NoteWidth));
            mmo1->moveCursor(QTextCursor::End);
        }
    });

    TouchKeyboard1 = new TouchKeyboard([this](const QString &text) { typeKey(text); }, [this] { eraseKey(); }, this);
    TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));

    altreceteADI = new MenuChoiceBox([this] { mmo1->setFocus(); }, this);
    altreceteADI->setObjectName(QStringLiteral("altreceteADI"));
    altreceteADI->addItem(NoMenuChoice);
    altreceteADI->setMinimumHeight(TouchTargetHeight);

    edttop_ed = new QLineEdit(this);
    edttop_ed->setObjectName(QStringLiteral("edttop"));
    edttop_ed->setReadOnly(true);
    edttop_ed->setFocusPolicy(Qt::NoFocus);
    edttop_ed->setMaximumWidth(120);

    pnldeger_ed = new QLineEdit(this);
    pnldeger_ed->setObjectName(QStringLiteral("pnldeger"));
    pnldeger_ed->setReadOnly(true);
    pnldeger_ed->setFocusPolicy(Qt::NoFocus);
    pnldeger_ed->setMaximumWidth(120);

    AdvGlowButton1 = new QPushButton(QStringLiteral("Temizle"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton2 = new QPushButton(QStringLiteral("Ikram Işle"), this);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton3 = new QPushButton(QStringLiteral("Tamam"), this);
    AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
    for (QPushButton *b : {AdvGlowButton1, AdvGlowButton2, AdvGlowButton3}) {
        // Without focus, a tap on a button leaves the cursor in the note. Auto-default is off
        // because Enter in a dialog could otherwise press one of them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(120, TouchTargetHeight);
    }
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Toz_ekle_frm::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Toz_ekle_frm::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &Toz_ekle_frm::AdvGlowButton3Click);

    auto *right = new QVBoxLayout;
    right->addWidget(altreceteADI);
    right->addWidget(mmo1, 1);
    right->addWidget(TouchKeyboard1);

    auto *top = new QHBoxLayout;
    top->addWidget(salonliste);
    top->addLayout(right, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(edttop_ed);
    bottom->addWidget(pnldeger_ed);
    bottom->addStretch(1);
    bottom->addWidget(AdvGlowButton1);
    bottom->addWidget(AdvGlowButton2);
    bottom->addWidget(AdvGlowButton3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // The extra price and the marker may have been set before the fields existed, so the stored
    // values are shown now.
    showEdttop();
    pnldeger_ed->setText(m_pnldeger);
    translationDone();
}

QString Toz_ekle_frm::pnldeger() const {
    return m_pnldeger;
}

// The member is the real value and the field only shows it, so the marker can be set before the
// contents are built.
void Toz_ekle_frm::setPnldeger(const QString &marker) {
    m_pnldeger = marker;
    if (pnldeger_ed)
        pnldeger_ed->setText(marker);
}

QString Toz_ekle_frm::note() const {
    // Not built yet: no note was ever typed or set.
    return mmo1 ? mmo1->toPlainText() : QString();
}

// The note has no member of its own and lives in mmo1, so the contents must be built first. A text
// longer than NoteWidth is cut by the textChanged handler.
void Toz_ekle_frm::setNote(const QString &note) {
    ensureContents();
    mmo1->setPlainText(note);
}

void Toz_ekle_frm::clearNote() {
    if (mmo1)
        mmo1->clear();
}

double Toz_ekle_frm::edttop() const {
    return m_edttop;
}

// Each call ends an item on the house, even when the value does not change.
void Toz_ekle_frm::setEdttop(double value) {
    m_edttop = value;
    m_complimentary = false;
    showEdttop();
}

void Toz_ekle_frm::showEdttop() {
    if (edttop_ed)
        edttop_ed->setText(generalNumberText(m_edttop));
}

void Toz_ekle_frm::typeKey(const QString &text) {
    // A key that does not fit is refused whole. If it were inserted in the middle of a full note,
    // the textChanged handler would cut the note's last characters instead.
    if (mmo1->toPlainText().size() + text.size() > NoteWidth)
        return;
    mmo1->insertPlainText(text);
}

void Toz_ekle_frm::eraseKey() {
    // textCursor() returns a copy, so it is set back after the deletion. A selection is deleted as
    // a whole, and at the start of the note nothing happens.
    QTextCursor cursor = mmo1->textCursor();
    cursor.deletePreviousChar();
    mmo1->setTextCursor(cursor);
}

// A new object for each call makes the request carry the context's table and audit values of that
// moment. What the logic changes comes back only through keepLineOptions.
LineOptions Toz_ekle_frm::logic() const {
    return LineOptions(m_db, lineOptionsRequest(m_context));
}

// Starts a showing from m_input, so setInput has to come first. The old note, ticks and component
// go, while the marker stays.
void Toz_ekle_frm::FormShow() {
    mmo1->clear();
    salonliste->clear();
    for (const LineOption &option : logic().offered(m_input.edt_grup, m_input.productCode)) {
        auto *item = new QListWidgetItem(option.text, salonliste);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The list draws a check box only for an item that has a check state, so the flag alone is
        // not enough.
        item->setCheckState(Qt::Unchecked);
        item->setData(PriceRole, option.price);
    }
    // Without a product code, the extra price and the on-the-house flag stay as they were before
    // the showing.
    if (!m_input.productCode.isEmpty())
        setEdttop(0);

    altreceteADI->clear();
    // The placeholder's text is also what "Tamam" passes on when nothing is chosen; as it is not a
    // component of the group, no line is written.
    altreceteADI->addItem(NoMenuChoice);
    for (const MenuComponent &component : logic().components(m_input.edt_grup))
        altreceteADI->addItem(component.adi);
    altreceteADI->setCurrentIndex(0);

    m_waiter = logic().tableWaiter();
    mmo1->setFocus();
}

// Selecting a row ticks it. Moving the selection on does not untick the earlier row, so several
// options can be gathered one after another.
void Toz_ekle_frm::salonlisteSelectItem() {
    ensureContents();
    for (QListWidgetItem *item : salonliste->selectedItems())
        item->setCheckState(Qt::Checked);
}

// Resetting the extra price also ends an item on the house. The ticks and the component stay, so a
// later "Tamam" still adds them.
void Toz_ekle_frm::AdvGlowButton1Click() {
    clearNote();
    setEdttop(0);
}

void Toz_ekle_frm::AdvGlowButton2Click() {
    if (!m_code)
        return;
    // The mode must be set before exec(), which blocks until the code dialog closes. The answer
    // "0" leaves everything unchanged.
    m_code->setTag(CodeMode::ComplimentaryRight);
    m_code->exec();
    if (m_code->result() == QLatin1String("0"))
        return;
    // The price carrier taken back off makes the line's price 0 when it is added; a price that is asked
    // (carrier -1) is not asked at all: the line is on the house.
    const bool asksPrice = m_input.fiy == -1;
    // With a carrier of 40 the extra price becomes -40, and 40 - 40 is 0. With -1 the extra price
    // is 0 and the flag carries the meaning; it is set after setEdttop, which would clear it.
    setEdttop(asksPrice ? 0 : -m_input.fiy);
    m_complimentary = asksPrice;
    keepLineOptions(m_context, logic().logComplimentary(m_input.edt_urun, m_input.quantity));
    accept();
}

void Toz_ekle_frm::AdvGlowButton3Click() {
    ensureContents();
    QList<LineOption> ticked;
    for (int i = 0; i < salonliste->count(); ++i) {
        const QListWidgetItem *item = salonliste->item(i);
        if (item->checkState() == Qt::Checked)
            ticked.append({item->text(), item->data(PriceRole).toDouble()});
    }
    // The note "az" with ticked options "sos" at 5 and "buz" at 2.5 gives "az sos buz" and adds
    // 7.5 to the extra price. The result stays in a local until the length check and the component
    // line are done.
    const TickedOptions result = addTickedOptions(mmo1->toPlainText(), m_edttop, ticked);
    // An option cut off the note would be charged without reaching the kitchen: the window stays open.
    if (result.note.size() > NoteWidth) {
        showMessage(this, NoteTooLongText);
        return;
    }
    // The component line is written first: when it fails, the note and the extra price stay as they were.
    logic().writeMenuComponent(m_input.edt_grup, altreceteADI->currentText(), m_input.edt_urun, m_input.quantity,
                               m_waiter);
    mmo1->setPlainText(result.note);
    // An item already on the house must survive "Tamam", so the flag is saved around setEdttop and
    // put back.
    const bool complimentary = m_complimentary;
    setEdttop(result.edttop);
    m_complimentary = complimentary;
    setPnldeger(mmo1->toPlainText());
    accept();
}

} // namespace molvet
