/*
 * Shows products, groups and menu components on three tabs, each in grids that write through the
 * catalogue's editors. bind() makes every grid anew, so a refresh is a rebuild: a tab change
 * rebuilds that tab's grids, and a new current row or a stored row in a master grid rebuilds its
 * detail grid. Product options hang on the product's code, group options on the group's name, and
 * the picture on the group's key. The grids live only while the window is shown: FormShow makes
 * them, and hiding or destroying the window deletes them.
 */
#include "urunler_frm.h"

#include "app/db/db.h"
#include "backoffice/common/touch_grid.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_entry.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;
using Column = TableGrid::Column;

// Each text is both the stored value and the one shown. withEmpty puts an empty choice first, so a
// field can be set back to nothing.
QList<GridChoice> choicesOf(const QStringList &values, bool withEmpty = false) {
    QList<GridChoice> out;
    if (withEmpty)
        out << GridChoice{QString(), QString()};
    for (const QString &v : values)
        out << GridChoice{v, v};
    return out;
}

// A column of a grid edited in place.
Column col(const char *field, const QString &caption, Format format = Format::Text, bool editable = true,
           QList<GridChoice> choices = {}) {
    Column c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.format = format;
    c.editable = editable;
    c.choices = std::move(choices);
    return c;
}

// The place of a grid: a panel that scrolls the grid as a whole where its columns are wider than the
// window.
QVBoxLayout *holder(QWidget *parent, QLayout *into, int stretch) {
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    area->setWidget(box);
    // Only a box layout takes the panel; with another kind it would stand in no layout.
    if (auto *v = qobject_cast<QBoxLayout *>(into))
        v->addWidget(area, stretch);
    return layout;
}

} // namespace

Turunler_frm::Turunler_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("urunler_frm"), QStringLiteral("Ürün - Grup Listesi"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_catalogue(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Turunler_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);
    // bind() gives these names to the grids as object names, so they must be set before the first
    // bind.
    urn.name = "urnGrid";
    ozellik.name = "ozellikGrid";
    stogr.name = "stogrGrid";
    grpoz.name = "grpozGrid";
    zorunlu.name = "zorunluGrid";

    NavBar1 = new QTabWidget(this);
    NavBar1->setObjectName(QStringLiteral("NavBar1"));
    auto *products = new QWidget;
    products->setObjectName(QStringLiteral("urunlerPanel"));
    auto *groups = new QWidget;
    groups->setObjectName(QStringLiteral("gruplarPanel"));
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("menuPanel"));
    NavBar1->addTab(products, QStringLiteral("Ürünler"));
    NavBar1->addTab(groups, QStringLiteral("Gruplar"));
    NavBar1->addTab(menu, QStringLiteral("Grup Menu Ayarları"));

    auto *productsLayout = new QVBoxLayout(products);
    urn.holder = holder(products, productsLayout, 3);
    ozellik.holder = holder(products, productsLayout, 1);

    auto *groupsLayout = new QVBoxLayout(groups);
    stogr.holder = holder(groups, groupsLayout, 3);
    auto *lower = new QHBoxLayout;
    groupsLayout->addLayout(lower, 1);
    auto *lowerLeft = new QVBoxLayout;
    lower->addLayout(lowerLeft, 3);
    grpoz.holder = holder(groups, lowerLeft, 1);
    auto *pictureSide = new QVBoxLayout;
    lower->addLayout(pictureSide, 1);
    resim = new QLabel(groups);
    resim->setObjectName(QStringLiteral("resim"));
    resim->setAlignment(Qt::AlignCenter);
    resim->setMinimumSize(96, 72);
    resim->setFrameShape(QFrame::StyledPanel);
    btnResim = focusTouchButton(groups, "btnResim", QStringLiteral("Resim Yükle"));
    btnResimSil = focusTouchButton(groups, "btnResimSil", QStringLiteral("Resim Sil"));
    pictureSide->addWidget(resim, 1);
    pictureSide->addWidget(btnResim);
    pictureSide->addWidget(btnResimSil);
    connect(btnResim, &QPushButton::clicked, this, &Turunler_frm::resimClick);
    connect(btnResimSil, &QPushButton::clicked, this, &Turunler_frm::resimSilClick);

    auto *menuLayout = new QVBoxLayout(menu);
    zorunlu.holder = holder(menu, menuLayout, 1);

    btnKapat = focusTouchButton(this, "btnKapat", QStringLiteral("Kapat"));
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(NavBar1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnKapat);
    outer->addLayout(bottom);

    // A panel shows its grids with the lists of values of the moment (a group added on the groups'
    // panel is offered on the products' panel).
    connect(NavBar1, &QTabWidget::currentChanged, this, [this](int page) {
        // While the window is hidden a page change builds nothing, since FormShow fills all three
        // pages.
        if (!isVisible())
            return;
        // A grid holding edits that are not stored yet keeps them: its panel is not made again.
        for (const Bound *b : {&urn, &ozellik, &stogr, &grpoz, &zorunlu})
            if (b->grid && b->grid->editing())
                return;
        if (page == 0)
            bindProducts();
        else if (page == 1)
            bindGroups();
        else
            bindMenu();
    });
    attachTouchEntry(this);
    translationDone();
}

