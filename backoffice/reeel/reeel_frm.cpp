/*
 * Turns one set of period fields into two previewed reports and one text print-out. Each report
 * handler first passes the fields through checkPeriod and stops with the refusal text if there is
 * one. The previews then load a template into the shared dorek and bind freshly opened datasets to
 * it, while the print-out reads its rows and composes its lines without dorek. FormShow resets the
 * period and picks the visible buttons from m_tag, so the Tag has to be set before the window is
 * shown.
 */
#include "reeel_frm.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "backoffice/raporlar/period_report_window.h"
#include "backoffice/reeel/cashier_report.h"
#include "platform/clock.h"
#include "platform/style.h"
#include "report/preview/report_preview.h"
#include "report/report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace molvet {

namespace {
constexpr int AdminMark = 11;
}

Treeel_frm::Treeel_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("reeel_frm"), QStringLiteral("Kasiyer Raporu"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), m_context(context) {
    // Until buildContents has run, dorek and the widget pointers are null, and report()
    // dereferences dorek.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Treeel_frm::buildContents() {
    dorek = new report::Report(QStringLiteral("dorek"), this);
    resize(520, 260);
    fitToScreen(this, ScreenFit::Centred);
    auto *periodGrid = new QGridLayout;
    const PeriodEdits edits = makePeriodEdits(this, periodGrid);
    // The four pointers are kept as members because the handlers rebuild a PeriodEdits from them
    // whenever they read or write the fields.
    sbastar = edits.sbastar;
    sbassaat = edits.sbassaat;
    sbittar = edits.sbittar;
    sbitsaat = edits.sbitsaat;
    const QList<QPushButton *> buttons = makeComponents<QPushButton>(this, {{&btn3, "btn3", QStringLiteral("Yazıcı")},
                                                                            {&btn1, "btn1", QStringLiteral("Listele")},
                                                                            {&btn4, "btn4", QStringLiteral("Ekran")},
                                                                            {&btn2, "btn2", QStringLiteral("Kapat")}});
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        b->setMinimumHeight(48);
        // In a QDialog a push button is auto-default from the start, so Enter in a period field
        // could otherwise press one of these buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(periodGrid);
    layout->addStretch();
    layout->addLayout(row);
    connect(btn1, &QPushButton::clicked, this, &Treeel_frm::btn1Click);
    connect(btn3, &QPushButton::clicked, this, &Treeel_frm::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &Treeel_frm::btn4Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::close);
    translationDone();
}

void Treeel_frm::FormShow() {
    // Each showing starts from the default period again; a range typed earlier is not kept.
    PeriodEdits{sbastar, sbassaat, sbittar, sbitsaat}.show(cashier::defaultPeriod(Clock::today()));
    btn3->setVisible(m_tag == AdminMark);
    btn4->setVisible(m_tag == AdminMark);
}

reports::PeriodFields Treeel_frm::fields() const {
    return PeriodEdits{sbastar, sbassaat, sbittar, sbitsaat}.read();
}

void Treeel_frm::btn1Click() {
    const reports::PeriodCheck check = reports::checkPeriod(fields());
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    // Writes the end time the check settled on back into the field, so the window shows the period
    // that is actually queried.
    PeriodEdits{sbastar, sbassaat, sbittar, sbitsaat}.showEndTime(check.period.endTime);
    const reports::ReportOption &option = cashier::listReport();
    // The template must be loaded first: openDatasets is given the parsed template, and bind then
    // attaches the datasets to that same report.
    dorek->load(reports::templatePath(option.templateName));
    dorek->bind(reports::openDatasets(m_db, option, check.period, &dorek->parsed()));
    report::showPreview(*dorek, this);
}

void Treeel_frm::btn4Click() {
    // The screen report takes the end time as it stands, "00:00:00" included.
    const reports::PeriodCheck check = reports::checkPeriod(fields(), false);
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    const reports::ReportOption &option = cashier::screenReport();
    dorek->load(reports::templatePath(option.templateName));
    dorek->bind(reports::openDatasets(m_db, option, check.period, &dorek->parsed()));
    report::showPreview(*dorek, this);
}

void Treeel_frm::btn3Click() {
    const reports::PeriodCheck check = reports::checkPeriod(fields());
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    PeriodEdits{sbastar, sbassaat, sbittar, sbitsaat}.showEndTime(check.period.endTime);
    const HallSettings hall = readHall(m_db, m_context.pos_ed);
    // Read again after showEndTime, so the head prints the end time the rows are selected with,
    // even where it differs from the typed one.
    const reports::PeriodFields f = fields();
    cashier::PrintHead head{hall.caption1, hall.caption2, m_context.cash_ed, f.startDate,      f.startTime,
                            f.endDate,     f.endTime,     Clock::today(),    Clock::timeText()};
    const LineBuffer lines = cashier::composePrint(head, cashier::readPrintRows(m_db, check.period));
    mmo1->setPlainText(lines.lines().join(QLatin1Char('\n')));
    printBuffer(lines, spool::CashierReport, hall.which_port, {}, m_spoolDir);
    m_context.EnterPressCount = 0;
    // Allows one print-out per showing: the button returns when FormShow next runs with the admin
    // mark.
    btn3->setVisible(false);
}

} // namespace molvet
