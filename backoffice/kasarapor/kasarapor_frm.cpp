/*
 * Puts the list from kasaraporOptions() into a period report window: the base class lays out the
 * period and option fields and produces the report, and this class adds sizes, layout and the
 * button.
 */
#include "kasarapor_frm.h"

#include "backoffice/kasarapor/kasarapor.h"
#include "platform/style.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

Tkasarapor_frm::Tkasarapor_frm(Db &db, QWidget *parent)
    : PeriodReportWindow(QStringLiteral("kasarapor_frm"), QStringLiteral("Kasa Raporları"), db,
                         reports::kasaraporOptions(), parent) {
    // Called here and not in a base constructor, where a virtual call would not yet reach this
    // class's buildContents().
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkasarapor_frm::buildContents() {
    resize(516, 259);
    fitToScreen(this, ScreenFit::Centred);
    auto *periodGrid = new QGridLayout;
    auto *optionGrid = new QGridLayout;
    btnlistele = buildForm(periodGrid, optionGrid, 3, QStringLiteral("btnlistele"), QStringLiteral("Listele"));
    connect(btnlistele, &QPushButton::clicked, this, &Tkasarapor_frm::btnlisteleClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(periodGrid);
    layout->addLayout(optionGrid);
    layout->addWidget(btnlistele);
    translationDone();
}

void Tkasarapor_frm::btnlisteleClick() {
    produce();
}

} // namespace molvet
