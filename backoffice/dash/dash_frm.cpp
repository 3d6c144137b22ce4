/*
 * Builds and runs a reservation window with three tabs: a calendar, a list of its entries and an
 * editable resource table. One EventStore serves both the calendar, as its storage, and the list,
 * through listRows(). A change in the calendar reloads the list, and a row written in the resource
 * table refreshes the calendar. FormShow fills the tabs and FormClose empties the calendar and the
 * list, so FormShow has to run again before the next use. A one-second timer keeps a clock in the
 * title and looks for due reminders while the window is visible.
 */
#include "dash_frm.h"

#include "app/db/db.h"
#include "app/widgets/table_grid.h"
#include "platform/alert_window.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/scheduler.h"
#include "platform/scheduler_editor.h"
#include "platform/scheduler_spin.h"
#include "platform/style.h"
#include "platform/touch_entry.h"
#include "report/preview/grid_printer.h"
#include "report/preview/report_preview.h"
#include "report/report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;

// The resource ids typed on "Tablo Ayarları": whole numbers, the large step of the arrows 50.
constexpr int ResourceIdMax = 999999;
constexpr int ResourceIdLargeStep = 50;

// The buttons take no focus, so a press on one leaves the keyboard where it was. Those made with
// the same parent exclude each other, which is Qt's default for radio buttons; no button group is
// needed.
QRadioButton *choice(QWidget *parent, const char *name, const QString &caption) {
    auto *r = new TouchRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setFocusPolicy(Qt::NoFocus);
    r->setMinimumHeight(TouchTargetHeight);
    return r;
}

// Turns each pair round: labelColors() gives the name first, while GridChoice takes the colour
// number first and the name second. The number comes first because LabelColor is edited as an
// integer field.
QList<GridChoice> colourChoices() {
    QList<GridChoice> out;
    for (const auto &[name, rgb] : SchedulerEventEditor::labelColors())
        out << GridChoice{rgb, name};
    return out;
}

} // namespace