Turunler_frm::~Turunler_frm() {
    // Done in the destructor's body, while m_catalogue still exists: the editors' hooks point to
    // it.
    closeGrids();
}

// All pages are bound, not just the visible one, because hiding the window has deleted every grid.
void Turunler_frm::FormShow() {
    bindProducts();
    bindGroups();
    bindMenu();
}

void Turunler_frm::hideEvent(QHideEvent *event) {
    MolvetWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and keeps the grids
    // with their edits. A hide by the program, as on closing, removes them.
    if (!event->spontaneous())
        closeGrids();
}

void Turunler_frm::closeGrids() {
    // The details go before their masters. The pointers are emptied, so a second call, as from the
    // destructor after a hide, finds nothing left to delete.
    for (Bound *b : {&ozellik, &grpoz, &urn, &stogr, &zorunlu}) {
        delete b->grid;
        b->grid = nullptr;
        b->table.reset();
    }
    // The label is null if the window was never shown, as its contents are built at the first
    // show.
    if (resim)
        resim->clear();
}

// Replaces the grid and its table as a pair. Connections and the written hook go with the old
// pair, so callers with a detail grid set them again after each call. The holder must already
// exist.
void Turunler_frm::bind(Bound &b, std::shared_ptr<TableEditor> editor, const QList<Column> &columns, bool open) {
    delete b.grid;
    b.grid = nullptr;
    b.table.reset();
    b.grid = new DataGrid;
    b.grid->setObjectName(QString::fromLatin1(b.name));
    b.holder->addWidget(b.grid);
    b.table = std::make_unique<TableGrid>(b.grid, std::move(editor), columns, TableGrid::Options{}, this);
    // The fitting measures the header's captions, so it follows the TableGrid, which is given the
    // columns.
    fitForTouch(b.grid);
    keepTextsWhole(b.grid);
    // A detail without its master shows no rows and takes none.
    b.grid->setEnabled(open);
    if (open)
        b.table->load();
}

void Turunler_frm::bindProducts() {
    const QList<GridChoice> units{{QStringLiteral("Adet"), QStringLiteral("Adet")},
                                  {QStringLiteral("Kg"), QStringLiteral("Kg")},
                                  {QString(), QString()}};
    // Group and department choices are read at this moment; a later change shows up at the next
    // bind.
    bind(urn, m_catalogue.products(),
         {col("ADI", QStringLiteral("Ürün Adı")),
          col("GRUP", QStringLiteral("Grup"), Format::Text, true, choicesOf(m_catalogue.groupNames())),
          col("SFIYAT", QStringLiteral("Fiyat1"), Format::Number), col("KDV", QStringLiteral("Kdv"), Format::Number),
          col("DEPARTMENT", QStringLiteral("Departman Y.Kasa"), Format::Text, true,
              choicesOf(m_catalogue.registerDepartments(), true)),
          col("BIRIM", QStringLiteral("Birim"), Format::Text, true, units), col("ACIKLAMA", QStringLiteral("Açıklama")),
          col("BGNSAT", QStringLiteral("Günlük Satış Miktarı"), Format::Number),
          col("SATNO", QStringLiteral("Hızlı Satış Nosu"), Format::Number),
          col("terazi", QStringLiteral("Terazi Entg."), Format::Flag),
          col("secenek", QStringLiteral("Secenek Zorunlu"), Format::Flag),
          col("sfiyat2", QStringLiteral("Fiyat2"), Format::Number),
          col("sfiyat3", QStringLiteral("Fiyat3"), Format::Number),
          col("sfiyat4", QStringLiteral("Fiyat4"), Format::Number), col("BARKOD", QStringLiteral("Barkod")),
          col("satis_dur", QStringLiteral("Satışı Durdur"), Format::Flag),
          col("fixmenu", QStringLiteral("Fix Menu / Bedelsiz"), Format::Flag),
          col("KODU", QStringLiteral("Kodu"), Format::Text, false),
          col("receno", QStringLiteral("Reçete No"), Format::Text, false)});
    // Connected after bind(), so the first load does not reach this handler; the direct call at
    // the end shows the options of the first current row.
    connect(urn.grid, &DataGrid::currentRowChanged, this, [this](int) { showProductOptions(); });
    // A new product gets its code only when it is written, so its options can be opened only from
    // then on.
    urn.table->setOnWritten([this](const QVariant &) { showProductOptions(); });
    showProductOptions();
}

