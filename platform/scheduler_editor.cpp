/*
 * Edits one calendar event in a modal dialog made for touch. edit() fills the fields through
 * load(), runs the dialog and returns how it ended; saving goes through collect(), which checks
 * the fields and writes them into a copy, so m_event changes only when nothing is refused. The
 * on-screen keyboard shares the window with the first page: opening it hides the rows that take no
 * text, and refit() then sizes the window again. m_keyboardTarget holds the field that the keys go
 * to.
 */
#include "scheduler_editor.h"

#include "platform/messages.h"
#include "platform/recurrence.h"
#include "platform/scheduler_spin.h"
#include "platform/style.h"
#include "platform/touch_keyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace molvet {

namespace {

// What Caption and Location hold.
constexpr int TextWidth = 255;
const QString Title = QStringLiteral("Rezervasyon");

// Hands the widget back with its own type, so creating, naming and sizing it fit in one
// expression.
template <class T> T *touch(T *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumHeight(TouchTargetHeight);
    return w;
}

// Push buttons in a dialog are auto-default, so Enter in a line edit would press one of them.
// Turning that off keeps Enter from saving or deleting the event.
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

// How wide the captions of the page "Randevu" are.
constexpr int LabelWidth = 80;
// The note's height with the keyboard closed (with it open: one touch row).
constexpr int MessageHeight = 72;
constexpr int ResourceColumns = 3;

// A row of the page "Randevu": captions and their fields side by side.
QWidget *formRow(QWidget *page, const QList<std::pair<QString, QWidget *>> &fields) {
    auto *row = new QWidget(page);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, field] : fields) {
        if (!caption.isEmpty()) {
            auto *label = new QLabel(caption, row);
            label->setFixedWidth(LabelWidth);
            layout->addWidget(label);
        }
        field->setParent(row);
        // Fields share the spare width equally, while a button keeps the width of its caption.
        layout->addWidget(field, qobject_cast<QPushButton *>(field) ? 0 : 1);
    }
    return row;
}

const QStringList DayNames = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                              QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
                              QStringLiteral("Paz")};

} // namespace

