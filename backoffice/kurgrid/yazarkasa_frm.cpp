/*
 * Window for typing exchange rates by hand into a grid. rateEditor() supplies the rules of the
 * table, and TableGrid joins them to the grid on screen. Rows are loaded at each show; when the
 * window is hidden, an edit still open is posted and the grid is emptied.
 */
#include "yazarkasa_frm.h"

#include "app/widgets/table_grid.h"
#include "backoffice/common/touch_grid.h"
#include "backoffice/kurgrid/rate_rows.h"
#include "platform/data_grid.h"
#include "platform/style.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

namespace {} // namespace

Tyazarkasa_frm::Tyazarkasa_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("yazarkasa_frm"), QStringLiteral("Kur Girisi"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tyazarkasa_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    btnKapat = new TouchButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // Without this, Enter pressed in the dialog could trigger the button and close the window in
    // the middle of an entry.
    btnKapat->setAutoDefault(false);
    btnKapat->setMinimumHeight(TouchTargetHeight);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnKapat);
    layout->addLayout(bottom);

    using Format = GridColumn::Format;
    // The column names match the field names in rateEditor(), so a renamed column has to change in
    // both places.
    m_table = std::make_unique<TableGrid>(cxGrid1, rateEditor(m_db),
                                          QList<TableGrid::Column>{
                                              tableColumn("kurdate", QStringLiteral("Tarih"), Format::Date),
                                              tableColumn("kisa", QStringLiteral("Döviz Adı"), Format::Text),
                                              tableColumn("tlal", QStringLiteral("Alış Fiyatı"), Format::Number),
                                              tableColumn("tlsat", QStringLiteral("Satış Fiyatı"), Format::Number),
                                          },
                                          TableGrid::Options{}, this);
    fitForTouch(cxGrid1);
    // Comes after fitForTouch(), so that any width it sets on the grid is counted; the 24 leaves
    // room beside the grid.
    setMinimumSize(cxGrid1->minimumWidth() + 24, 400);
}

// Defined here, where table_grid.h is included, because deleting the TableGrid behind m_table
// needs its full type.
Tyazarkasa_frm::~Tyazarkasa_frm() = default;

void Tyazarkasa_frm::FormShow() {
    // Needed at each show, since hideEvent() leaves the grid empty.
    m_table->load();
}

void Tyazarkasa_frm::hideEvent(QHideEvent *event) {
    MolvetWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised;
    // the rows and any open edit stay as they are.
    if (event->spontaneous())
        return;
    // Rows typed and not yet left are stored as leaving them would store them.
    if (cxGrid1->editing())
        cxGrid1->post();
    // Clearing has to follow the post, or the row being typed would be lost.
    cxGrid1->clear();
}

} // namespace molvet
