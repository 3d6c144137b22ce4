/*
 * Shows the closed bills of a chosen day beside the stock movements of the selected one, and
 * starts the type change, the reprint and the cancellation that ClosedBills carries out. The
 * opener's mark in m_tag decides what is offered: the admin and cashier marks fill the list, and
 * the admin mark alone allows cancelling. reload() is the common path after a change: it refills
 * m_rows, hands them to the grid and refreshes the detail. A selected row is traced back to m_rows
 * by its hidden ADS_NO, so that column must stay in the grid.
 */
#include "kapaliadisyon_frm.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/indt/indt_frm.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "platform/task_dialog.h"
#include "platform/touch_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace molvet {

namespace {

// The islem cell's drop-down over the payment types.
class PaymentTypeDelegate : public QStyledItemDelegate {
public:
    // Keeps a pointer to the window's list and not a copy, so types read at a later show appear in
    // the drop-down without a new delegate.
    PaymentTypeDelegate(const QStringList *types, QObject *parent) : QStyledItemDelegate(parent), m_types(types) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("islemEditor"));
        // The list is read each time an editor opens, which is when the current types matter.
        box->addItems(*m_types);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    const QStringList *m_types;
};

// The journal's columns; the payment type is changed in place, the row's key is kept hidden.
QList<GridColumn> listColumns() {
    // A copy, so the flags set here do not reach the shared list that journalRows uses. The
    // columns keep their order, which the row values rely on.
    QList<GridColumn> columns = journalColumns();
    columnNamed(columns, QStringLiteral("islem")).editable = true;
    columnNamed(columns, QStringLiteral("ADS_NO")).hidden = true;
    return columns;
}

} // namespace

// Includes the hidden ADS_NO, so positions in this list agree with the grid's columns.
const QStringList &Tkapaliadisyon_frm::fields() {
    static const QStringList list = [] {
        QStringList f;
        for (const GridColumn &c : listColumns())
            f << c.field;
        return f;
    }();
    return list;
}

// One of the translated windows; its title bar close and Escape close it as "Kapat" does.
Tkapaliadisyon_frm::Tkapaliadisyon_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("kapaliadisyon_frm"), QStringLiteral("Kapalı Adisyonlar"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), m_context(context), m_bills(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkapaliadisyon_frm::buildContents() {
    // As large as the screen allows, so that the list shows its amounts and payment types whole.
    resize(1280, 720);
    fitToScreen(this, ScreenFit::Centred);

    makeComponents<QPushButton>(this, {{&btn1, "btn1", QStringLiteral("Kapat")},
                                       {&btn2, "btn2", QStringLiteral("Adisyon İptal")},
                                       {&SpeedButton1, "SpeedButton1", QStringLiteral("Adisyon Yaz")}});
    for (QPushButton *b : {btn1, btn2, SpeedButton1})
        b->setMinimumHeight(TouchTargetHeight);
    // Stays hidden until FormShow finds the admin mark.
    btn2->hide();
    makeComponents<QLabel>(this, {{&lbl1, "lbl1", QStringLiteral("Tarih:")}});
    tar = new QDateEdit(this);
    tar->setObjectName(QStringLiteral("tar"));
    tar->setCalendarPopup(true);
    tar->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tar->setMinimumHeight(TouchTargetHeight);

    cxGrid3 = new QTabWidget(this);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    cxGridDBTableView2 = new DataGrid(cxGrid3);
    cxGridDBTableView2->setObjectName(QStringLiteral("cxGridDBTableView2"));
    cxGridDBTableView2->setColumns(listColumns());
    // The delegate belongs to the window, because a view does not take ownership of a delegate set
    // on it.
    cxGridDBTableView2->view()->setItemDelegateForColumn(cxGridDBTableView2->column(QStringLiteral("islem")),
                                                         new PaymentTypeDelegate(&m_types, this));
    cxGrid3DBTableView1 = new DataGrid(cxGrid3);
    cxGrid3DBTableView1->setObjectName(QStringLiteral("cxGrid3DBTableView1"));
    cxGrid3DBTableView1->setColumns(movementColumns());
    cxGrid3->addTab(cxGridDBTableView2, QStringLiteral("Genel"));
    cxGrid3->addTab(cxGrid3DBTableView1, QStringLiteral("Detay"));

    // The filter boxes are typed on the on-screen keyboard, shown under the list while one is used.
    klavye = lineEditKeyboard([this] { return m_keyboardTarget; }, this);
    klavye->setObjectName(QStringLiteral("klavye"));
    klavye->hide();
    // Only boxes existing at this moment are watched, recognised by the "filter_" start of their
    // names; other line edits in the grids do not raise the keyboard.
    for (DataGrid *grid : {cxGridDBTableView2, cxGrid3DBTableView1})
        for (QLineEdit *box : grid->findChildren<QLineEdit *>())
            if (box->objectName().startsWith(QLatin1String("filter_")))
                box->installEventFilter(this);

    connect(btn1, &QPushButton::clicked, this, &Tkapaliadisyon_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tkapaliadisyon_frm::btn2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tkapaliadisyon_frm::SpeedButton1Click);
    connect(tar, &QDateEdit::dateChanged, this, &Tkapaliadisyon_frm::tarPropertiesCloseUp);
    // Tied to the selection model the view has now; giving the view another model later would
    // bring a new selection model and leave this connection behind.
    connect(cxGridDBTableView2->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showDetail(); });
    connect(cxGridDBTableView2, &DataGrid::cellEdited, this, &Tkapaliadisyon_frm::islemEdited);

    auto *top = new QHBoxLayout;
    top->addWidget(btn1);
    top->addWidget(btn2);
    top->addSpacing(24);
    top->addWidget(lbl1);
    top->addWidget(tar);
    top->addWidget(SpeedButton1);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid3, 1);
    layout->addWidget(klavye);

    translationDone();
}

