/*
 * Shows the count sheet of one department in an editable grid and swaps in a new grid whenever the
 * department changes. A pick runs startCount and then showSheet, which displays the rows whether
 * they were just made or already existed. Button1 posts the row being edited and closes the
 * window; Button2 deletes the sheet after a question and closes it too. MSQuery1 and m_sheet
 * belong to the same sheet and are replaced together, only in showSheet.
 */
#include "sayim_frm.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "app/widgets/table_grid.h"
#include "backoffice/common/touch_grid.h"
#include "backoffice/sayim/stock_count.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;
using Kind = EditField::Kind;

} // namespace

Tsayim_frm::Tsayim_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("sayim_frm"), QStringLiteral("Sayım"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tsayim_frm::buildContents() {
    resize(720, 520);
    fitToScreen(this, ScreenFit::Centred);

    lblDepartment = new QLabel(QStringLiteral("Department"), this);
    lblDepartment->setObjectName(QStringLiteral("lblDepartment"));
    dp = new QComboBox(this);
    dp->setObjectName(QStringLiteral("dp"));
    dp->setMinimumHeight(TouchTargetHeight);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // list in FormShow starts no count. It also fires when the current entry is chosen again.
    dp->setMinimumWidth(200);
    // The pick of a department (the list closing up on a choice).
    connect(dp, &QComboBox::activated, this, [this](int) { dpPropertiesCloseUp(); });
    Button1 = focusTouchButton(this, "Button1", QStringLiteral("Onayla"));
    Button2 = focusTouchButton(this, "Button2", QStringLiteral("Sayım Iptal"));
    connect(Button1, &QPushButton::clicked, this, &Tsayim_frm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tsayim_frm::Button2Click);

    auto *top = new QHBoxLayout;
    top->addWidget(lblDepartment);
    top->addWidget(dp, 1);
    top->addWidget(Button1);
    top->addWidget(Button2);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(top);

    // Needs m_layout, so it comes after the layout is built. It gives MSQuery1 a grid before a
    // button handler can use it.
    showSheet(QString());
    translationDone();
}

// Defined here because the header only forward-declares TableGrid, and the unique_ptr needs the
// complete type to delete it.
Tsayim_frm::~Tsayim_frm() = default;

void Tsayim_frm::FormShow() {
    dp->clear();
    dp->addItems(sayim::departments(m_db));
    // Adding items to an empty combo box selects the first one; clearing the selection makes the
    // user pick a department before a sheet is made.
    dp->setCurrentIndex(-1);
    showSheet(QString());
}

// Deletes the previous grid directly, so it must not be called from a signal of that grid.
void Tsayim_frm::showSheet(const QString &department) {
    // One editor per department: its rows are the department's and only the counted quantity is written.
    auto editor = std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_ITEMS_INVENTORY2"), QStringLiteral("C_ID"),
        QList<EditField>{{QStringLiteral("StokKodu"), QStringLiteral("Stok Kodu"), Kind::Text, 20},
                         {QStringLiteral("StokAdi"), QStringLiteral("Stok Adı"), Kind::Text, 100},
                         {QStringLiteral("AMBMIKTAR"), QStringLiteral("Ölçü"), Kind::Text, 10},
                         {QStringLiteral("Adet"), QStringLiteral("BirimSayım"), Kind::Number}},
        TableEditor::Options{{{QStringLiteral("department"), department}}, QStringLiteral("StokKodu, C_ID"), true});
    // A grid of its own per sheet, so that nothing of the previous sheet's binding stays on it.
    auto *grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("MSQuery1"));
    makeTouchGrid(grid);
    auto sheet = std::make_unique<TableGrid>(
        grid, editor,
        QList<TableGrid::Column>{
            tableColumn(QStringLiteral("StokKodu"), QStringLiteral("Stok Kodu"), Format::Text, false,
                        GridColumn::Footer::Count),
            tableColumn(QStringLiteral("StokAdi"), QStringLiteral("Stok Adı"), Format::Text, false),
            tableColumn(QStringLiteral("AMBMIKTAR"), QStringLiteral("Ölçü"), Format::Text, false),
            tableColumn(QStringLiteral("Adet"), QStringLiteral("BirimSayım"), Format::Number, true,
                        GridColumn::Footer::Sum)},
        TableGrid::Options{.insertAllowed = false, .deleteAllowed = false}, this);
    sheet->load();
    fitCaptions(grid);
    // Only the first call appends the grid; later calls put the new one in the old one's place,
    // which leaves the old widget alive until the delete below.
    if (MSQuery1)
        m_layout->replaceWidget(MSQuery1, grid);
    else
        m_layout->addWidget(grid, 1);
    // The assignment destroys the old TableGrid while the DataGrid it was built on still exists;
    // that grid is deleted only afterwards. On the first call both are null and nothing is
    // destroyed.
    m_sheet = std::move(sheet);
    delete MSQuery1;
    MSQuery1 = grid;
}

void Tsayim_frm::dpPropertiesCloseUp() {
    const QString department = dp->currentText();
    if (department.isEmpty())
        return;
    const sayim::Started started = sayim::startCount(m_db, department, Clock::now());
    // Runs for a refused start as well, so the existing sheet is on screen behind the message and
    // its counting can go on.
    showSheet(department);
    if (started.refused)
        showMessage(this, sayim::AlreadyCountedText);
}

void Tsayim_frm::Button1Click() {
    // If the row being edited cannot be posted, the window stays open and the entry is not lost.
    if (MSQuery1->editing() && !MSQuery1->post())
        return;
    accept();
}

void Tsayim_frm::Button2Click() {
    if (!askYesNo(this, QStringLiteral("Sayım"), sayim::CancelQuestion))
        return;
    // The row being edited is not posted first, unlike in Button1Click, because the department's
    // rows are deleted anyway.
    sayim::cancelCount(m_db, dp->currentText());
    showSheet(dp->currentText());
    accept();
}

} // namespace molvet