// The number is the value stored in labelColor and the text is what the list shows. load() finds
// the entry by the number, so the order may change but a stored number should keep its entry.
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
    resourcePage = new QWidget;
    resourcePage->setObjectName(QStringLiteral("resourcePage"));
    recurrencePage = new QWidget;
    recurrencePage->setObjectName(QStringLiteral("recurrencePage"));
    pages->addTab(main, QStringLiteral("Randevu"));
    pages->addTab(resourcePage, QStringLiteral("Kaynaklar"));
    pages->addTab(recurrencePage, QStringLiteral("Tekrar"));
    // The keyboard belongs to the page "Randevu".
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 0)
            hideKeyboard();
    });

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
    chkAllDay = touch(new TouchCheckBox(QStringLiteral("Tüm gün"), main), "chkAllDay");
    lblResources = touch(new QLabel(main), "lblResources");
    lblResources->setWordWrap(true);
    lblResources->setMaximumHeight(TouchTargetHeight);
    btnKaynaklar = button(main, "btnKaynaklar", QStringLiteral("Kaynaklar"));
    // Without focus the button leaves the cursor in the text field when it is tapped.
    btnKaynaklar->setFocusPolicy(Qt::NoFocus);
    connect(btnKaynaklar, &QPushButton::clicked, this, [this] { pages->setCurrentWidget(resourcePage); });
    cmbColor = touch(new QComboBox(main), "cmbColor");
    for (const auto &[name, rgb] : labelColors()) {
        QPixmap swatch(16, 16);
        // A QColor made from a QRgb ignores the alpha byte, so the plain 0xRRGGBB numbers give
        // opaque swatches. The entry without a colour gets a white one, since 0 would be painted
        // black.
        swatch.fill(rgb ? QColor(QRgb(rgb)) : QColor(Qt::white));
        cmbColor->addItem(QIcon(swatch), name, rgb);
    }
    cmbState = touch(new QComboBox(main), "cmbState");
    cmbState->addItems(
        {QStringLiteral("Boş"), QStringLiteral("Belirsiz"), QStringLiteral("Meşgul"), QStringLiteral("Dışarıda")});
    chkReminder = touch(new TouchCheckBox(QStringLiteral("Hatırlatma"), main), "chkReminder");
    cmbReminder = touch(new QComboBox(main), "cmbReminder");
    edtMessage = touch(new QPlainTextEdit(main), "edtMessage");
    edtMessage->setFixedHeight(MessageHeight);

    QWidget *times = formRow(main, {{QStringLiteral("Başlangıç"), edtStart}, {QStringLiteral("Bitiş"), edtFinish}});
    QWidget *resources = formRow(main, {{QStringLiteral("Kaynak"), lblResources}, {QString(), btnKaynaklar}});
    QWidget *flags = formRow(main, {{QString(), chkAllDay}, {QStringLiteral("Durum"), cmbState}});
    QWidget *colour =
        formRow(main, {{QStringLiteral("Renk"), cmbColor}, {QString(), chkReminder}, {QString(), cmbReminder}});
    // These rows are hidden while the keyboard is open, to make room for it. A new row whose field
    // needs typing must stay out of this list.
    m_untypedRows = {times, resources, flags, colour};
    auto *form = new QVBoxLayout(main);
    form->addWidget(formRow(main, {{QStringLiteral("Başlık"), edtCaption}}));
    form->addWidget(formRow(main, {{QStringLiteral("Yer"), edtLocation}}));
    for (QWidget *row : m_untypedRows)
        form->addWidget(row);
    form->addWidget(formRow(main, {{QStringLiteral("Not"), edtMessage}}));
    form->addStretch();

    resourceList = new QScrollArea(resourcePage);
    resourceList->setObjectName(QStringLiteral("resourceList"));
    resourceList->setWidgetResizable(true);
    resourceList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *resourceLayout = new QVBoxLayout(resourcePage);
    resourceLayout->addWidget(resourceList);

    cmbRecurrence = touch(new QComboBox(recurrencePage), "cmbRecurrence");
    cmbRecurrence->addItems({QStringLiteral("Yok"), QStringLiteral("Günlük"), QStringLiteral("Haftalık"),
                             QStringLiteral("Aylık"), QStringLiteral("Yıllık")});
    auto *every = new TouchSpin(QStringLiteral("spnEvery"), 1, 99, 0, recurrencePage);
    spnEvery = every->spin();
    auto *daysRow = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        auto *c = touch(new TouchCheckBox(DayNames.at(d), recurrencePage), "chkDay");
        // Replaces the shared name that touch() gave, so the boxes run from chkDay1 for Monday to
        // chkDay7 for Sunday, the numbers that QDate::dayOfWeek() uses.
        c->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        chkDays << c;
        daysRow->addWidget(c);
    }
    auto *monthDay = new TouchSpin(QStringLiteral("spnMonthDay"), 1, 31, 0, recurrencePage);
    spnMonthDay = monthDay->spin();
    rbNoEnd = touch(new TouchRadioButton(QStringLiteral("Bitiş yok"), recurrencePage), "rbNoEnd");
    rbCount = touch(new TouchRadioButton(QStringLiteral("Tekrar sayısı"), recurrencePage), "rbCount");
    rbUntil = touch(new TouchRadioButton(QStringLiteral("Bitiş tarihi"), recurrencePage), "rbUntil");
    auto *count = new TouchSpin(QStringLiteral("spnCount"), 1, 999, 0, recurrencePage);
    spnCount = count->spin();
    edtUntil = touch(new QDateEdit(recurrencePage), "edtUntil");
    edtUntil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edtUntil->setCalendarPopup(true);

    auto *rec = new QGridLayout(recurrencePage);
    rec->addWidget(new QLabel(QStringLiteral("Tekrar"), recurrencePage), 0, 0);
    rec->addWidget(cmbRecurrence, 0, 1);
    rec->addWidget(new QLabel(QStringLiteral("Her"), recurrencePage), 0, 2);
    rec->addWidget(every, 0, 3);
    rec->addLayout(daysRow, 1, 0, 1, 4);
    rec->addWidget(new QLabel(QStringLiteral("Ayın günü"), recurrencePage), 2, 0);
    rec->addWidget(monthDay, 2, 1);
    rec->addWidget(rbNoEnd, 3, 0, 1, 2);
    rec->addWidget(rbCount, 4, 0);
    rec->addWidget(count, 4, 1);
    rec->addWidget(rbUntil, 5, 0);
    rec->addWidget(edtUntil, 5, 1);
    rec->setRowStretch(6, 1);
    // Connected after the entries are added: adding the first one changes the index from -1 to 0,
    // and the slot would then reach fields that did not exist yet.
    connect(cmbRecurrence, &QComboBox::currentIndexChanged, this, [this] { showRecurrenceFields(); });

    btnKaydet = button(this, "btnKaydet", QStringLiteral("Kaydet"));
    btnSil = button(this, "btnSil", QStringLiteral("Sil"));
    btnVazgec = button(this, "btnVazgec", QStringLiteral("Vazgeç"));
    connect(btnKaydet, &QPushButton::clicked, this, &SchedulerEventEditor::btnKaydetClick);
    connect(btnSil, &QPushButton::clicked, this, &SchedulerEventEditor::btnSilClick);
    connect(btnVazgec, &QPushButton::clicked, this, &SchedulerEventEditor::btnVazgecClick);
    btnKlavye = button(this, "btnKlavye", QStringLiteral("Klavye"));
    // Taking no focus matters here, as the keyboard is opened for the field that was edited last.
    btnKlavye->setFocusPolicy(Qt::NoFocus);
    connect(btnKlavye, &QPushButton::clicked, this, [this] {
        if (keyboardShown())
            hideKeyboard();
        else
            showKeyboard(nullptr);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSil);
    buttons->addWidget(btnKlavye);
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);

    // The keys do not know the fields: they call type() and erase(), which pick the field from
    // m_keyboardTarget.
    klavye = new TouchKeyboard([this](const QString &text) { type(text); }, [this] { erase(); }, this);
    klavye->setObjectName(QStringLiteral("klavye"));
    klavye->layout()->setContentsMargins(0, 0, 0, 0);
    klavye->hide();
    // A QPlainTextEdit receives focus events itself but mouse presses through its viewport, so
    // both are watched.
    for (QWidget *field : QList<QWidget *>{edtCaption, edtLocation, edtMessage, edtMessage->viewport()})
        field->installEventFilter(this);
    // Set from the start because showKeyboard() uses the target without a null check, also when
    // the keyboard button is pressed before a field was touched.
    m_keyboardTarget = edtCaption;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    layout->addWidget(klavye);
    fitToScreen(this, ScreenFit::Centred);
}