// Goes from the current row to its key and from the key to the stored code. Without a grid, a row
// or a key the code is empty, and the options grid stays empty and disabled.
void Turunler_frm::showProductOptions() {
    const int row = urn.grid ? urn.grid->currentRow() : -1;
    const QVariant key = row >= 0 ? urn.table->key(row) : QVariant();
    const QString code = key.isValid() ? m_catalogue.productCode(key) : QString();
    bind(ozellik, m_catalogue.productOptions(code),
         {col("DETAY", QStringLiteral("DETAY")), col("FIYAT", QStringLiteral("FIYAT"), Format::Number)},
         !code.isEmpty());
}

void Turunler_frm::bindGroups() {
    bind(stogr, m_catalogue.groups(),
         {col("GRUP", QStringLiteral("Grup")),
          col("CATEGORY", QStringLiteral("Kategori"), Format::Text, true, choicesOf(m_catalogue.categories(), true)),
          col("xchol", QStringLiteral("Alkol"), Format::Flag), col("fatura", QStringLiteral("Fatura/Kasa")),
          col("resim", QStringLiteral("Resim"), Format::Picture, false)});
    connect(stogr.grid, &DataGrid::currentRowChanged, this, [this](int) { showGroupOptions(); });
    stogr.table->setOnWritten([this](const QVariant &) { showGroupOptions(); });
    // The same order as for the products: bind, connect, then one direct call for the row that is
    // already current.
    showGroupOptions();
}

// An invalid result means that no group is chosen; callers test it with isValid() before they use
// it.
QVariant Turunler_frm::currentGroup() const {
    const int row = stogr.grid ? stogr.grid->currentRow() : -1;
    return row >= 0 && stogr.table ? stogr.table->key(row) : QVariant();
}

// Everything that hangs on the chosen group changes here together: its options, the two picture
// buttons and the picture.
void Turunler_frm::showGroupOptions() {
    const QVariant key = currentGroup();
    const QString group = key.isValid() ? m_catalogue.groupName(key) : QString();
    bind(grpoz, m_catalogue.groupOptions(group),
         {col("OZELLIK", QStringLiteral("OZELLIK")), col("FIYAT", QStringLiteral("FIYAT"), Format::Number)},
         !group.isEmpty());
    btnResim->setEnabled(key.isValid());
    btnResimSil->setEnabled(key.isValid());
    showPicture();
}

void Turunler_frm::showPicture() {
    const QVariant key = currentGroup();
    QPixmap picture;
    if (key.isValid())
        picture.loadFromData(m_catalogue.groupPicture(key));
    // No group, no bytes and bytes that are no readable image all end here with an empty label.
    if (picture.isNull())
        resim->clear();
    else
        resim->setPixmap(picture.scaled(resim->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// True means the picture was stored. With no group chosen it returns false silently; a file that
// cannot be opened or a database error is shown to the user first.
bool Turunler_frm::loadGroupPicture(const QString &file) {
    const QVariant key = currentGroup();
    if (!key.isValid())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        showMessage(this, QStringLiteral("Resim dosyası okunamadı: %1").arg(file));
        return false;
    }
    // The file's bytes are stored as they are, and are decoded only for display.
    const QByteArray bytes = f.readAll();
    try {
        m_catalogue.setGroupPicture(key, bytes);
    } catch (const DbError &e) {
        showMessage(this, e.message());
        return false;
    }
    // The picture was written past the grid's table, so the grid is loaded again. The row number
    // is taken before the load and set again after it, which keeps the same row chosen as long as
    // the order is unchanged.
    const int row = stogr.grid->currentRow();
    stogr.table->load();
    stogr.grid->setCurrentRow(row);
    showPicture();
    return true;
}

void Turunler_frm::resimClick() {
    const QString file =
        FileChooser::openFile(this, QStringLiteral("Resim Seç"), QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp)"));
    // An empty name means that no file was chosen.
    if (!file.isEmpty())
        loadGroupPicture(file);
}

void Turunler_frm::resimSilClick() {
    const QVariant key = currentGroup();
    if (!key.isValid())
        return;
    // Empty bytes make the catalogue store NULL. The reload that follows keeps the current row, as
    // after loading a picture.
    m_catalogue.setGroupPicture(key, {});
    const int row = stogr.grid->currentRow();
    stogr.table->load();
    stogr.grid->setCurrentRow(row);
    showPicture();
}

// This page has no detail grid, so nothing is connected after the bind.
void Turunler_frm::bindMenu() {
    bind(zorunlu, m_catalogue.menuComponents(),
         {col("GRUP", QStringLiteral("GRUP"), Format::Text, true, choicesOf(m_catalogue.groupNames())),
          col("ADI", QStringLiteral("ADI"), Format::Text, true, choicesOf(m_catalogue.productNames())),
          col("KODU", QStringLiteral("KODU"), Format::Text, false)});
}

} // namespace molvet
