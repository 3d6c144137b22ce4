#include "raporlar_frm.h"

#include "backoffice/raporlar/raporlar.h"
#include "platform/style.h"
#include "report/report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

Traporlar_frm::Traporlar_frm(Db &db, QWidget *parent)
    : PeriodReportWindow(QStringLiteral("raporlar_frm"), QStringLiteral("Raporlar"), db, reports::raporlarOptions(),
                         parent) {
    resize(686, 560);
    fitToScreen(this, ScreenFit::Centred);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("Satış Raporları"));

    auto *periodGrid = new QGridLayout;
    auto *optionGrid = new QGridLayout;
    btn1 = buildForm(periodGrid, optionGrid, 10, QStringLiteral("btn1"), QStringLiteral(" Seçili Raporu Göster"));
    connect(btn1, &QPushButton::clicked, this, &Traporlar_frm::btn1Click);
    // The form's components are the window's children; the page only lays them out.
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(periodGrid);
    pageLayout->addLayout(optionGrid);
    pageLayout->addStretch();
    // A close of its own beside the report's button: the window may have no title bar to close it by.
    btnKapat = touchButton(this, "btnKapat", QStringLiteral("Kapat"));
    btnKapat->setAutoDefault(false);
    connect(btnKapat, &QPushButton::clicked, this, &Traporlar_frm::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn1, 1);
    buttons->addWidget(btnKapat);
    pageLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    translationDone();
}

void Traporlar_frm::btn1Click() {
    produce();
}

// Closing the window lets go of the period record and the datasets.
void Traporlar_frm::done(int result) {
    report().bind(QList<report::Dataset>{});
    PeriodReportWindow::done(result);
}

} // namespace molvet
