/*
 * Runs the user window: three entries and their buttons above a tab with the user list and a tab
 * with the service staff. A double click copies a listed user into the entries and switches the
 * buttons from adding to deleting; adding and deleting go through users::addUser and
 * users::deleteUser, after which the list is read again and the entries are reset. Edits made in
 * the grids take another path, through the TableGrid editors, so a row still being edited is
 * posted before a user is added or deleted and before the window closes.
 */
#include "useredit_frm1.h"

#include "app/db/table_editor.h"
#include "app/widgets/table_grid.h"
#include "backoffice/useredit/users.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_entry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;

// The field names must match those of users::userListEditor; the switches of both come from
// rightColumns(), so a right added there appears in the editor and in the grid.
QList<TableGrid::Column> userColumns() {
    QList<TableGrid::Column> columns = {
        {QStringLiteral("username"), QStringLiteral("Kullanıcı Adı"), Format::Text, false},
        {QStringLiteral("bolum"), QStringLiteral("Görevi"), Format::Text, false},
        {QStringLiteral("pwd"), QStringLiteral("Kodu"), Format::Text, true, true},
    };
    for (const users::RightColumn &r : users::rightColumns())
        columns.append({QString::fromLatin1(r.field), QString::fromUtf8(r.caption), Format::Flag, true});
    return columns;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption) {
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A row of a list still in editing is posted; false when it was refused (the grid said why).
bool postPending(DataGrid *grid) {
    // A grid that is not editing passes without a call to post().
    return !grid->editing() || grid->post();
}

} // namespace

Tuseredit_frm1::Tuseredit_frm1(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("useredit_frm1"), QStringLiteral("Kullanıcı Tanımlama"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    // The widget pointers stay null until buildContents has run.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tuseredit_frm1::buildContents() {
    Db &db = m_db;
    resize(1000, 560);
    fitToScreen(this, ScreenFit::Centred);

    username = new QLineEdit(this);
    username->setObjectName(QStringLiteral("username"));
    username->setMaxLength(users::NameWidth);
    username->setMinimumHeight(TouchTargetHeight);
    pwd = new QLineEdit(this);
    pwd->setObjectName(QStringLiteral("pwd"));
    pwd->setEchoMode(QLineEdit::Password);
    pwd->setMaxLength(users::CodeDigits);
    // The pattern lets through an empty text and a leading 0 while typing; "012" can be entered
    // here and is refused later by addUser.
    pwd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pwd));
    pwd->setMinimumHeight(TouchTargetHeight);
    bolum = new QComboBox(this);
    bolum->setObjectName(QStringLiteral("bolum"));
    bolum->addItems(users::Roles);
    bolum->setMinimumHeight(TouchTargetHeight);

    btnpost = touchButton(this, "btnpost", QStringLiteral("&Kaydet"));
    btndel = touchButton(this, "btndel", QStringLiteral("Kayıt &Sil"));
    btncancel = touchButton(this, "btncancel", QStringLiteral("Çıkış"));
    // Off until a double click in a list has filled the entries, as there is nothing to leave
    // before that.
    btncancel->setEnabled(false);
    connect(btnpost, &QPushButton::clicked, this, &Tuseredit_frm1::btn2Click);
    connect(btndel, &QPushButton::clicked, this, &Tuseredit_frm1::btndeleteClick);
    connect(btncancel, &QPushButton::clicked, this, &Tuseredit_frm1::btncancelClick);
    // "Çıkış" only leaves the entry of a user; the window closes by its own "Kapat", with or without
    // a title bar.
    btnKapat = touchButton(this, "btnKapat", QStringLiteral("Kapat"));
    // Keeps this button from becoming the dialog's default, which Enter would press and so close
    // the window.
    btnKapat->setAutoDefault(false);
    // reject() ends in the overridden done(), so this button also posts rows in editing before the
    // window closes.
    connect(btnKapat, &QPushButton::clicked, this, &Tuseredit_frm1::reject);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("sayfa1"));
    auto *staffPage = new QWidget;
    staffPage->setObjectName(QStringLiteral("sayfa2"));
    pager->addTab(listPage, QStringLiteral("Liste"));
    pager->addTab(staffPage, QStringLiteral("Servis Personeli"));

    dbgrd1 = new DataGrid(listPage);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    // No insertion here: the editor refuses a row without a key, and new users come only through
    // addUser, which also checks the name and makes the cash box.
    m_users = std::make_unique<TableGrid>(
        dbgrd1, users::userListEditor(db), userColumns(),
        TableGrid::Options{.insertAllowed = false, .deleteAllowed = false, .confirmDelete = true}, this);
    dbgrd2 = new DataGrid(staffPage);
    dbgrd2->setObjectName(QStringLiteral("dbgrd2"));
    m_staff = std::make_unique<TableGrid>(
        dbgrd2, users::serviceStaffEditor(db),
        QList<TableGrid::Column>{{QStringLiteral("ARACNO"), QStringLiteral("Personel"), Format::Text, true}},
        TableGrid::Options{.insertAllowed = true, .deleteAllowed = true, .confirmDelete = true}, this);
    for (DataGrid *grid : {dbgrd1, dbgrd2})
        connect(grid->view(), &QTableView::doubleClicked, this, &Tuseredit_frm1::dbgrd1DblClick);
    dbgrd1->view()->horizontalHeader()->setStretchLastSection(true);
    dbgrd2->view()->horizontalHeader()->setStretchLastSection(true);
    // The list is as wide as its columns; a window narrower than that scrolls the whole list, its
    // filter row with it.
    auto *listArea = new QScrollArea(listPage);
    listArea->setObjectName(QStringLiteral("listArea"));
    listArea->setWidgetResizable(true);
    listArea->setFrameShape(QFrame::NoFrame);
    // The area scrolls sideways only; up and down, the grid's own view scrolls its rows, so the
    // header and filter row stay in sight.
    listArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listArea->setWidget(dbgrd1);
    (new QVBoxLayout(listPage))->addWidget(listArea);
    (new QVBoxLayout(staffPage))->addWidget(dbgrd2);

    auto *fields = new QGridLayout;
    fields->addWidget(label(this, "lbl1", QStringLiteral("Kullanıcı Adı")), 0, 0);
    fields->addWidget(username, 0, 1);
    fields->addWidget(label(this, "lbl2", QStringLiteral("Kodu")), 1, 0);
    fields->addWidget(pwd, 1, 1);
    fields->addWidget(label(this, "lbl3", QStringLiteral("Görevi")), 2, 0);
    fields->addWidget(bolum, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnpost);
    buttons->addWidget(btndel);
    buttons->addWidget(btncancel);
    buttons->addWidget(btnKapat);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pager, 1);
    attachTouchEntry(this);

    translationDone();
}