// Focus alone, for example by the Tab key, moves the target without opening the keyboard; a press
// opens it. The viewport is mapped to its edit so that the target can be compared with edtMessage.
// The event goes on to the base class, so the field still places its cursor.
bool SchedulerEventEditor::eventFilter(QObject *watched, QEvent *event) {
    QWidget *field = watched == edtMessage->viewport() ? edtMessage : qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn)
        m_keyboardTarget = field;
    else if (event->type() == QEvent::MouseButtonPress)
        showKeyboard(field);
    return QDialog::eventFilter(watched, event);
}

// Asks for the hidden flag and not for isVisible(), which is false for a child of a closed dialog.
// A keyboard left open when the dialog closed therefore still counts as shown, and the next edit()
// can put it away.
bool SchedulerEventEditor::keyboardShown() const {
    return !klavye->isHidden();
}

// A null target, or one that is not a text field, keeps the previous target. With the keyboard
// already open the call ends after moving the focus, so going from field to field does not lay the
// window out again.
void SchedulerEventEditor::showKeyboard(QWidget *target) {
    if (target == edtCaption || target == edtLocation || target == edtMessage)
        m_keyboardTarget = target;
    // The page comes first, as a field on a page that is not shown cannot take the focus.
    pages->setCurrentIndex(0);
    m_keyboardTarget->setFocus();
    if (keyboardShown())
        return;
    for (QWidget *row : m_untypedRows)
        row->hide();
    edtMessage->setFixedHeight(TouchTargetHeight);
    // The other pages, taller than the three fields, give the pages no height while they are not shown.
    for (QWidget *page : {resourcePage, recurrencePage})
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    klavye->show();
    btnKlavye->setText(QStringLiteral("Klavye Kapat"));
    refit();
}