// Prepares each opening anew: today's date, the current payment types, the cancel button according
// to the mark, then the list.
void Tkapaliadisyon_frm::FormShow() {
    {
        // Without the blocker, a changed date would fire dateChanged and read the list once here
        // and again at the end.
        const QSignalBlocker quiet(tar);
        tar->setDate(Clock::today());
    }
    // Hidden first because the window may be shown again under another mark than before.
    btn2->hide();
    m_types = m_bills.paymentTypes();
    if (m_tag == AdminMark)
        btn2->show();
    reload();
}

// A press on a watched box makes it the keyboard's target. The event is passed on afterwards, so
// the click still places the cursor.
bool Tkapaliadisyon_frm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            m_keyboardTarget = box;
            klavye->show();
        }
    return MolvetWindow::eventFilter(watched, event);
}

void Tkapaliadisyon_frm::hideEvent(QHideEvent *event) {
    klavye->hide();
    // Cleared so that the keyboard does not hold on to a box from an earlier showing.
    m_keyboardTarget = nullptr;
    MolvetWindow::hideEvent(event);
}

void Tkapaliadisyon_frm::btn1Click() {
    accept();
}

void Tkapaliadisyon_frm::tarPropertiesCloseUp() {
    reload();
}

// Keeps the cursor on the same position, not on the same bill: if row 7 was current and five rows
// remain, row 4 becomes current. With neither mark set, the database is not asked and the list
// stays empty.
void Tkapaliadisyon_frm::reload() {
    const int current = cxGridDBTableView2->currentRow();
    m_rows.clear();
    if (m_tag == AdminMark || m_tag == CashierMark)
        m_rows = m_bills.day(tar->date());
    cxGridDBTableView2->setRows(journalRows(m_rows));
    cxGridDBTableView2->setCurrentRow(qBound(0, current, int(m_rows.size()) - 1));
    // Called directly as well, since the current row's number may stay the same while the bill
    // behind it has changed.
    showDetail();
}

// Goes by the key in the grid's row instead of using the row number as an index into m_rows. The
// pointer refers to an element of m_rows and is void after the next reload().
const ClosedBillRow *Tkapaliadisyon_frm::selected() const {
    const int row = cxGridDBTableView2->currentRow();
    if (row < 0)
        return nullptr;
    const double adsNo =
        cxGridDBTableView2->value(row, cxGridDBTableView2->column(QStringLiteral("ADS_NO"))).toDouble();
    // The keys are whole numbers held as double, so both are rounded before they are compared.
    for (const ClosedBillRow &r : m_rows)
        if (std::llround(r.ADS_NO) == std::llround(adsNo))
            return &r;
    return nullptr;
}

