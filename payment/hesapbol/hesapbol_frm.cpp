/*
 * Splits a table's bill into parts that are paid one at a time. Lines move from the left grid into
 * m_split, a payment type and perhaps a discount are chosen, and SplitBill posts the part; the
 * window then reloads the table and stays open for the next one. The left grid mirrors m_lines and
 * the right one m_split, so a grid row doubles as an index into its list, and a changed list needs
 * its grid refilled. openSplitBill runs the opening checks before the window is shown, and closing
 * drops whatever was not posted.
 */
#include "hesapbol_frm.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/numbers.h"
#include "app/printer.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "payment/close/closing.h"
#include "payment/close/outside_link.h"
#include "payment/hesapbol/split_context.h"
#include "platform/clock.h"
#include "platform/style.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/main_window_ops.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace molvet {

namespace {

// Cells cannot be edited, which leaves the double click free for moving a line between the lists.
// Selection is by single whole rows, and the click handlers go by currentRow.
QTableWidget *makeGrid(QWidget *parent, const char *name, const QStringList &columns) {
    auto *grid = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(TouchTargetHeight);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return grid;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TouchTargetHeight);
    return b;
}

// The row must exist already, so callers set the row count first. The first column keeps its
// default alignment and the figures after it go to the right. setItem takes ownership and deletes
// the item it replaces, so a grid can be refilled without cleaning up.
void setRow(QTableWidget *grid, int row, const QStringList &cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

} // namespace

Thesapbol_frm::Thesapbol_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent)
    : MolvetWindow(QStringLiteral("hesapbol_frm"), QStringLiteral("Hesap Bölme / Ödeme"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), m_context(context), m_main(main) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Thesapbol_frm::buildContents() {
    resize(1000, 700);
    fitToScreen(this, ScreenFit::Maximised);

    auto *pager = new QTabWidget(this);
    auto *page = new QWidget(pager);
    pager->addTab(page, QStringLiteral("Hızlı Hesap Bölme"));

    cxGrid1 = makeGrid(
        page, "cxGrid1",
        {QStringLiteral("Ürün Adı"), QStringLiteral("Adet"), QStringLiteral("Toplam"), QStringLiteral("QD_ID")});
    // The id column is filled but hidden; the handlers take the line from m_lines and do not read
    // it back from the cells.
    cxGrid1->setColumnHidden(3, true);
    cxGrid2 = makeGrid(page, "cxGrid2", {QStringLiteral("Ürün Adı"), QStringLiteral("Adet"), QStringLiteral("Toplam")});
    m_footer = new QLabel(page);
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    solaat = makeButton(page, "solaat", QStringLiteral("Aktar"));
    AdvGlowButton3 = makeButton(page, "AdvGlowButton3", QStringLiteral("Çıkar"));
    AdvGlowButton4 = makeButton(page, "AdvGlowButton4", QStringLiteral("Indirim (TL)"));
    AdvGlowButton2 = makeButton(page, "AdvGlowButton2", QStringLiteral("Hesap Al"));
    AdvGlowButton1 = makeButton(page, "AdvGlowButton1", QStringLiteral("Kapat"));
    DBAdvCardList1 = new QListWidget(page);
    DBAdvCardList1->setObjectName(QStringLiteral("DBAdvCardList1"));
    DBAdvCardList1->setSpacing(3);
    QFont cardFont = DBAdvCardList1->font();
    cardFont.setBold(true);
    DBAdvCardList1->setFont(cardFont);
    Label1 = new QLabel(QStringLiteral("Ödenecek Tutar"), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The decimal point takes a digit position of its own, so seven positions hold up to 9999.99.
    para = new QLCDNumber(7, page);
    para->setObjectName(QStringLiteral("para"));
    para->setSegmentStyle(QLCDNumber::Flat);
    para->setMinimumHeight(TouchTargetHeight);

    auto *left = new QVBoxLayout;
    left->addWidget(cxGrid1, 1);
    left->addWidget(solaat);
    auto *middle = new QVBoxLayout;
    middle->addWidget(cxGrid2, 1);
    middle->addWidget(m_footer);
    auto *middleButtons = new QHBoxLayout;
    middleButtons->addWidget(AdvGlowButton3);
    middleButtons->addWidget(AdvGlowButton4);
    middle->addLayout(middleButtons);
    auto *right = new QVBoxLayout;
    right->addWidget(DBAdvCardList1, 1);
    right->addWidget(Label1);
    right->addWidget(para);
    right->addWidget(AdvGlowButton2);
    right->addWidget(AdvGlowButton1);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left, 5);
    columns->addLayout(middle, 5);
    columns->addLayout(right, 3);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(pager);

    connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, &Thesapbol_frm::cxGrid1DBTableView1DblClick);
    connect(solaat, &QPushButton::clicked, this, &Thesapbol_frm::solaatClick);
    connect(cxGrid2, &QTableWidget::cellDoubleClicked, this, &Thesapbol_frm::cxGridDBTableView1DblClick);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &Thesapbol_frm::AdvGlowButton3Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &Thesapbol_frm::AdvGlowButton4Click);
    connect(DBAdvCardList1, &QListWidget::itemClicked, this, &Thesapbol_frm::DBAdvCardList1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Thesapbol_frm::AdvGlowButton2Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Thesapbol_frm::AdvGlowButton1Click);
    translationDone();
}