// Puts back what showKeyboard() changed: the note's height, the size policies and the rows. A
// setting added in one of the two needs its counterpart in the other. The early return makes it
// cheap to call on page changes and before each edit.
void SchedulerEventEditor::hideKeyboard() {
    if (!keyboardShown())
        return;
    klavye->hide();
    edtMessage->setFixedHeight(MessageHeight);
    for (QWidget *page : {resourcePage, recurrencePage})
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (QWidget *row : m_untypedRows)
        row->show();
    btnKlavye->setText(QStringLiteral("Klavye"));
    refit();
}

// Text goes in at the cursor and replaces a selection, as if typed on a real keyboard. The line
// edits also keep to their maximum length this way.
void SchedulerEventEditor::type(const QString &text) {
    if (m_keyboardTarget == edtMessage)
        edtMessage->insertPlainText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(m_keyboardTarget))
        line->insert(text);
}

void SchedulerEventEditor::erase() {
    if (m_keyboardTarget == edtMessage)
        edtMessage->textCursor().deletePreviousChar();
    else if (auto *line = qobject_cast<QLineEdit *>(m_keyboardTarget))
        line->backspace();
}

// Call it after the rows, heights and policies are changed, since it measures the window as it is
// at that moment.
void SchedulerEventEditor::refit() {
    // The pages' hints change with pages that are not shown, which tell no layout of it.
    pages->updateGeometry();
    // Invalidating and activating makes the layout compute its hints now; otherwise that waits for
    // the event loop and the sizes below would be the old ones.
    layout()->invalidate();
    layout()->activate();
    const QScreen *screen = this->screen();
    // Before the dialog is shown its frame is not known, so the size is adjusted without placing
    // the window. edit() comes this way when it closes a keyboard left open.
    if (!screen || !isVisible()) {
        adjustSize();
        return;
    }
    // Placed as the window is placed when shown: its own size, cut to the screen, centred, its frame
    // included.
    const QRect available = screen->availableGeometry();
    // The space that the title bar and borders add. A client of 800 x 600 in a frame of 816 x 639
    // gives 16 x 39, so on an available area of 1024 x 768 the client can be at most 1008 x 729.
    const QSize frame = frameGeometry().size() - size();
    QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    // The pages' height hint is that of the tallest page; with the keyboard only the three fields show.
    if (keyboardShown())
        wanted.setHeight(minimumSizeHint().height());
    const QSize client = wanted.boundedTo(available.size() - frame);
    QRect outer(QPoint(), client + frame);
    outer.moveCenter(available.center());
    // setGeometry() takes the client's rectangle, so the left and top thickness of the frame is
    // added to the corner of the centred outer rectangle. With a border of 8 and a title bar of
    // 31, an outer corner at (104, 64) puts the client at (112, 95).
    setGeometry(QRect(outer.topLeft() + (geometry().topLeft() - frameGeometry().topLeft()), client));
}

// The index follows the entries of cmbRecurrence: 0 none, 1 daily, 2 weekly, 3 monthly, 4 yearly.
// A new entry in between would shift the numbers here and in load() and collect(). Disabled fields
// keep their values, so switching back and forth loses nothing.
void SchedulerEventEditor::showRecurrenceFields() {
    const int kind = cmbRecurrence->currentIndex();
    // A spin edit with its arrow keys.
    spnEvery->parentWidget()->setEnabled(kind > 0);
    for (QCheckBox *c : chkDays)
        c->setEnabled(kind == 2);
    spnMonthDay->parentWidget()->setEnabled(kind == 3);
    for (QWidget *w : QList<QWidget *>{rbNoEnd, rbCount, rbUntil, spnCount->parentWidget(), edtUntil})
        w->setEnabled(kind > 0);
}