// A touch window; only "Çıkış" closes it.
Tdash_frm::Tdash_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("dash_frm"), QStringLiteral("Rezervasyon"),
                   {.translated = false, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_store(std::make_unique<EventStore>(db)) {
    // The contents may be built later than this call, so the constructor must not touch widgets
    // such as cxScheduler1 after it.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tdash_frm::buildContents() {
    Db &db = m_db;
    fitToScreen(this, ScreenFit::Maximised);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto *calendarPage = new QWidget;
    calendarPage->setObjectName(QStringLiteral("cxTabSheet1"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("cxTabSheet2"));
    auto *resourcePage = new QWidget;
    resourcePage->setObjectName(QStringLiteral("cxTabSheet3"));
    cxPageControl1->addTab(calendarPage, QStringLiteral("Rezervasyon"));
    cxPageControl1->addTab(listPage, QStringLiteral("Liste"));
    cxPageControl1->addTab(resourcePage, QStringLiteral("Tablo Ayarları"));

    cxScheduler1 = new SchedulerView(calendarPage);
    cxScheduler1->setObjectName(QStringLiteral("cxScheduler1"));
    // The calendar gets a plain pointer; m_store keeps the ownership.
    cxScheduler1->setStorage(m_store.get());
    cxScheduler1->setView(SchedulerView::View::Week);
    cxScheduler1->setResourcesPerPage(7);
    cxScheduler1->setWorkingDays({1, 2, 3, 4, 5, 6});
    cxScheduler1->setWorkingHours(QTime(6, 0), QTime(7, 0));
    // Connected only after the set-up calls above, because both slots use widgets that are created
    // further down: reopenList needs cxGrid1 and showViewChoice needs the radio buttons. A
    // setView() moved below these lines could reach them too early.
    connect(cxScheduler1, &SchedulerView::changed, this, &Tdash_frm::reopenList);
    connect(cxScheduler1, &SchedulerView::viewChanged, this, &Tdash_frm::showViewChoice);

    rezyaz = touchButton(calendarPage, "rezyaz", QStringLiteral("Liste"));
    AdvGlowButton1 = touchButton(calendarPage, "AdvGlowButton1", QStringLiteral("Yazdır"));
    btn5 = touchButton(calendarPage, "btn5", QStringLiteral("Çıkış"));
    RadioButton1 = choice(calendarPage, "RadioButton1", QStringLiteral("Gün"));
    rb1 = choice(calendarPage, "rb1", QStringLiteral("Gant"));
    rb2 = choice(calendarPage, "rb2", QStringLiteral("Zaman Aralık"));
    rb3 = choice(calendarPage, "rb3", QStringLiteral("Hafta"));
    rb4 = choice(calendarPage, "rb4", QStringLiteral("Tüm Hafta"));
    rb5 = choice(calendarPage, "rb5", QStringLiteral("Yıl"));
    // Matches the Week view set on the calendar above; that call came before viewChanged was
    // connected, so the button has to be checked by hand.
    rb3->setChecked(true);
    auto *perPage = new TouchSpin(QStringLiteral("cxSpinEdit1"), 1, 50, 0, calendarPage);
    cxSpinEdit1 = perPage->spin();
    // Repeats the 7 given to setResourcesPerPage() above. It is set before valueChanged is
    // connected, so the two numbers have to be kept equal here.
    cxSpinEdit1->setValue(7);
    connect(rezyaz, &QPushButton::clicked, this, &Tdash_frm::rezyazClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Tdash_frm::AdvGlowButton1Click);
    connect(btn5, &QPushButton::clicked, this, &Tdash_frm::btn5Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &Tdash_frm::RadioButton1Click);
    connect(rb1, &QRadioButton::clicked, this, &Tdash_frm::rb1Click);
    connect(rb2, &QRadioButton::clicked, this, &Tdash_frm::rb2Click);
    connect(rb3, &QRadioButton::clicked, this, &Tdash_frm::rb3Click);
    connect(rb4, &QRadioButton::clicked, this, &Tdash_frm::rb4Click);
    connect(rb5, &QRadioButton::clicked, this, &Tdash_frm::rb5Click);
    connect(cxSpinEdit1, &QSpinBox::valueChanged, this, &Tdash_frm::cxSpinEdit1Click);

    auto *views = new QHBoxLayout;
    for (QRadioButton *r : {RadioButton1, rb1, rb2, rb3, rb4, rb5})
        views->addWidget(r);
    views->addStretch();
    auto *actions = new QHBoxLayout;
    actions->addWidget(rezyaz);
    actions->addWidget(AdvGlowButton1);
    auto *kaynak = new QLabel(QStringLiteral("Kaynak"), calendarPage);
    kaynak->setObjectName(QStringLiteral("lblKaynak"));
    actions->addWidget(kaynak);
    actions->addWidget(perPage);
    actions->addStretch();
    actions->addWidget(btn5);
    auto *calendarLayout = new QVBoxLayout(calendarPage);
    calendarLayout->setContentsMargins(4, 4, 4, 4);
    calendarLayout->addLayout(views);
    calendarLayout->addLayout(actions);
    calendarLayout->addWidget(cxScheduler1, 1);

    cxGrid1 = new DataGrid(listPage);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns(EventStore::listColumns());
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(cxGrid1);

    cxGrid2 = new DataGrid(resourcePage);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // The editor lists the fields of Q_Events2 that can be written, and the TableGrid below shows
    // the same four under the same names. A renamed field has to be changed in both lists.
    auto editor = std::make_shared<TableEditor>(
        db, QStringLiteral("Q_Events2"), QStringLiteral("TD"),
        QList<EditField>{{QStringLiteral("Caption"), QStringLiteral("Baslık"), EditField::Kind::Text, 255},
                         {QStringLiteral("RecurrenceInfo"), QStringLiteral("Detay"), EditField::Kind::Text},
                         {QStringLiteral("ResourceID"), QStringLiteral("ID"), EditField::Kind::Text, 0, false, true},
                         {QStringLiteral("LabelColor"), QStringLiteral("Renk"), EditField::Kind::Integer}},
        TableEditor::Options{{}, QStringLiteral("TD"), true});
    m_resourceGrid = std::make_unique<TableGrid>(
        cxGrid2, editor,
        QList<TableGrid::Column>{
            {QStringLiteral("Caption"), QStringLiteral("Baslık")},
            {QStringLiteral("RecurrenceInfo"), QStringLiteral("Detay")},
            {QStringLiteral("ResourceID"), QStringLiteral("ID")},
            {QStringLiteral("LabelColor"), QStringLiteral("Renk"), Format::Text, true, false, colourChoices()}},
        TableGrid::Options{}, this);
    // The calendar draws on these resources, so a written row is followed by a refresh to bring a
    // new caption or colour into view.
    m_resourceGrid->setOnWritten([this](const QVariant &) { cxScheduler1->refresh(); });
    // The column is looked up by its field name, so the spin editor stays with the ID even if the
    // columns above are put in another order.
    cxGrid2->view()->setItemDelegateForColumn(
        cxGrid2->column(QStringLiteral("ResourceID")),
        new TouchSpinDelegate(0, ResourceIdMax, ResourceIdLargeStep, cxGrid2->view()));
    auto *resourceLayout = new QVBoxLayout(resourcePage);
    resourceLayout->addWidget(cxGrid2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cxPageControl1);

    hatirlatma = new AlertWindow(this);
    hatirlatma->setObjectName(QStringLiteral("hatirlatma"));
    hatirlatma->setHideAfterMs(0);
    hatirlatma->setOnTop(true);
    hatirlatma->setDeleteButtonVisible(true);
    // Dismissing the alert settles every reminder it listed, not just one: each is dismissed in
    // the store, then the calendar is refreshed so that the next check works on the new state.
    connect(hatirlatma, &AlertWindow::dismissed, this, [this] {
        for (const EventStore::DueReminder &r : m_reminders)
            m_store->dismissReminder(r);
        m_reminders.clear();
        cxScheduler1->refresh();
    });

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, &Tdash_frm::tmr1Timer);
    tmr1->start();
    attachTouchEntry(this);

    translationDone();
}

// Defined here, where the full types behind the members made with make_unique are known, as their
// deletion requires.
Tdash_frm::~Tdash_frm() = default;

// Calls tmr1Timer() directly so that the title is right at once and does not wait up to a second
// for the first tick. The contents must have been built before this runs.
void Tdash_frm::FormShow() {
    cxScheduler1->setDate(Clock::today());
    cxScheduler1->refresh();
    reopenList();
    m_resourceGrid->load();
    tmr1Timer();
}

// Closing by btn5 arrives here too, since accept() ends in done(). The clean-up runs before the
// base class finishes the dialog.
void Tdash_frm::done(int result) {
    FormClose();
    MolvetWindow::done(result);
}

// The timer is not stopped here; its ticks go on, and the visibility test in tmr1Timer() keeps
// them from looking for reminders in a hidden window.
void Tdash_frm::FormClose() {
    cxScheduler1->clear();
    cxGrid1->clear();
    hatirlatma->closeAlert();
    m_reminders.clear();
}

void Tdash_frm::reopenList() {
    cxGrid1->setRows(m_store->listRows());
}

// Takes its rows from the grid's model and not from the store, so the report holds what the list
// tab was last filled with.
void Tdash_frm::listReport(report::Report &report) const {
    report::fillGridReport(report, *cxGrid1->view()->model(), QStringLiteral("Rezervasyon Listesi"));
}

// Prints the period, occurrences and resources the calendar has at this moment, so another view or
// date gives another report.
void Tdash_frm::schedulerReport(report::Report &report) const {
    fillSchedulerReport(report, cxScheduler1->periodText(), cxScheduler1->shownOccurrences(),
                        cxScheduler1->resources());
}

void Tdash_frm::rezyazClick() {
    report::Report r;
    listReport(r);
    report::showPreview(r, this);
}

void Tdash_frm::AdvGlowButton1Click() {
    report::Report r;
    schedulerReport(r);
    report::showPreview(r, this);
}

void Tdash_frm::btn5Click() {
    accept();
}

// This slot and the five after it only set the view. The calendar reports the change through
// viewChanged, which leads to showViewChoice().
void Tdash_frm::RadioButton1Click() {
    cxScheduler1->setView(SchedulerView::View::Day);
}

void Tdash_frm::rb1Click() {
    cxScheduler1->setView(SchedulerView::View::Gantt);
}

void Tdash_frm::rb2Click() {
    cxScheduler1->setView(SchedulerView::View::TimeGrid);
}

void Tdash_frm::rb3Click() {
    cxScheduler1->setView(SchedulerView::View::Week);
}

void Tdash_frm::rb4Click() {
    cxScheduler1->setView(SchedulerView::View::Weeks);
}

void Tdash_frm::rb5Click() {
    cxScheduler1->setView(SchedulerView::View::Year);
}

// Keeps the radio buttons in step when the view changes by some other way than a press on them.
// setChecked() does not emit clicked, so this cannot call the view slots again and start a loop. A
// view without an entry in the table leaves the buttons as they are.
void Tdash_frm::showViewChoice(SchedulerView::View view) {
    const QList<std::pair<SchedulerView::View, QRadioButton *>> choices = {
        {SchedulerView::View::Day, RadioButton1}, {SchedulerView::View::Gantt, rb1},
        {SchedulerView::View::TimeGrid, rb2},     {SchedulerView::View::Week, rb3},
        {SchedulerView::View::Weeks, rb4},        {SchedulerView::View::Year, rb5}};
    for (const auto &[shown, choice] : choices)
        if (shown == view)
            choice->setChecked(true);
}

// Runs on each change of value, typed or stepped; the spin box keeps the number between 1 and 50.
void Tdash_frm::cxSpinEdit1Click() {
    cxScheduler1->setResourcesPerPage(cxSpinEdit1->value());
}

void Tdash_frm::tmr1Timer() {
    const QDateTime now = Clock::now();
    // A fixed Turkish locale gives Turkish day and month names whatever the system language is.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    setWindowTitle(QStringLiteral(" Rezervasyon   ") + tr.toString(now.date(), QLocale::LongFormat) +
                   QStringLiteral("  ") + now.toString(QStringLiteral("HH:mm:ss")));
    if (isVisible())
        checkReminders();
}

