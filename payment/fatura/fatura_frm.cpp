/*
 * Lets the cashier complete a table's invoice details and print them in either of two ways.
 * FormShow opens the invoice for the context's current table and fills the edits and the grid, and
 * btn1Click can replace the customer's details with a picked card. One print path hands
 * transliterated copies of the texts to InvoicePrinter; the other binds the texts as typed to a
 * report template. Closing empties the grid, and the next FormShow reads everything again.
 */
#include "fatura_frm.h"

#include "app/numbers.h"
#include "payment/fatura/invoice_context.h"
#include "payment/hesap/close_dialogs.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "printing/text.h"
#include "tableservice/carisec/carisec_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The default length is the one QLineEdit has by itself, so leaving it out sets no tighter limit.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength = 32767) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setMinimumHeight(TouchTargetHeight);
    return edit;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *button = new TouchButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The fields of the template's header row (sahte).
const QStringList SahteFields = {
    QStringLiteral("unvan"),  QStringLiteral("adres1"), QStringLiteral("adres2"),     QStringLiteral("vergida"),
    QStringLiteral("verno"),  QStringLiteral("yazi"),   QStringLiteral("tut"),        QStringLiteral("servs"),
    QStringLiteral("alttut"), QStringLiteral("kdv"),    QStringLiteral("kdv8"),       QStringLiteral("kdv18"),
    QStringLiteral("innd"),   QStringLiteral("kart"),   QStringLiteral("kileodendi"), QStringLiteral("tar")};

// Each row's values follow the order of the field names above them, so both lists must change
// together. An empty list of groups still gives a dataset with its fields, but no rows.
report::Dataset groupsDataset(const QString &name, const QList<InvoiceGroup> &groups) {
    report::Dataset set;
    set.name = name;
    set.fields = {QStringLiteral("KDV"),      QStringLiteral("fatura"),    QStringLiteral("toplam"),
                  QStringLiteral("NETFIYAT"), QStringLiteral("kdvsi"),     QStringLiteral("hall_name"),
                  QStringLiteral("masa"),     QStringLiteral("indpercent")};
    for (const InvoiceGroup &g : groups)
        set.rows << QVariantList{g.KDV, g.fatura, g.toplam, g.NETFIYAT, g.kdvsi, g.hall_name, g.masa, g.indpercent};
    return set;
}

// Dismissing the printer chooser prints nothing and reports nothing to the caller.
void printWithDialog(QWidget *parent, report::Report &report) {
    QPrinter printer;
    if (PrintChooser::choose(parent, printer))
        report.print(&printer);
}

} // namespace