// Movements belong to the bill number, so several payment rows of one bill show the same detail.
// Without a selection the detail is emptied.
void Tkapaliadisyon_frm::showDetail() {
    const ClosedBillRow *row = selected();
    cxGrid3DBTableView1->setRows(row ? movementRows(m_bills.movements(row->adisyon)) : QList<QVariantList>());
}

// The day is the context's date, not the clock's and not the one chosen in the date box.
ClosedBillOperator Tkapaliadisyon_frm::by() const {
    return {m_context.tarih, m_context.cash_ed, m_operator};
}

// A payment type picked in the islem cell: posted at once; an emptied cell or the same type changes
// nothing. The list is read again afterwards (queued: the grid is still inside its edit).
void Tkapaliadisyon_frm::islemEdited(int row, int column, const QVariant &value) {
    if (column != cxGridDBTableView2->column(QStringLiteral("islem")))
        return;
    const double adsNo =
        cxGridDBTableView2->value(row, cxGridDBTableView2->column(QStringLiteral("ADS_NO"))).toDouble();
    // The result is not needed: the reading that follows shows what is stored, so a cell whose
    // change was not accepted returns to its old type.
    m_bills.changePaymentType(adsNo, value.toString(), by());
    QMetaObject::invokeMethod(this, &Tkapaliadisyon_frm::reload, Qt::QueuedConnection);
}

// The row is used before anything reloads the list, as selected() requires.
void Tkapaliadisyon_frm::SpeedButton1Click() {
    const ClosedBillRow *row = selected();
    if (!row)
        return;
    // The current hall's bill printer, not that of the bill's hall.
    m_bills.printReprint(*row, readHall(m_db, m_context.pos_ed).which_port, m_spoolDir);
}

// Uses the number pad when the window was given one, otherwise the task dialog with an input
// field. Both return trimmed text, which readNumber then judges.
QString Tkapaliadisyon_frm::askNumber() {
    if (m_pad) {
        // The pad answers "0" when it is closed: the cancellation ends.
        const QString title = m_pad->windowTitle();
        m_pad->setTag(0);
        m_pad->setWindowTitle(ClosedBills::AskNumber.content);
        m_pad->exec();
        // The pad's own title is put back, since the window borrows the pad only for this
        // question.
        m_pad->setWindowTitle(title);
        return m_pad->result().trimmed();
    }
    TaskDialog &sor = *TaskDialog1;
    sor.reset();
    sor.setTitle(ClosedBills::AskNumber.title);
    sor.setIcon(ClosedBills::AskNumber.icon);
    sor.setContent(ClosedBills::AskNumber.content);
    sor.setFooter(ClosedBills::CancelFooter, TaskIcon::Warning);
    sor.setInputEnabled(true);
    sor.exec();
    return sor.inputText().trimmed();
}

// Each check ends the cancellation before anything is written: the mark, the number, the bill's
// existence, an open table, and the confirmation. The mark is tested here too, so the rule does
// not rest on the button being hidden.
void Tkapaliadisyon_frm::btn2Click() {
    if (m_tag != AdminMark)
        return;
    const QString typed = askNumber();
    const CancelNumber n = ClosedBills::readNumber(typed);
    if (n.kind == CancelNumber::Kind::Ends)
        return;
    if (n.kind == CancelNumber::Kind::NotANumber) {
        tell(ClosedBills::NotAWholeNumber);
        return;
    }
    // A number without a journal row ends the cancellation with no message.
    const std::optional<ClosedBillRow> bill = m_bills.bill(n.number);
    if (!bill)
        return;
    // Asked before the confirmation to spare the user a question that would lead nowhere.
    if (m_bills.stillOpen(n.number)) {
        tell(ClosedBills::BillStillOpen);
        return;
    }
    // An answer other than Yes leaves the bill untouched.
    if (ask(ClosedBills::confirmCancel(typed, *bill),
            {{AnswerYes, QStringLiteral("Evet")}, {AnswerNo, QStringLiteral("Hayır")}}, AnswerNo) != AnswerYes)
        return;
    // A table may have taken the number while the question was on screen; cancel() finds that
    // under its lock and the same message is shown. The number of printers reached is not
    // reported.
    if (m_bills.cancel(n.number, *bill, by(), m_spoolDir) == ClosedBills::CancelRefused)
        tell(ClosedBills::BillStillOpen);
    // Read again after a refusal as well, as the day's rows may have changed meanwhile.
    reload();
}

} // namespace molvet