void SchedulerEventEditor::loadResources(const SchedulerEvent &e, const QList<SchedulerResource> &resources) {
    m_openedResources = e.resourceId;
    const QStringList ids = e.resourceIds();
    QList<std::pair<QString, QString>> offered; // id, caption
    QSet<QString> known;
    for (const SchedulerResource &r : resources) {
        offered.push_back({r.id, r.caption.isEmpty() ? r.id : r.caption});
        known.insert(r.id);
    }
    // Ids of the event that the resource list does not contain get a box too, with the id as
    // caption; without it, saving would drop them. Adding the id to known keeps "X,X" from giving
    // two boxes.
    for (const QString &id : ids)
        if (!known.contains(id)) {
            offered.push_back({id, id});
            known.insert(id);
        }
    // takeWidget() hands the old list over to the caller, so it is deleted here, and its boxes
    // with it. chkResources must be emptied right after, as it still points to them. On the first
    // call there is no list and deleting null does nothing.
    delete resourceList->takeWidget();
    chkResources.clear();
    auto *list = new QWidget;
    auto *grid = new QGridLayout(list);
    for (int i = 0; i < offered.size(); ++i) {
        const auto &[id, caption] = offered.at(i);
        auto *c = touch(new TouchCheckBox(caption, list), "chkResource");
        c->setObjectName(QStringLiteral("chkResource_") + id);
        // The id travels with the box as a property, because the caption may differ from it.
        c->setProperty("resourceId", id);
        // Checked before the signal is connected, so loading does not rebuild the summary box by
        // box; one call at the end does it.
        c->setChecked(ids.contains(id));
        connect(c, &QCheckBox::toggled, this, [this] { showResourceSummary(); });
        // With three columns, the box with index 4 goes to row 1, column 1.
        grid->addWidget(c, i / ResourceColumns, i % ResourceColumns);
        chkResources << c;
    }
    if (offered.isEmpty())
        grid->addWidget(new QLabel(QStringLiteral("Tanımlı kaynak yok."), list), 0, 0);
    // The row after the last one takes the spare height, which keeps the boxes together at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
    resourceList->setWidget(list);
    showResourceSummary();
}

// Returns the stored text when the choice is unchanged, so that saving does not alter its order or
// spacing. An event opened with "B, A" and left alone gives "B, A" again; with C checked as well
// it gives "A,B,C" if the boxes stand in that order.
QString SchedulerEventEditor::checkedResources() const {
    QStringList ids;
    for (const QCheckBox *c : chkResources)
        if (c->isChecked())
            ids << c->property("resourceId").toString();
    // The same set as opened: written as it was stored.
    SchedulerEvent opened;
    opened.resourceId = m_openedResources;
    QStringList before = opened.resourceIds();
    QStringList after = ids;
    before.sort();
    // The stored text may name an id twice, while its box adds it once.
    before.removeDuplicates();
    after.sort();
    if (before == after)
        return m_openedResources.trimmed();
    return ids.join(QLatin1Char(','));
}

void SchedulerEventEditor::showResourceSummary() {
    QStringList names;
    for (const QCheckBox *c : chkResources)
        if (c->isChecked())
            names << c->text();
    lblResources->setText(names.isEmpty() ? QStringLiteral("(Yok)") : names.join(QStringLiteral(", ")));
}

void SchedulerEventEditor::load(const SchedulerEvent &e, const QList<SchedulerResource> &resources) {
    edtCaption->setText(e.caption);
    edtLocation->setText(e.location);
    chkAllDay->setChecked(e.allDay());
    edtStart->setDateTime(e.start);
    // An all-day event ends at midnight after its last day. One stored from 1 May 00:00 to 3 May
    // 00:00 shows 2 May as its end, and collect() adds the day again.
    edtFinish->setDateTime(e.allDay() ? e.finish.addDays(-1) : e.finish);
    loadResources(e, resources);
    int color = cmbColor->findData(e.labelColor);
    // A stored colour outside the list gets an entry named by its hex code, so that saving keeps
    // it. The entry stays for later events, where findData() finds it instead of adding another.
    if (color < 0) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(QRgb(e.labelColor)));
        cmbColor->addItem(QIcon(swatch), QColor(QRgb(e.labelColor)).name(), e.labelColor);
        color = cmbColor->count() - 1;
    }
    cmbColor->setCurrentIndex(color);
    // A number outside 0 to 3 shows as the nearest state, and saving writes that one.
    cmbState->setCurrentIndex(qBound(0, e.state, 3));
    chkReminder->setChecked(e.hasReminder());
    // Filled anew for each event, so an extra entry such as "45 dakika" does not remain for the
    // next one.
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
    // Entry 0 means no repeat, so the frequency is shifted by one; collect() shifts it back.
    cmbRecurrence->setCurrentIndex(rule ? static_cast<int>(r.frequency) + 1 : 0);
    spnEvery->setValue(r.every);
    // Without days in the rule the start's own weekday is checked, so choosing the weekly repeat
    // later begins with a sensible day. The day of the month below works the same way.
    const QList<int> days = r.weekdays.isEmpty() ? QList<int>{e.start.date().dayOfWeek()} : r.weekdays;
    for (int d = 0; d < 7; ++d)
        chkDays.at(d)->setChecked(days.contains(d + 1));
    spnMonthDay->setValue(r.dayOfMonth > 0 ? r.dayOfMonth : e.start.date().day());
    // A count goes before an end date: a rule with both count 5 and an end date checks rbCount.
    rbNoEnd->setChecked(r.count == 0 && !r.until.isValid());
    rbCount->setChecked(r.count > 0);
    rbUntil->setChecked(r.count == 0 && r.until.isValid());
    // The fields that the rule does not use get a starting value, 10 repeats or one month after
    // the start, ready for when their option is picked.
    spnCount->setValue(r.count > 0 ? r.count : 10);
    edtUntil->setDate(r.until.isValid() ? r.until : e.start.date().addMonths(1));
    // Called directly because the combo box sends no signal when the index stays as it was.
    showRecurrenceFields();
}

