/*
 * Lets the user enter the number of a new table by keyboard, on-screen keys or a pick from the
 * journal's table numbers, and creates the table. All three ways write into the one field masa,
 * which the create button hands to NewTable. A refused number is explained, the field is emptied
 * and the window stays open; a created table closes it. m_tag tells whether a table was created
 * and is reset at each show.
 */
#include "yenimasa_frm.h"

#include "app/context.h"
#include "app/keypad.h"
#include "platform/style.h"
#include "platform/task_dialog.h"
#include "tableservice/common/table_opening.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

// A table without a number could never be chosen on the map.
const TaskText Tyenimasa_frm::NumberMissing{QStringLiteral("Masa Nosu Girilmedi"),
                                            QStringLiteral("Masa Nosunu Giriniz"), QStringLiteral("Masa Nosu Hatalı"),
                                            QStringLiteral("D I K K A T"), TaskDialog::Icon::Information};
// Shown when NewTable reports that the number already exists.
const TaskText Tyenimasa_frm::NumberInUse{
    QStringLiteral("Masa Kodu Zaten Kullanılıyor"), QStringLiteral("Masa Kodunu Kontrol Ediniz"),
    QStringLiteral("Masa Nosu Hatalı"), QStringLiteral("D I K K A T"), TaskDialog::Icon::Information};

// The widget pointers are set in buildContents, so code that uses masa or the list has to wait
// until that has run.
Tyenimasa_frm::Tyenimasa_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("yenimasa_frm"), QStringLiteral("Yeni Masa"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), m_context(context) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tyenimasa_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);

    Label1 = new QLabel(QStringLiteral("Masa Nosu:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    masa = new QLineEdit(this);
    masa->setObjectName(QStringLiteral("masa"));
    // This bounds typed text, and Qt cuts text set by code to it as well; the on-screen keys pass
    // their own limit, keypad::NewTableLimit.
    masa->setMaxLength(TableNumberLength);
    QFont big = masa->font();
    big.setPointSize(20);
    big.setBold(true);
    masa->setFont(big);

    // The keys: buton1 is "0", AdvGlassButton2 ... AdvGlassButton10 are "1" ... "9", AdvGlassButton11 ...
    // AdvGlassButton35 the letters A to Z without X.
    QStringList captions;
    // The order fixes the object names below: index 0 is "0" on buton1, index 10 is "A" on
    // AdvGlassButton11 and index 34 is "Z" on AdvGlassButton35.
    for (char c = '0'; c <= '9'; ++c)
        captions << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X')
            captions << QString(QLatin1Char(c));
    auto *keys = new QGridLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto *key = new QPushButton(captions[i], this);
        key->setObjectName(i == 0 ? QStringLiteral("buton1") : QStringLiteral("AdvGlassButton%1").arg(i + 1));
        key->setMinimumSize(56, 48);
        // Without focus on the keys the cursor stays in the number field, so touch and keyboard
        // entry can be mixed. Auto-default is off so that Enter does not press a key.
        key->setFocusPolicy(Qt::NoFocus);
        key->setAutoDefault(false);
        // All character keys share one slot, which finds the pressed key through sender().
        connect(key, &QPushButton::clicked, this, &Tyenimasa_frm::buton1Click);
        keys->addWidget(key, i / 9, i % 9);
    }
    AdvGlassButton36 = new QPushButton(QStringLiteral("⌫"), this);
    AdvGlassButton36->setObjectName(QStringLiteral("AdvGlassButton36"));
    AdvGlassButton36->setMinimumSize(56, 48);
    AdvGlassButton36->setFocusPolicy(Qt::NoFocus);
    AdvGlassButton36->setAutoDefault(false);
    // The 35 character keys fill rows of nine, the last one at row 3, column 7; this is the one
    // cell left in that row. More keys would run into it.
    keys->addWidget(AdvGlassButton36, 3, 8);
    connect(AdvGlassButton36, &QPushButton::clicked, this, &Tyenimasa_frm::AdvGlassButton36Click);

    AdvGlassButton1 = new QPushButton(QStringLiteral("Yeni Masa Aç"), this);
    AdvGlassButton1->setObjectName(QStringLiteral("AdvGlassButton1"));
    AdvGlassButton1->setMinimumHeight(56);
    AdvGlassButton1->setAutoDefault(false);
    connect(AdvGlassButton1, &QPushButton::clicked, this, &Tyenimasa_frm::AdvGlassButton1Click);

    AdvListView1 = new QListWidget(this);
    AdvListView1->setObjectName(QStringLiteral("AdvListView1"));
    connect(AdvListView1, &QListWidget::itemClicked, this, &Tyenimasa_frm::AdvListView1SelectItem);
    // itemClicked alone would miss moves with the arrow keys, and this signal alone would miss a
    // click on the item that is already current. When both fire, the same text is just set twice.
    connect(AdvListView1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { AdvListView1SelectItem(current); });

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(Label1);
    entryRow->addWidget(masa, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(entryRow);
    left->addLayout(keys);
    left->addWidget(AdvGlassButton1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(AdvListView1);

    FormCreate();
}

void Tyenimasa_frm::FormCreate() {
    translationDone();
}

QString Tyenimasa_frm::tableNumber() const {
    return masa->text().trimmed();
}

// Clears what an earlier show left behind, so an old number or a Created mark cannot pass for the
// new result. Signals are blocked while the list is refilled, as a change of its current item
// would write into the field.
void Tyenimasa_frm::FormShow() {
    masa->clear();
    m_tag = NotCreated;
    AdvListView1->blockSignals(true);
    AdvListView1->clear();
    AdvListView1->addItems(NewTable(m_db).journalTableNumbers());
    AdvListView1->blockSignals(false);
}

// Works only as a slot: called directly there is no sender, and nothing is entered. The key's
// caption is the character entered, so changing a caption changes what it types.
void Tyenimasa_frm::buton1Click() {
    auto *key = qobject_cast<QPushButton *>(sender());
    if (!key)
        return;
    masa->setText(keypad::press(masa->text(), key->text(), keypad::NewTableLimit));
}

void Tyenimasa_frm::AdvGlassButton36Click() {
    masa->setText(keypad::back(masa->text()));
}

// The item is null when the list loses its current one; the field then keeps its text.
void Tyenimasa_frm::AdvListView1SelectItem(QListWidgetItem *item) {
    if (item)
        masa->setText(item->text());
}

// The message has a single answer, so its result is not looked at. As accept is not called, the
// user can enter another number straight away.
void Tyenimasa_frm::refuse(const TaskText &text) {
    ask(text, {{AnswerNewNumber, QStringLiteral("Yeni Masa Nosu Gir")}});
    masa->clear();
    m_tag = NotCreated;
}

// The text goes to create as typed. Both refusals return early, so only a created table reaches
// the lines after the switch.
void Tyenimasa_frm::AdvGlassButton1Click() {
    switch (NewTable(m_db).create(m_context.pos_ed, masa->text())) {
    case NewTable::Outcome::Empty:
        refuse(NumberMissing);
        return;
    case NewTable::Outcome::Exists:
        refuse(NumberInUse);
        return;
    case NewTable::Outcome::Created:
        break;
    }
    // The field is brought to the trimmed form that tableNumber returns. The mark is set before
    // accept, so it is in place by the time the window closes.
    masa->setText(masa->text().trimmed());
    m_tag = Created;
    accept();
}

} // namespace molvet
