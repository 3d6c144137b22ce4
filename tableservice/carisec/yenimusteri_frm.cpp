/*
 * Collects the fields of a new customer card and hands them to CustomerPicker::addCard, whose
 * answer decides whether the window closes. A refused card leaves it open with the input intact;
 * an added one closes it as accepted. The widgets are built once and reused, so FormShow empties
 * the fields for the next customer.
 */
#include "yenimusteri_frm.h"

#include "platform/messages.h"
#include "platform/style.h"
#include "tableservice/carisec/customer_picker.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

using namespace customer_picker;

Tyenimusteri_frm::Tyenimusteri_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("yenimusteri_frm"), QStringLiteral("Yeni Müşteri Kaydı"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tyenimusteri_frm::buildContents() {
    resize(520, 420);
    fitToScreen(this, ScreenFit::Centred);
    buildLayout();
    connect(btn1, &QPushButton::clicked, this, &Tyenimusteri_frm::btn1Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    translationDone();
}

void Tyenimusteri_frm::buildLayout() {
    // Pairs each member pointer with its object name and length limit, so one loop creates all the
    // fields. The limits stop typed text from exceeding the card's widths. Qt's default tab order
    // follows creation, so the order of the entries is also the order of the Tab key.
    const struct {
        QLineEdit **member;
        const char *name;
        int limit;
    } fields[] = {{&kod, "kod", CodeLimit},    {&unv, "unv", NameLimit},        {&tel, "tel", PhoneLimit},
                  {&ad1, "ad1", AddressLimit}, {&verd, "verd", TaxOfficeLimit}, {&vno, "vno", TaxNumberLimit},
                  {&grp, "grp", 15},           {&fax, "fax", FaxLimit}};
    for (const auto &f : fields) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(f.name));
        e->setMaxLength(f.limit);
        e->setMinimumHeight(TouchTargetHeight);
        *f.member = e;
    }
    // The hidden field still supplies the group: btn1Click reads it into the card. FormShow must
    // therefore not clear it, or later cards would be stored without a group.
    grp->setText(NewCardGroup);
    grp->hide();
    fax->hide();
    chk1 = new TouchCheckBox(QStringLiteral("Cari Kodu"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setChecked(true);
    chk1->setMinimumHeight(TouchTargetHeight);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Hesap Kodu"), kod);
    form->addRow(QStringLiteral("Müsteri Adı"), unv);
    form->addRow(QStringLiteral("Telefon"), tel);
    form->addRow(QStringLiteral("Adres"), ad1);
    form->addRow(QStringLiteral("V.Dairesi"), verd);
    form->addRow(QStringLiteral("V.Nosu"), vno);
    form->addRow(QString(), chk1);

    btn1 = new TouchButton(QStringLiteral("Ekle"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    AdvGlowButton1 = new TouchButton(QStringLiteral("Kapat"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    // Enter in a field must not add a half-filled card, and a tap on a button leaves the focus in
    // the field.
    for (QPushButton *b : {btn1, AdvGlowButton1}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(AdvGlowButton1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// The name gets the focus because addCard checks it first and refuses a card without one.
void Tyenimusteri_frm::FormShow() {
    for (QLineEdit *e : {kod, unv, tel, fax, ad1})
        e->clear();
    unv->setFocus();
}

// The texts go over as typed; addCard trims the name and the telephone before it checks them, so a
// name of spaces alone counts as empty.
void Tyenimusteri_frm::btn1Click() {
    NewCard card;
    card.unv = unv->text();
    card.tel = tel->text();
    card.ad1 = ad1->text();
    card.verd = verd->text();
    card.vno = vno->text();
    card.fax = fax->text();
    card.grp = grp->text();
    card.cariKodu = chk1->isChecked();
    // A temporary CustomerPicker is enough, since it holds only the database reference.
    switch (CustomerPicker(m_db).addCard(card)) {
    case NewCardStop::NameEmpty:
    case NewCardStop::NameTaken:
        // Both name problems are shown only by moving the cursor to the name; the telephone
        // problems below bring a message.
        unv->setFocus();
        return;
    case NewCardStop::PhoneEmpty:
        showMessage(this, PhoneMissing);
        return;
    case NewCardStop::PhoneTaken:
        showMessage(this, PhoneTaken);
        tel->setFocus();
        return;
    case NewCardStop::None:
        break;
    }
    for (QLineEdit *e : {kod, unv, fax, ad1})
        e->clear();
    // Reached only when the card was inserted; each refusal above has already returned.
    done(QDialog::Accepted);
}

} // namespace molvet