// Defined here because TableGrid is only declared in the header, and unique_ptr needs the complete
// type to delete it.
Tuseredit_frm1::~Tuseredit_frm1() = default;

// The rows are loaded before the columns are measured, since the widths follow the contents.
void Tuseredit_frm1::loadUsers() {
    m_users->load();
    QTableView *view = dbgrd1->view();
    view->resizeColumnsToContents();
    // Columns, both frame edges and room for a vertical scroll bar: with columns of 900, a frame
    // of 1 and a bar of 16 the minimum is 900 + 2 + 16 = 918. In a narrower window the surrounding
    // scroll area then scrolls sideways.
    dbgrd1->setMinimumWidth(view->horizontalHeader()->length() + 2 * view->frameWidth() +
                            view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
}

// Both lists are read at each show because FormClose empties them.
void Tuseredit_frm1::FormShow() {
    loadUsers();
    m_staff->load();
    btnpost->setEnabled(true);
    btncancel->setEnabled(false);
    clearEntry();
    username->setFocus();
}

void Tuseredit_frm1::clearEntry() {
    username->clear();
    pwd->clear();
    // Index -1 leaves no role selected.
    bolum->setCurrentIndex(-1);
}

void Tuseredit_frm1::resetEntry() {
    btndel->setEnabled(false);
    btncancel->setEnabled(false);
    btnpost->setEnabled(true);
    clearEntry();
}

void Tuseredit_frm1::dbgrd1DblClick() {
    const int row = dbgrd1->currentRow();
    if (row < 0 || row >= dbgrd1->rowCount())
        return;
    username->setText(dbgrd1->value(row, dbgrd1->column(QStringLiteral("username"))).toString());
    pwd->setText(dbgrd1->value(row, dbgrd1->column(QStringLiteral("pwd"))).toString());
    // A role that is not among users::Roles gives -1 from findText and leaves the box without a
    // selection.
    bolum->setCurrentIndex(bolum->findText(dbgrd1->value(row, dbgrd1->column(QStringLiteral("bolum"))).toString()));
    // Saving only adds users, so it is off while an existing one is in the entries; resetEntry
    // turns it on again.
    btnpost->setEnabled(false);
    btncancel->setEnabled(true);
    btndel->setEnabled(true);
}

// The pending row goes first: its code is then in the table when addUser looks for duplicates, and
// the reload after a success does not meet an unfinished edit.
void Tuseredit_frm1::btn2Click() {
    if (!postPending(dbgrd1))
        return;
    const std::optional<users::Refusal> refusal =
        users::addUser(m_db, username->text(), pwd->text(), bolum->currentText());
    if (refusal) {
        showMessage(this, refusal->text);
        // A cash box name clash carries Focus::None and moves the focus nowhere.
        if (refusal->focus == users::Focus::Name)
            username->setFocus();
        else if (refusal->focus == users::Focus::Code)
            pwd->setFocus();
        // The entries keep their text, so the user can correct it and save again.
        return;
    }
    loadUsers();
    resetEntry();
}

// The user is chosen by the name in the entry, not by the row current in the list.
void Tuseredit_frm1::btndeleteClick() {
    if (!postPending(dbgrd1))
        return;
    const QString name = username->text();
    // No name names no user: nothing is asked and nothing deleted.
    if (name.trimmed().isEmpty())
        return;
    if (!askYesNo(this, QStringLiteral("Onay"), name + users::DeleteQuestionSuffix))
        return;
    const users::Deleted deleted = users::deleteUser(m_db, name);
    loadUsers();
    // The notice appears only when Q_frm rows were deleted too; a user without them goes silently.
    if (deleted.formRights)
        showWarning(this, QStringLiteral("Uyarı"), users::FormRightsDeletedText);
    resetEntry();
}

void Tuseredit_frm1::btncancelClick() {
    resetEntry();
}

// Enter moves to the next field, as Tab does, and is not handed to the base class, where a dialog
// would press its default button. Other keys, Escape among them, go on to the base.
void Tuseredit_frm1::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    MolvetWindow::keyPressEvent(event);
}

// The second list is posted only when the first went through. Clearing the grids comes after both,
// since it would discard a row still in editing.
void Tuseredit_frm1::done(int result) {
    if (!postPending(dbgrd1) || !postPending(dbgrd2))
        return;
    FormClose();
    MolvetWindow::done(result);
}

void Tuseredit_frm1::FormClose() {
    dbgrd1->clear();
    dbgrd2->clear();
}

} // namespace molvet