void Tdash_frm::checkReminders() {
    // One alert at a time. Reminders that fall due while it is open are not lost: they are found
    // by the first tick after it is dismissed.
    if (hatirlatma->isShown())
        return;
    QStringList lines;
    QList<EventStore::DueReminder> shown;
    bool passed = false;
    for (const EventStore::DueReminder &r : EventStore::dueReminders(cxScheduler1->events(), Clock::now())) {
        // An expired reminder is dismissed without being shown. If ten reminders are due and three
        // of them have expired, the alert lists seven.
        if (r.expired) {
            m_store->dismissReminder(r);
            passed = true;
            continue;
        }
        const ShownOccurrence &o = r.occurrence;
        // The alert text is HTML, so caption and location are escaped; otherwise a caption such as
        // "A<B" could be read as the start of a tag and cut the line short.
        QString line =
            o.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("  ") + o.caption.toHtmlEscaped();
        if (!o.location.isEmpty())
            line += QStringLiteral(" (") + o.location.toHtmlEscaped() + QLatin1Char(')');
        lines << line;
        shown << r;
    }
    // Done once after the loop, however many reminders had expired, and also when nothing is left
    // to show. It brings the dismissals into the events that the next tick reads.
    if (passed)
        cxScheduler1->refresh();
    if (shown.isEmpty())
        return;
    // Stored before the alert opens, because the dismissed handler works from this list. Expired
    // ones are not in it, as they have been settled already.
    m_reminders = shown;
    hatirlatma->showAlert(QStringLiteral("<b>Hatırlatma</b><br>") + lines.join(QStringLiteral("<br>")));
}

} // namespace molvet
