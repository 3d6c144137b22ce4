#include "scheduler_editor.h"

#include "platform/messages.h"
#include "platform/recurrence.h"
#include "platform/style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

// What Caption and Location hold.
constexpr int TextWidth = 255;
const QString Title = QStringLiteral("Rezervasyon");

template <class T> T *touch(T *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumHeight(TouchTargetHeight);
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = touch(new TouchButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

const QList<QPair<QString, int>> &reminderChoices() {
    static const QList<QPair<QString, int>> choices = {
        {QStringLiteral("0 dakika"), 0},   {QStringLiteral("5 dakika"), 5},   {QStringLiteral("10 dakika"), 10},
        {QStringLiteral("15 dakika"), 15}, {QStringLiteral("30 dakika"), 30}, {QStringLiteral("1 saat"), 60},
        {QStringLiteral("2 saat"), 120},   {QStringLiteral("1 gün"), 1440}};
    return choices;
}

const QStringList DayNames = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                              QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
                              QStringLiteral("Paz")};

} // namespace

QList<QPair<QString, int>> SchedulerEventEditor::labelColors() {
    return {{QStringLiteral("Yok"), 0},
            {QStringLiteral("LightSkyBlue"), 0x87CEFA},
            {QStringLiteral("PaleGreen"), 0x98FB98},
            {QStringLiteral("Khaki"), 0xF0E68C},
            {QStringLiteral("LightPink"), 0xFFB6C1},
            {QStringLiteral("Orange"), 0xFFA500},
            {QStringLiteral("Tomato"), 0xFF6347},
            {QStringLiteral("Plum"), 0xDDA0DD},
            {QStringLiteral("Aquamarine"), 0x7FFFD4},
            {QStringLiteral("Gold"), 0xFFD700},
            {QStringLiteral("LightGray"), 0xD3D3D3},
            {QStringLiteral("Wheat"), 0xF5DEB3},
            {QStringLiteral("SandyBrown"), 0xF4A460}};
}

