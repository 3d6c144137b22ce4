#include "raporlar_frm.h"

#include "backoffice/raporlar/raporlar.h"
#include "platform/style.h"
#include "report/report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

// A scroll area that scrolls its contents up and down only and is never narrower than they are, so no
// caption is cut at its side.
class OptionsArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override {
        const int contents = widget() ? widget()->minimumSizeHint().width() : 0;
        return {contents + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 3 * TouchTargetHeight};
    }
    QSize sizeHint() const override { return QScrollArea::sizeHint().expandedTo(minimumSizeHint()); }
};

} // namespace

Traporlar_frm::Traporlar_frm(Db &db, QWidget *parent)
    : PeriodReportWindow(QStringLiteral("raporlar_frm"), QStringLiteral("Raporlar"), db, reports::raporlarOptions(),
                         parent) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Traporlar_frm::buildContents() {
    resize(686, 560);
    fitToScreen(this, ScreenFit::Centred);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("Satış Raporları"));

    auto *periodGrid = new QGridLayout;
    auto *optionGrid = new QGridLayout;
    // The options in two columns, left then right.
    btn1 = buildForm(periodGrid, optionGrid, 14, QStringLiteral("btn1"), QStringLiteral(" Seçili Raporu Göster"));
    connect(btn1, &QPushButton::clicked, this, &Traporlar_frm::btn1Click);
    // 28 touch-high options need more than the window's height: they scroll under the finger (or the
    // bar), each column as wide as its longest caption, while the period and the buttons stay put.
    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("options"));
    options->setLayout(optionGrid);
    optionGrid->setVerticalSpacing(0);
    for (QRadioButton *option : options->findChildren<QRadioButton *>())
        option->setMinimumHeight(TouchTargetHeight);
    auto *optionsArea = new OptionsArea(page);
    optionsArea->setObjectName(QStringLiteral("optionsArea"));
    optionsArea->setWidgetResizable(true);
    optionsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    optionsArea->setWidget(options);
    QScroller::grabGesture(optionsArea->viewport(), QScroller::LeftMouseButtonGesture);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(periodGrid);
    pageLayout->addWidget(optionsArea, 1);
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
