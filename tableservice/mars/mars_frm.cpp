/*
 * Lists the items the current table holds for the course call and prints the one the waiter picks.
 * FormShow reads them into m_oku and copies them to the grid row by row, so a grid row number is
 * also the index into m_oku. btn1Click relies on that match to hand the whole record to
 * CourseCall, and done() empties both together.
 */
#include "mars_frm.h"

#include "platform/messages.h"
#include "platform/style.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {
// How long the notice about a printer that could not be written stays on the screen.
constexpr int CourseCallNoticeMs = 4000;

// The grid's columns: field and caption; a column without a caption is kept but not shown (the held
// item's id, and its hall and table, which are the current table's).
const QList<QPair<QString, QString>> &columns() {
    // The order here is the grid's column order, and other code counts on it: index 1, the product
    // name, is stretched in buildContents and made current in FormShow.
    static const QList<QPair<QString, QString>> c = {{QStringLiteral("KDR_ID"), QString()},
                                                     {QStringLiteral("MADI"), QStringLiteral("Ürün Adı")},
                                                     {QStringLiteral("adet"), QStringLiteral("Adet")},
                                                     {QStringLiteral("hall_name"), QString()},
                                                     {QStringLiteral("Masa"), QString()}};
    return c;
}
} // namespace

Tmars_frm::Tmars_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("mars_frm"), QStringLiteral("Marş"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_context(context) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tmars_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);
    setModal(true);

    DBAdvGrid1 = new QTableWidget(this);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setColumnCount(int(columns().size()));
    QStringList captions;
    for (const auto &c : columns())
        captions << c.second;
    DBAdvGrid1->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < int(columns().size()); ++c)
        DBAdvGrid1->setColumnHidden(c, columns()[c].second.isEmpty());
    DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAdvGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBAdvGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    btn1 = new QPushButton(QStringLiteral("Marş"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setMinimumHeight(60);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBAdvGrid1);
    layout->addWidget(btn1);
    resize(520, 400);

    connect(btn1, &QPushButton::clicked, this, &Tmars_frm::btn1Click);
}

void Tmars_frm::done(int result) {
    FormClose();
    MolvetWindow::done(result);
}

void Tmars_frm::FormShow() {
    m_oku = CourseCall(m_db, m_context.currentTable(), m_spoolDir).heldItems();
    DBAdvGrid1->setRowCount(int(m_oku.size()));
    for (int r = 0; r < int(m_oku.size()); ++r)
        for (int c = 0; c < int(columns().size()); ++c)
            DBAdvGrid1->setItem(r, c, new QTableWidgetItem(m_oku[r].value(columns()[c].first).toString()));
    // A current cell gives btn1Click a row without a tap; column 1 is used because column 0,
    // KDR_ID, is hidden.
    if (!m_oku.isEmpty())
        DBAdvGrid1->setCurrentCell(0, 1);
}

void Tmars_frm::FormClose() {
    m_oku.clear();
    DBAdvGrid1->setRowCount(0);
}

void Tmars_frm::btn1Click() {
    const int row = DBAdvGrid1->currentRow();
    // currentRow() is -1 when nothing is current; then, as with an empty list, nothing is printed
    // and the window just closes.
    if (!m_oku.isEmpty() && row >= 0 && row < int(m_oku.size())) {
        try {
            m_last = CourseCall(m_db, m_context.currentTable(), m_spoolDir).call(m_oku[row]);
        } catch (const SpoolFileError &e) {
            // After a spool file error the window stays open with its rows and m_last keeps the
            // previous ticket, so the button can be pressed again.
            showWarning(this, QStringLiteral("Hata"), e.message());
            return;
        }
        // The held item stays for a later call; the waiter is told.
        if (m_last.result != PrintResult::Printed)
            showNotice(parentWidget() ? parentWidget() : this,
                       kitchen::courseCallFailed(m_last, m_oku[row].value(QStringLiteral("MADI")).toString()),
                       CourseCallNoticeMs);
    }
    // Comes last because done() empties m_oku, from which the notice above still takes the product
    // name. The notice goes to the parent, when there is one, since this window is about to close.
    close();
}

} // namespace molvet