SchedulerEventEditor::SchedulerEventEditor(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SchedulerEventEditor"));
    setWindowTitle(QStringLiteral("Randevu"));
    setModal(true);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto *main = new QWidget;
    recurrencePage = new QWidget;
    recurrencePage->setObjectName(QStringLiteral("recurrencePage"));
    pages->addTab(main, QStringLiteral("Randevu"));
    pages->addTab(recurrencePage, QStringLiteral("Tekrar"));

    edtCaption = touch(new QLineEdit(main), "edtCaption");
    edtCaption->setMaxLength(TextWidth);
    edtLocation = touch(new QLineEdit(main), "edtLocation");
    edtLocation->setMaxLength(TextWidth);
    edtStart = touch(new QDateTimeEdit(main), "edtStart");
    edtFinish = touch(new QDateTimeEdit(main), "edtFinish");
    for (QDateTimeEdit *e : {edtStart, edtFinish}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        e->setCalendarPopup(true);
    }
    chkAllDay = touch(new QCheckBox(QStringLiteral("Tüm gün"), main), "chkAllDay");
    cmbResource = touch(new QComboBox(main), "cmbResource");
    cmbColor = touch(new QComboBox(main), "cmbColor");
    for (const auto &[name, rgb] : labelColors()) {
        QPixmap swatch(16, 16);
        swatch.fill(rgb ? QColor(QRgb(rgb)) : QColor(Qt::white));
        cmbColor->addItem(QIcon(swatch), name, rgb);
    }
    cmbState = touch(new QComboBox(main), "cmbState");
    cmbState->addItems(
        {QStringLiteral("Boş"), QStringLiteral("Belirsiz"), QStringLiteral("Meşgul"), QStringLiteral("Dışarıda")});
    chkReminder = touch(new QCheckBox(QStringLiteral("Hatırlatma"), main), "chkReminder");
    cmbReminder = touch(new QComboBox(main), "cmbReminder");
    edtMessage = new QPlainTextEdit(main);
    edtMessage->setObjectName(QStringLiteral("edtMessage"));
    edtMessage->setMaximumHeight(72);

    auto *form = new QGridLayout(main);
    form->addWidget(new QLabel(QStringLiteral("Başlık"), main), 0, 0);
    form->addWidget(edtCaption, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Yer"), main), 1, 0);
    form->addWidget(edtLocation, 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Başlangıç"), main), 2, 0);
    form->addWidget(edtStart, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Bitiş"), main), 2, 2);
    form->addWidget(edtFinish, 2, 3);
    form->addWidget(chkAllDay, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("Kaynak"), main), 3, 2);
    form->addWidget(cmbResource, 3, 3);
    form->addWidget(new QLabel(QStringLiteral("Renk"), main), 4, 0);
    form->addWidget(cmbColor, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("Durum"), main), 4, 2);
    form->addWidget(cmbState, 4, 3);
    form->addWidget(chkReminder, 5, 1);
    form->addWidget(cmbReminder, 5, 3);
    form->addWidget(new QLabel(QStringLiteral("Not"), main), 6, 0);
    form->addWidget(edtMessage, 6, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    cmbRecurrence = touch(new QComboBox(recurrencePage), "cmbRecurrence");
    cmbRecurrence->addItems({QStringLiteral("Yok"), QStringLiteral("Günlük"), QStringLiteral("Haftalık"),
                             QStringLiteral("Aylık"), QStringLiteral("Yıllık")});
    spnEvery = touch(new QSpinBox(recurrencePage), "spnEvery");
    spnEvery->setRange(1, 99);
    auto *daysRow = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        auto *c = touch(new QCheckBox(DayNames.at(d), recurrencePage), "chkDay");
        c->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        chkDays << c;
        daysRow->addWidget(c);
    }
    spnMonthDay = touch(new QSpinBox(recurrencePage), "spnMonthDay");
    spnMonthDay->setRange(1, 31);
    rbNoEnd = touch(new QRadioButton(QStringLiteral("Bitiş yok"), recurrencePage), "rbNoEnd");
    rbCount = touch(new QRadioButton(QStringLiteral("Tekrar sayısı"), recurrencePage), "rbCount");
    rbUntil = touch(new QRadioButton(QStringLiteral("Bitiş tarihi"), recurrencePage), "rbUntil");
    spnCount = touch(new QSpinBox(recurrencePage), "spnCount");
    spnCount->setRange(1, 999);
    edtUntil = touch(new QDateEdit(recurrencePage), "edtUntil");
    edtUntil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edtUntil->setCalendarPopup(true);

    auto *rec = new QGridLayout(recurrencePage);
    rec->addWidget(new QLabel(QStringLiteral("Tekrar"), recurrencePage), 0, 0);
    rec->addWidget(cmbRecurrence, 0, 1);
    rec->addWidget(new QLabel(QStringLiteral("Her"), recurrencePage), 0, 2);
    rec->addWidget(spnEvery, 0, 3);
    rec->addLayout(daysRow, 1, 0, 1, 4);
    rec->addWidget(new QLabel(QStringLiteral("Ayın günü"), recurrencePage), 2, 0);
    rec->addWidget(spnMonthDay, 2, 1);
    rec->addWidget(rbNoEnd, 3, 0, 1, 2);
    rec->addWidget(rbCount, 4, 0);
    rec->addWidget(spnCount, 4, 1);
    rec->addWidget(rbUntil, 5, 0);
    rec->addWidget(edtUntil, 5, 1);
    rec->setRowStretch(6, 1);
    connect(cmbRecurrence, &QComboBox::currentIndexChanged, this, [this] { showRecurrenceFields(); });

    btnKaydet = button(this, "btnKaydet", QStringLiteral("Kaydet"));
    btnSil = button(this, "btnSil", QStringLiteral("Sil"));
    btnVazgec = button(this, "btnVazgec", QStringLiteral("Vazgeç"));
    connect(btnKaydet, &QPushButton::clicked, this, &SchedulerEventEditor::btnKaydetClick);
    connect(btnSil, &QPushButton::clicked, this, &SchedulerEventEditor::btnSilClick);
    connect(btnVazgec, &QPushButton::clicked, this, &SchedulerEventEditor::btnVazgecClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSil);
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    fitToScreen(this, ScreenFit::Centred);
}

void SchedulerEventEditor::showRecurrenceFields() {
    const int kind = cmbRecurrence->currentIndex();
    spnEvery->setEnabled(kind > 0);
    for (QCheckBox *c : chkDays)
        c->setEnabled(kind == 2);
    spnMonthDay->setEnabled(kind == 3);
    for (QWidget *w : QList<QWidget *>{rbNoEnd, rbCount, rbUntil, spnCount, edtUntil})
        w->setEnabled(kind > 0);
}

void SchedulerEventEditor::load(const SchedulerEvent &e, const QList<SchedulerResource> &resources) {
    edtCaption->setText(e.caption);
    edtLocation->setText(e.location);
    chkAllDay->setChecked(e.allDay());
    edtStart->setDateTime(e.start);
    edtFinish->setDateTime(e.allDay() ? e.finish.addDays(-1) : e.finish);
    cmbResource->clear();
    cmbResource->addItem(QStringLiteral("(Yok)"), QString());
    for (const SchedulerResource &r : resources)
        cmbResource->addItem(r.caption.isEmpty() ? r.id : r.caption, r.id);
    int resource = cmbResource->findData(e.resourceId.trimmed());
    if (resource < 0) {
        // An id (or ids) the resources do not have: kept as it is.
        cmbResource->addItem(e.resourceId, e.resourceId);
        resource = cmbResource->count() - 1;
    }
    cmbResource->setCurrentIndex(resource);
    int color = cmbColor->findData(e.labelColor);
    if (color < 0) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(QRgb(e.labelColor)));
        cmbColor->addItem(QIcon(swatch), QColor(QRgb(e.labelColor)).name(), e.labelColor);
        color = cmbColor->count() - 1;
    }
    cmbColor->setCurrentIndex(color);
    cmbState->setCurrentIndex(qBound(0, e.state, 3));
    chkReminder->setChecked(e.hasReminder());
    cmbReminder->clear();
    for (const auto &[text, minutes] : reminderChoices())
        cmbReminder->addItem(text, minutes);
    int minutes = cmbReminder->findData(e.reminderMinutes);
    if (minutes < 0) {
        cmbReminder->addItem(QStringLiteral("%1 dakika").arg(e.reminderMinutes), e.reminderMinutes);
        minutes = cmbReminder->count() - 1;
    }
    cmbReminder->setCurrentIndex(minutes);
    edtMessage->setPlainText(e.message);

    const std::optional<recurrence::Rule> rule =
        e.type == SchedulerEvent::Series ? recurrence::fromText(e.recurrenceInfo) : std::nullopt;
    const recurrence::Rule r = rule.value_or(recurrence::Rule{});
    cmbRecurrence->setCurrentIndex(rule ? static_cast<int>(r.frequency) + 1 : 0);
    spnEvery->setValue(r.every);
    const QList<int> days = r.weekdays.isEmpty() ? QList<int>{e.start.date().dayOfWeek()} : r.weekdays;
    for (int d = 0; d < 7; ++d)
        chkDays.at(d)->setChecked(days.contains(d + 1));
    spnMonthDay->setValue(r.dayOfMonth > 0 ? r.dayOfMonth : e.start.date().day());
    rbNoEnd->setChecked(r.count == 0 && !r.until.isValid());
    rbCount->setChecked(r.count > 0);
    rbUntil->setChecked(r.count == 0 && r.until.isValid());
    spnCount->setValue(r.count > 0 ? r.count : 10);
    edtUntil->setDate(r.until.isValid() ? r.until : e.start.date().addMonths(1));
    showRecurrenceFields();
}

