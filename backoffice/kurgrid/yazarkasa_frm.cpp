#include "yazarkasa_frm.h"

#include "app/widgets/table_grid.h"
#include "backoffice/kurgrid/rate_rows.h"
#include "backoffice/urunler/touch_grid.h"
#include "platform/data_grid.h"
#include "platform/style.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

TableGrid::Column column(const char *field, const QString &caption, GridColumn::Format format) {
    TableGrid::Column c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.format = format;
    return c;
}

} // namespace

Tyazarkasa_frm::Tyazarkasa_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("yazarkasa_frm"), QStringLiteral("Kur Girisi"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    fitToScreen(this, ScreenFit::Centred);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    btnKapat = new TouchButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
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
    m_table = std::make_unique<TableGrid>(cxGrid1, rateEditor(m_db),
                                          QList<TableGrid::Column>{
                                              column("kurdate", QStringLiteral("Tarih"), Format::Date),
                                              column("kisa", QStringLiteral("Döviz Adı"), Format::Text),
                                              column("tlal", QStringLiteral("Alış Fiyatı"), Format::Number),
                                              column("tlsat", QStringLiteral("Satış Fiyatı"), Format::Number),
                                          },
                                          TableGrid::Options{}, this);
    fitForTouch(cxGrid1);
    setMinimumSize(cxGrid1->minimumWidth() + 24, 400);
}

Tyazarkasa_frm::~Tyazarkasa_frm() = default;

void Tyazarkasa_frm::FormShow() {
    m_table->load();
}

void Tyazarkasa_frm::hideEvent(QHideEvent *event) {
    MolvetWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    // Rows typed and not yet left are stored as leaving them would store them.
    if (cxGrid1->editing())
        cxGrid1->post();
    cxGrid1->clear();
}

} // namespace molvet