// Returns the reason for a refusal, or an empty text when e is complete. A refusal over the
// repeat's end date comes after other fields are written, so e may be half filled then and the
// caller must drop it.
QString SchedulerEventEditor::collect(SchedulerEvent &e) const {
    e.caption = edtCaption->text();
    e.location = edtLocation->text();
    const bool allDay = chkAllDay->isChecked();
    QDateTime start = edtStart->dateTime();
    QDateTime finish = edtFinish->dateTime();
    // The times of day are cut off before the check below, so they cannot cause a refusal. From 5
    // May to 5 May becomes 5 May 00:00 to 6 May 00:00. Equal start and finish are allowed for
    // timed events.
    if (allDay) {
        start = QDateTime(start.date(), QTime(0, 0));
        finish = QDateTime(finish.date().addDays(1), QTime(0, 0));
    }
    if (finish < start)
        return QStringLiteral("Bitiş zamanı başlangıçtan önce olamaz.");
    e.start = start;
    e.finish = finish;
    e.options = (allDay ? SchedulerEvent::AllDay : 0) | (chkReminder->isChecked() ? SchedulerEvent::Reminder : 0);
    e.resourceId = checkedResources();
    e.labelColor = cmbColor->currentData().toInt();
    e.state = cmbState->currentIndex();
    e.reminderMinutes = cmbReminder->currentData().toInt();
    e.message = edtMessage->toPlainText();
    // When edit() was called without recurrence, the type and rule text stay as they were passed
    // in; going on would turn a changed occurrence into a single appointment.
    if (!pages->isTabEnabled(pages->indexOf(recurrencePage)))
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
    // The days and the day of the month are written just for the frequency that uses them,
    // although their fields hold values for the others too.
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
        // An end date on the start's own day is accepted.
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
    // Set beforehand so that closing the window or pressing Escape, which run no button handler,
    // also count as cancelled.
    m_result = Result::Cancelled;
    load(event, resources);
    const int recurrenceTab = pages->indexOf(recurrencePage);
    // Hiding the tab keeps the user out, while the enabled flag is what collect() asks for; the
    // two must be set together.
    pages->setTabEnabled(recurrenceTab, withRecurrence);
    pages->setTabVisible(recurrenceTab, withRecurrence);
    pages->setCurrentIndex(0);
    btnSil->setVisible(canDelete);
    // The keyboard may still be open from the previous event. It is closed before the focus is set
    // and the size adjusted, so the dialog opens with its full set of rows.
    hideKeyboard();
    m_keyboardTarget = edtCaption;
    edtCaption->setFocus();
    adjustSize();
    exec();
    return m_result;
}

void SchedulerEventEditor::btnKaydetClick() {
    // Works on a copy, so after a refusal m_event is still the event as opened and the dialog
    // stays open with what was typed.
    SchedulerEvent e = m_event;
    if (const QString refusal = collect(e); !refusal.isEmpty()) {
        showWarning(this, Title, refusal);
        return;
    }
    m_event = e;
    m_result = Result::Saved;
    accept();
}

// Nothing is deleted here: the dialog closes and the caller of edit() acts on the result. The
// edited fields are not collected.
void SchedulerEventEditor::btnSilClick() {
    m_result = Result::Deleted;
    accept();
}

void SchedulerEventEditor::btnVazgecClick() {
    m_result = Result::Cancelled;
    reject();
}

} // namespace molvet
