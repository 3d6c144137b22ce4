/*
 * Shows the audit log in a full-screen window, for one day or for all days. Each show starts at
 * today, and picking a date or the "Tümü" menu entry changes the range. All three routes end in
 * reload(), which gives the grid a new row source, and closing through done() releases it.
 */
#include "bugs_frm.h"

#include "backoffice/bugs/audit_log.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/style.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace molvet {

// One of the translated windows; Escape closes it.
Tbugs_frm::Tbugs_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("bugs_frm"), QStringLiteral("Bug's"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tbugs_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    tar = new QDateEdit(this);
    tar->setObjectName(QStringLiteral("tar"));
    tar->hide();
    ara = new QDateEdit(this);
    ara->setObjectName(QStringLiteral("ara"));
    ara->setCalendarPopup(true);
    ara->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ara->setMinimumHeight(TouchTargetHeight);
    // dateChanged also fires when the date is set from code, which is why FormShow blocks it.
    connect(ara, &QDateEdit::dateChanged, this, &Tbugs_frm::araPropertiesCloseUp);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumns(AuditLogRows::columns());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kaydet = PopupMenu1->addAction(QStringLiteral("Kaydet"));
    Kaydet->setObjectName(QStringLiteral("Kaydet"));
    m1 = PopupMenu1->addAction(QStringLiteral("Tümü"));
    m1->setObjectName(QStringLiteral("m1"));
    connect(m1, &QAction::triggered, this, &Tbugs_frm::m1Click);

    // The window takes the whole screen: a touch terminal has no Escape key nor a title bar to close it by.
    QPushButton *kapat = touchButton(this, "btnKapat", QStringLiteral("Kapat"));
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(ara);
    top->addStretch();
    top->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);

    translationDone();
}

void Tbugs_frm::FormShow() {
    const QDate today = Clock::today();
    tar->setDate(today);
    {
        // Without the blocker, a changed date would call araPropertiesCloseUp and load the rows
        // once here and again below.
        const QSignalBlocker quiet(ara);
        ara->setDate(today);
    }
    reload(tar->date());
}

void Tbugs_frm::araPropertiesCloseUp() {
    reload(ara->date());
}

void Tbugs_frm::m1Click() {
    // An empty day selects every row, including those without a date.
    reload(std::nullopt);
}

void Tbugs_frm::contextMenuEvent(QContextMenuEvent *event) {
    PopupMenu1->popup(event->globalPos());
}

void Tbugs_frm::done(int result) {
    // FormClose: the rows are let go.
    grid->clear();
    m_day.reset();
    MolvetWindow::done(result);
}

// A new source each time restarts paging at the first row and recounts the totals, as AuditLogRows
// fixes both its day and its figures on construction. It keeps a reference to m_db, so the Db must
// outlive the grid's source.
void Tbugs_frm::reload(std::optional<QDate> day) {
    m_day = day;
    grid->setSource(std::make_shared<AuditLogRows>(m_db, day));
}

} // namespace molvet