QString SchedulerEventEditor::collect(SchedulerEvent &e) const {
    e.caption = edtCaption->text();
    e.location = edtLocation->text();
    const bool allDay = chkAllDay->isChecked();
    QDateTime start = edtStart->dateTime();
    QDateTime finish = edtFinish->dateTime();
    if (allDay) {
        start = QDateTime(start.date(), QTime(0, 0));
        finish = QDateTime(finish.date().addDays(1), QTime(0, 0));
    }
    if (finish < start)
        return QStringLiteral("Bitiş zamanı başlangıçtan önce olamaz.");
    e.start = start;
    e.finish = finish;
    e.options = (allDay ? SchedulerEvent::AllDay : 0) | (chkReminder->isChecked() ? SchedulerEvent::Reminder : 0);
    e.resourceId = cmbResource->currentData().toString();
    e.labelColor = cmbColor->currentData().toInt();
    e.state = cmbState->currentIndex();
    e.reminderMinutes = cmbReminder->currentData().toInt();
    e.message = edtMessage->toPlainText();
    if (!pages->isTabEnabled(1))
        return {};
    const int kind = cmbRecurrence->currentIndex();
    if (kind == 0) {
        e.type = SchedulerEvent::Single;
        e.recurrenceInfo.clear();
        return {};
    }
    recurrence::Rule rule;
    rule.frequency = static_cast<recurrence::Frequency>(kind - 1);
    rule.every = spnEvery->value();
    if (rule.frequency == recurrence::Frequency::Weekly)
        for (int d = 0; d < 7; ++d)
            if (chkDays.at(d)->isChecked())
                rule.weekdays << d + 1;
    if (rule.frequency == recurrence::Frequency::Monthly)
        rule.dayOfMonth = spnMonthDay->value();
    if (rbCount->isChecked())
        rule.count = spnCount->value();
    if (rbUntil->isChecked()) {
        rule.until = edtUntil->date();
        if (rule.until < start.date())
            return QStringLiteral("Tekrarın bitiş tarihi başlangıçtan önce olamaz.");
    }
    e.type = SchedulerEvent::Series;
    e.recurrenceInfo = recurrence::toText(rule);
    return {};
}

SchedulerEventEditor::Result SchedulerEventEditor::edit(const SchedulerEvent &event,
                                                        const QList<SchedulerResource> &resources, bool withRecurrence,
                                                        bool canDelete) {
    m_event = event;
    m_result = Result::Cancelled;
    load(event, resources);
    pages->setTabEnabled(1, withRecurrence);
    pages->setTabVisible(1, withRecurrence);
    pages->setCurrentIndex(0);
    btnSil->setVisible(canDelete);
    edtCaption->setFocus();
    exec();
    return m_result;
}

void SchedulerEventEditor::btnKaydetClick() {
    SchedulerEvent e = m_event;
    if (const QString refusal = collect(e); !refusal.isEmpty()) {
        showWarning(this, Title, refusal);
        return;
    }
    m_event = e;
    m_result = Result::Saved;
    accept();
}

void SchedulerEventEditor::btnSilClick() {
    m_result = Result::Deleted;
    accept();
}

void SchedulerEventEditor::btnVazgecClick() {
    m_result = Result::Cancelled;
    reject();
}

} // namespace molvet
