/*
 * Lets the user choose an account and a period, then fills one report, shared by both buttons,
 * with either the bills or the statement and shows its preview. FormShow resets the fields and
 * reads the accounts. Each report button first passes through period(), which checks the fields,
 * and stops there when the period is refused. The rows of the combo box and m_accounts run in the
 * same order, and the statement relies on that to find the account number.
 */
#include "adisyondokum_frm.h"

#include "backoffice/raporlar/period_reports.h"
#include "platform/clock.h"
#include "platform/style.h"
#include "report/preview/report_preview.h"
#include "report/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace molvet {

namespace {

// Besides the display, period() parses the checked end time back by this format, so it has to
// match the text checkPeriod returns.
const QString TimeFormat = QStringLiteral("HH:mm:ss");
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

QDateEdit *dateField(QWidget *parent, const char *name) {
    auto *f = new QDateEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDisplayFormat(DateFormat);
    f->setCalendarPopup(true);
    f->setMinimumHeight(TouchTargetHeight);
    return f;
}

QTimeEdit *timeField(QWidget *parent, const char *name) {
    auto *f = new QTimeEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDisplayFormat(TimeFormat);
    f->setMinimumHeight(TouchTargetHeight);
    return f;
}

} // namespace

// Both references are kept for the life of the window, so the database and the report must outlive
// it.
Tadisyondokum_frm::Tadisyondokum_frm(Db &db, report::Report &report, QWidget *parent)
    : MolvetWindow(QStringLiteral("adisyondokum_frm"), QStringLiteral("Cari Adisyon Detayları"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), dorek(report) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tadisyondokum_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);
    resize(560, 300);
    sbastar = dateField(this, "sbastar");
    sbassaat = timeField(this, "sbassaat");
    sbittar = dateField(this, "sbittar");
    sbitsaat = timeField(this, "sbitsaat");
    // Only an account of the list can be chosen.
    cari = new QComboBox(this);
    cari->setObjectName(QStringLiteral("cari"));
    cari->setEditable(false);
    cari->setMinimumHeight(TouchTargetHeight);
    btn1 = focusTouchButton(this, "btn1", QStringLiteral("Adisyon"));
    btn2 = focusTouchButton(this, "btn2", QStringLiteral("Extre"));
    kapat = focusTouchButton(this, "kapat", QStringLiteral("Kapat"));
    connect(btn1, &QPushButton::clicked, this, &Tadisyondokum_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tadisyondokum_frm::btn2Click);
    connect(kapat, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto *fields = new QGridLayout;
    // The captions hold Turkish letters and are read as UTF-8; the object names are plain ASCII.
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    fields->addWidget(label("Label1", "Başlangıç Tarihi"), 0, 0);
    fields->addWidget(sbastar, 0, 1);
    fields->addWidget(sbassaat, 0, 2);
    fields->addWidget(label("Label2", "Bitiş Tarihi"), 1, 0);
    fields->addWidget(sbittar, 1, 1);
    fields->addWidget(sbitsaat, 1, 2);
    fields->addWidget(label("Label3", "Cari Hesap Kodu"), 2, 0);
    fields->addWidget(cari, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    buttons->addStretch();
    buttons->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    translationDone();
}

// Earlier choices are not kept: the period goes back to today and the accounts are read again.
void Tadisyondokum_frm::FormShow() {
    const QDate today = Clock::today();
    sbastar->setDate(today);
    sbittar->setDate(today);
    sbassaat->setTime(QTime(0, 0, 0));
    sbitsaat->setTime(QTime(23, 59, 0));
    // Refilled together with the combo box, so that combo index i stays m_accounts.at(i).
    m_accounts = bill_history::accounts(m_db);
    cari->clear();
    for (const bill_history::Account &a : m_accounts)
        cari->addItem(a.hesadi, a.hesadi);
    cari->setCurrentIndex(m_accounts.isEmpty() ? -1 : 0);
}

// Writes start and end only on success, so a caller has to stop on false.
bool Tadisyondokum_frm::period(QDateTime &start, QDateTime &end) {
    const reports::PeriodCheck check = reports::checkPeriod({sbastar->date().toString(DateFormat), sbassaat->text(),
                                                             sbittar->date().toString(DateFormat), sbitsaat->text()});
    if (check.refusal) {
        tell(*check.refusal);
        return false;
    }
    // An end time typed as 00:00:00 comes back as 23:59:00; the texts differ, so the field is set
    // to the time really used.
    if (check.period.endTime != sbitsaat->text())
        sbitsaat->setTime(QTime::fromString(check.period.endTime, TimeFormat));
    start = check.period.start;
    end = check.period.end;
    return true;
}

void Tadisyondokum_frm::btn1Click() {
    QDateTime start, end;
    if (!period(start, end))
        return;
    // Bills are found by the account's name, not its number. Data and template are both replaced
    // before the preview, because the other button leaves its own in the same report.
    dorek.bind(bill_history::billDatasets(m_db, cari->currentData().toString(), start, end));
    dorek.load(reports::templatePath(QStringLiteral("adisyondoksorgu.fr3")));
    report::showPreview(dorek, this);
}

void Tadisyondokum_frm::btn2Click() {
    QDateTime start, end;
    if (!period(start, end))
        return;
    const int index = cari->currentIndex();
    // With an empty list the index is -1, and the check keeps at() from being called out of range;
    // the number is then empty.
    const QString hesno = index >= 0 && index < m_accounts.size() ? m_accounts.at(index).hesno : QString();
    dorek.bind(bill_history::statementDatasets(m_db, hesno, start, end));
    dorek.load(reports::templatePath(QStringLiteral("carihesapdetay8.fr3")));
    report::showPreview(dorek, this);
}

} // namespace molvet