Tfatura_frm::Tfatura_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("fatura_frm"), QStringLiteral("Fatura Detayları"),
                   {.translated = true, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_context(context) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tfatura_frm::buildContents() {
    // Without the title bar's close button, and with escapeCloses off in the constructor, the
    // window is left through btncmdiptal.
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    resize(760, 560);
    fitToScreen(this, ScreenFit::Centred);
    m_fatura = new report::Report(QStringLiteral("fatura"), this);
    // btn2Click prints through this member, so the step that asks for a printer can be replaced
    // without touching how the report's data is put together.
    m_printReport = [this](report::Report &report) { printWithDialog(this, report); };

    auto *form = new QFormLayout;
    tarih = new QDateEdit(this);
    tarih->setObjectName(QStringLiteral("tarih"));
    tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tarih->setMinimumHeight(TouchTargetHeight);
    saat = new QTimeEdit(this);
    saat->setObjectName(QStringLiteral("saat"));
    saat->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    saat->setMinimumHeight(TouchTargetHeight);
    auto *when = new QHBoxLayout;
    when->addWidget(tarih);
    when->addWidget(saat);
    form->addRow(QStringLiteral("Fatura Tarihi"), when);
    // The limits also cut text set by code: a customer name of 90 characters shows, and is passed
    // on, as its first 79.
    Txtisim = makeEdit(this, "Txtisim", 79);
    txtAdres = makeEdit(this, "txtAdres", 150);
    txtAdres2 = makeEdit(this, "txtAdres2", 50);
    txtMusVd = makeEdit(this, "txtMusVd", 40);
    txtMusVdNo = makeEdit(this, "txtMusVdNo", 40);
    form->addRow(QStringLiteral("Ünvan"), Txtisim);
    form->addRow(QStringLiteral("Adres"), txtAdres);
    form->addRow(QStringLiteral("Adres"), txtAdres2);
    auto *tax = new QHBoxLayout;
    tax->addWidget(txtMusVd);
    tax->addWidget(new QLabel(QStringLiteral("Vergi No"), this));
    tax->addWidget(txtMusVdNo);
    form->addRow(QStringLiteral("Vergi Dairesi"), tax);
    chk1 = new TouchCheckBox(QStringLiteral("Kredi Kartı"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setMinimumHeight(TouchTargetHeight);
    edtkart = makeEdit(this, "edtkart");
    auto *card = new QHBoxLayout;
    card->addWidget(chk1);
    card->addWidget(new QLabel(QStringLiteral("Kart No"), this));
    card->addWidget(edtkart);
    form->addRow(QString(), card);
    txtTutar = makeEdit(this, "txtTutar");
    form->addRow(QStringLiteral("Toplam"), txtTutar);

    edtservis = makeEdit(this, "edtservis");
    edtalt = makeEdit(this, "edtalt");
    lblgizli = new QLabel(this);
    lblgizli->setObjectName(QStringLiteral("lblgizli"));
    chk2 = new TouchCheckBox(QStringLiteral("Ind. Göster"), this);
    chk2->setObjectName(QStringLiteral("chk2"));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    // These five are in no layout. As children of the window they would otherwise appear over its
    // top left corner when it is shown. Their values still count: FormShow writes the amounts, and
    // btn2Click reads chk2.
    for (QWidget *hidden : std::initializer_list<QWidget *>{edtservis, edtalt, lblgizli, chk2, mmo1})
        hidden->hide();

    cxGrid1 = new QTableWidget(0, 3, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("KDV"), QStringLiteral("-----"), QStringLiteral("Tutar")});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxGrid1->verticalHeader()->hide();

    tmu295 = makeButton(this, "tmu295", QStringLiteral("Yazdır"));
    btn2 = makeButton(this, "btn2", QStringLiteral("Ekran"));
    btn1 = makeButton(this, "btn1", QStringLiteral("Cari  Seç"));
    btncmdiptal = makeButton(this, "btncmdiptal", QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn1, tmu295, btn2, btncmdiptal})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttons);

    // Returns a slot that writes the transliterated text into one field of m_folded. It holds a
    // reference to that member, not to anything local, so it stays valid after this method
    // returns, for as long as the window lives.
    const auto keepFolded = [](QString &copy) {
        return [&copy](const QString &text) { copy = TransliterateTurkish(text); };
    };
    // textChanged also fires for setText and clear, so the copies follow texts filled in by
    // FormShow or from a picked card as well as typed ones. An edit changed with its signals
    // blocked would leave its copy behind.
    connect(Txtisim, &QLineEdit::textChanged, this, keepFolded(m_folded.name));
    connect(txtAdres, &QLineEdit::textChanged, this, keepFolded(m_folded.address));
    connect(txtAdres2, &QLineEdit::textChanged, this, keepFolded(m_folded.address2));
    connect(txtMusVd, &QLineEdit::textChanged, this, keepFolded(m_folded.taxOffice));
    connect(txtMusVdNo, &QLineEdit::textChanged, this, keepFolded(m_folded.taxNumber));
    connect(tmu295, &QPushButton::clicked, this, &Tfatura_frm::tmu295Click);
    connect(btn2, &QPushButton::clicked, this, &Tfatura_frm::btn2Click);
    connect(btn1, &QPushButton::clicked, this, &Tfatura_frm::btn1Click);
    connect(btncmdiptal, &QPushButton::clicked, this, &Tfatura_frm::btncmdiptalClick);
    // finished is emitted however the dialog ends, by accept, reject or done, so the clean-up
    // needs no call in the button handlers.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

// Order matters here: the invoice is opened first because the caption, the amounts and the
// customer come from m_opening, and the edits are cleared before the customer is filled in, so
// nothing of the previous invoice's customer remains. m_opening is kept because btn2Click uses its
// service amount later.
void Tfatura_frm::FormShow() {
    m_opening = openInvoice(m_db, invoiceRequest(m_context));
    setWindowTitle(m_opening.caption);
    edtalt->setText(QStringLiteral("0"));
    edtservis->setText(QStringLiteral("0"));
    lblgizli->setText(QStringLiteral("0"));
    for (QLineEdit *edit : {Txtisim, txtAdres, txtAdres2, txtMusVd, txtMusVdNo, edtkart})
        edit->clear();
    edtservis->setText(formatAmount(m_opening.serviceAndCover));
    lblgizli->setText(edtservis->text());
    const QDateTime now = Clock::now();
    tarih->setDate(now.date());
    saat->setTime(now.time());
    fillGrid();
    Txtisim->setFocus();
    edtalt->setText(formatAmount(m_opening.subtotal));
    // Without a customer card the name, address and tax edits stay empty, to be typed by hand or
    // filled through btn1Click.
    if (m_opening.customer.exists) {
        Txtisim->setText(m_opening.customer.HESADI);
        txtAdres->setText(m_opening.customer.Adres);
        txtMusVd->setText(m_opening.customer.Verda);
        txtMusVdNo->setText(m_opening.customer.Verno);
    }
}

// Shows one row per group that fatbul returns for the current table, the same groups btn2Click
// gives to the report. The row count is set first because setItem ignores rows that don't exist;
// the table then owns the items and deletes those it replaces.
void Tfatura_frm::fillGrid() {
    const QList<InvoiceGroup> groups = InvoiceQueries(m_db, m_context.currentTable()).fatbul();
    cxGrid1->setRowCount(int(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const InvoiceGroup &g = groups[row];
        cxGrid1->setItem(row, 0, new QTableWidgetItem(FloatToStr(g.KDV)));
        cxGrid1->setItem(row, 1, new QTableWidgetItem(g.fatura));
        auto *amount = new QTableWidgetItem(formatAmount(g.NETFIYAT));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cxGrid1->setItem(row, 2, amount);
    }
}

// Prints from m_folded, not from the edits, so what reaches InvoicePrinter is the transliterated
// text. The request is built again from the context at the click instead of reusing the one from
// FormShow.
void Tfatura_frm::tmu295Click() {
    // With no table chosen there is nothing to invoice, and the click does nothing.
    if (m_context.masano.isEmpty())
        return;
    WindowClosePrompts prompts(this, nullptr, nullptr, nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        InvoicePrinter(m_db, invoiceRequest(m_context), prompts, *m_pause, m_spoolDir)
            .print(m_folded, chk1->isChecked());
    } catch (...) {
        // Override cursors form a stack, so each set needs one restore. An error that skipped this
        // would leave the wait cursor over the whole application; the error itself goes on to the
        // caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Builds the template's data in memory: a single row for the invoice's head, and two lists of
// groups. The header is read again here, so subtotal and discount are those at the click, while
// service and cover come from the opening.
void Tfatura_frm::btn2Click() {
    const TableRef table = m_context.currentTable();
    const TableHeader h = readHeader(m_db, table);
    report::Dataset sahte;
    sahte.name = QStringLiteral("frxDBDataset3");
    sahte.fields = SahteFields;
    const QString paid = chk1->isChecked() ? QStringLiteral("Kredi Kartı ile tahsil edildi") : QString();
    // The values follow the order of SahteFields: txtTutar goes into yazi and the zero after it
    // into tut. The discount is the header's only when chk2 is checked: an indtotal of 12.5 is
    // given as 0 otherwise. The card number goes in only through maskedCardNumber.
    sahte.rows << QVariantList{Txtisim->text(),
                               txtAdres->text(),
                               txtAdres2->text(),
                               txtMusVd->text(),
                               txtMusVdNo->text(),
                               txtTutar->text(),
                               0.0,
                               m_opening.serviceAndCover,
                               h.subtotal,
                               0.0,
                               0.0,
                               0.0,
                               chk2->isChecked() ? h.indtotal : 0.0,
                               maskedCardNumber(edtkart->text()),
                               paid,
                               tarih->date()};
    InvoiceQueries queries(m_db, table);
    // dtys carries the groups shown in the grid and kdvler those of kdv_oranlari; both use the
    // same fields, so the dataset's name is what tells them apart.
    m_fatura->bind({sahte, groupsDataset(QStringLiteral("dtys"), queries.fatbul()),
                    groupsDataset(QStringLiteral("kdvler"), queries.kdv_oranlari())});
    // If the template can't be loaded, the click ends before the printer chooser opens.
    if (!m_fatura->load(QStringLiteral("reports/invoice.fr3")))
        return;
    m_printReport(*m_fatura);
}

// A missing picker window, a cancelled pick or an accepted pick without a current card each leave
// the edits as they were.
void Tfatura_frm::btn1Click() {
    if (!carisec_frm || carisec_frm->pick(PickerMode::Choose) != QDialog::Accepted)
        return;
    const std::optional<PickerCard> card = carisec_frm->currentCard();
    if (!card)
        return;
    // Setting these texts also renews their copies in m_folded, so either print path uses the
    // picked customer. txtAdres2 and the card number keep what they held.
    Txtisim->setText(card->HESADI);
    txtAdres->setText(card->Adres);
    txtMusVd->setText(card->Verda);
    txtMusVdNo->setText(card->Verno);
}

// done emits finished, which runs FormClose.
void Tfatura_frm::btncmdiptalClick() {
    done(QDialog::Rejected);
}

// Drops only what the grid and the memo show. The edits keep their texts until the next FormShow
// clears them.
void Tfatura_frm::FormClose() {
    cxGrid1->setRowCount(0);
    mmo1->clear();
}

} // namespace molvet