// Starts a new split at each show: the list and chosen type are emptied, and the cards and table
// lines are read again from the database. The outside link comes last, so a failure is told once
// the window's contents are filled in, and it does not close the window.
void Thesapbol_frm::FormShow() {
    m_split.clear();
    m_paymentType.clear();
    DBAdvCardList1->clear();
    for (const QString &type : SplitBill::paymentTypes(m_db)) {
        auto *card = new QListWidgetItem(type, DBAdvCardList1);
        card->setTextAlignment(Qt::AlignCenter);
        card->setSizeHint(QSize(120, TouchTargetHeight + 12));
    }
    loadTableLines();
    showSplitList();
    if (!openOutsideLink(m_db, m_context.lblpcadi, m_outside))
        tell(splitbill::OutsideLinkFailed);
}

void Thesapbol_frm::loadTableLines() {
    m_lines = SplitBill(m_db, splitRequest(m_context)).tableLines();
    cxGrid1->setRowCount(static_cast<int>(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const TableLine &l = m_lines[r];
        // QD_ID is held as a double; rounding it to an integer prints it in full, without an
        // exponent or a fraction.
        setRow(cxGrid1, r,
               {l.ReceteAdi, FloatToStr(l.adet), formatAmount(l.total), QString::number(std::llround(l.QD_ID))});
    }
    // A current row lets the transfer button work without a tap on the grid first.
    if (!m_lines.isEmpty())
        cxGrid1->setCurrentCell(0, 0);
}

void Thesapbol_frm::showSplitList() {
    const QList<SplitLine> &lines = m_split.lines();
    cxGrid2->setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        setRow(cxGrid2, r, {lines[r].urun, FloatToStr(lines[r].adet), formatAmount(lines[r].toplam)});
    // The footer carries the sum of the list and the display the amount to pay, which a discount
    // can change, so both are renewed together with the rows.
    m_footer->setText(formatAmount(m_split.sum()));
    showAmount();
}

// Pads with zeros to at least six characters and two decimals: 7.5 shows as 007.50 and 1234.5 as
// 1234.50.
void Thesapbol_frm::showAmount() {
    // The display's format "000.00".
    para->display(QString::asprintf("%06.2f", m_split.amountToPay()));
}

void Thesapbol_frm::cxGrid1DBTableView1DblClick() {
    const int row = cxGrid1->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    const TableLine &line = m_lines[row];
    double q = 1;
    // Comparing in thousandths absorbs floating-point remainders: 0.9999 rounds to 1000 and counts
    // as a single piece, moved without asking, while 2 or 0.5 brings up the dialog.
    if (std::llround(line.adet * 1000) != 1000) {
        // The quantity to move, asked in the code dialog.
        if (!m_code)
            return;
        m_code->setTag(CodeMode::ReturnQuantity);
        m_code->exec();
        // A result of "0" means that nothing is to be moved, so the list is left untouched.
        if (m_code->result() == QLatin1String("0"))
            return;
        q = m_code->resultNumber();
    }
    if (m_split.add(line, q) == SplitList::Move::AlreadyAdded)
        tell(splitbill::AlreadyAdded);
    showSplitList();
}

void Thesapbol_frm::solaatClick() {
    cxGrid1DBTableView1DblClick();
}

void Thesapbol_frm::cxGridDBTableView1DblClick() {
    const int row = cxGrid2->currentRow();
    if (row < 0)
        return;
    // showSplitList fills the grid in list order, so the row number is also the position in the
    // split list.
    m_split.remove(row);
    showSplitList();
}

void Thesapbol_frm::AdvGlowButton3Click() {
    cxGridDBTableView1DblClick();
}

void Thesapbol_frm::AdvGlowButton4Click() {
    if (!m_pad)
        return;
    const double T = m_split.sum();
    if (cents(T) == 0 || cents(T) < cents(m_pad->resultNumber()))
        return;
    const HallSettings hall = readHall(m_db, m_context.pos_ed);
    // Clears the previous number, so that 0 is read below if the pad never opens, for instance
    // when no code dialog is set.
    m_pad->setResult(QStringLiteral("0"));
    m_pad->setTag(PadMode::SplitDiscountAmount);
    if (hall.ask_disc) {
        // An "Admin" code opens the pad.
        if (m_code) {
            m_code->setTag(CodeMode::SplitDiscountAdmin);
            m_code->exec();
        }
    } else {
        m_pad->exec();
    }
    const double D = m_pad->resultNumber();
    // A discount may equal the sum but not exceed it. With a sum of 50.00, 50 is accepted, while
    // 50.01 is refused and leaves the earlier discount standing.
    if (!(cents(T) == 0 || cents(T) < cents(D))) {
        m_split.setDiscount(D);
        showAmount();
    }
    // The audit row, also for a discount refused or cancelled.
    SplitBill(m_db, splitRequest(m_context)).discountAudit(T, m_split.amountToPay());
}

void Thesapbol_frm::DBAdvCardList1Click(QListWidgetItem *card) {
    if (card)
        m_paymentType = card->text();
}

void Thesapbol_frm::AdvGlowButton2Click() {
    if (m_paymentType.isEmpty()) {
        tell(splitbill::ChoosePaymentType);
        return;
    }
    const double A = m_split.amountToPay();
    if (cents(A) == 0) {
        tell(splitbill::AmountZero);
        return;
    }
    // The discount leaves the list before posting and travels as a figure of its own. A was read
    // above while it still applied, so the order of these lines matters.
    const double D = m_split.discount();
    m_split.clearDiscount();
    SplitBill split(m_db, splitRequest(m_context), m_outside.get());
    const SplitPostResult r = split.post(m_split.lines(), m_paymentType, A, D, m_context.tarih);
    // The result is kept in the context before printing, so a failing receipt cannot lose the
    // record of what was posted.
    keepSplitPost(m_context, r);
    try {
        split.printReceipt(r);
    } catch (const SpoolFileError &) {
        // Only the receipt failed, after the part was posted: the list must not be posted a second time.
        afterPost();
        // Passed on after the reset, so the printing failure still reaches the caller.
        throw;
    }
    switch (r.stop) {
    case SplitPostStop::None:
        break;
    case SplitPostStop::LinesChanged:
        // The list no longer matches the table: it is dropped and the table shown as it now stands.
        tell(splitbill::LinesChanged);
        m_split.clear();
        loadTableLines();
        showSplitList();
        m_main.masa_yenile();
        return;
    // The split list and the chosen payment type stay as they are after this notice.
    case SplitPostStop::HandOffFailed:
        tell(closing::HandOffFailed);
        return;
    // Both conditions were checked and told at the top of this method, so no second notice is
    // given.
    case SplitPostStop::NoPaymentType:
    case SplitPostStop::AmountZero:
        return;
    }
    afterPost();
}

// The main window is brought up to date first and the table's lines are read after that, so the
// left grid also reflects whatever those calls changed.
void Thesapbol_frm::afterPost() {
    m_paymentType.clear();
    DBAdvCardList1->clearSelection();
    m_split.clear();
    m_main.servis_auto();
    m_main.masa_yenile();
    loadTableLines();
    showSplitList();
}

// Runs twice when "Kapat" is pressed, once from the button and once from done(), so each step here
// must bear repeating. Resetting m_outside destroys the outside connection; FormShow opens a new
// one at the next show.
void Thesapbol_frm::FormClose() {
    m_split.clear();
    m_paymentType.clear();
    m_outside.reset();
}

void Thesapbol_frm::AdvGlowButton1Click() {
    FormClose();
    done(QDialog::Rejected);
}

// Accepting and rejecting a QDialog both end in done(), so the clean-up also happens when the
// window is left by Escape and not by its button.
void Thesapbol_frm::done(int result) {
    FormClose();
    MolvetWindow::done(result);
}

namespace {
// A notice of the opening checks, in the main window's task dialog.
void tellOnMain(MainWindowOps &main, const TaskText &text) {
    // The main window's own dialog is preferred; without one, a temporary dialog on the stack
    // serves for this single message.
    if (TaskDialog *dialog = main.promptDialog()) {
        runTask(*dialog, text, {{AnswerTamam, QStringLiteral("Tamam")}});
        return;
    }
    TaskDialog own(main.promptParent());
    runTask(own, text, {{AnswerTamam, QStringLiteral("Tamam")}});
}
} // namespace

void openSplitBill(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thesapbol_frm *window) {
    if (!window)
        return;
    Context &ctx = main.context();
    SplitBill split(db, splitRequest(ctx));
    switch (keepSplitOpening(ctx, split.openingCheck())) {
    case SplitOpenStop::None:
        break;
    case SplitOpenStop::RegisterActive:
        tellOnMain(main, splitbill::RegisterActive);
        return;
    case SplitOpenStop::PriceMissing:
        tellOnMain(main, closing::PriceMissing);
        return;
    // These three stops end the opening with no notice from this function.
    case SplitOpenStop::NegativeTotal:
    case SplitOpenStop::Wristband:
    case SplitOpenStop::NoTable:
        return;
    }
    // The code is asked after the checks, so nobody has to type one for a table that cannot be
    // split. With no code dialog, or a result of "0", the window does not open.
    if (split.asksPaymentCode()) {
        if (!code)
            return;
        code->setTag(CodeMode::PaymentRight);
        code->exec();
        if (code->result() == QLatin1String("0"))
            return;
    }
    // Set before exec, which blocks until the window closes. Nothing here enables the buttons
    // again; that is left to the table panel's refresh.
    main.setPaymentEnabled(false);
    window->exec();
}

} // namespace molvet
