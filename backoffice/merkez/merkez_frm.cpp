/*
 * Builds a full-screen settings window of three grids, each a TableGrid over a TableEditor on its
 * own table: Q_IBM_ENT for the link, Q_GTF for the exchange paths, Q_sube for the branches.
 * buildContents makes the widgets; FormShow then sees that the setting rows exist and loads the
 * grids, in that order. pickFolder writes a chosen folder into the path grid as a posted edit.
 * Button1Click posts pending edits, connects to the external database, reads its cards whole and
 * hands them to the import with the mode of the two radio buttons.
 */
#include "merkez_frm.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "app/dorek_data_frm.h"
#include "app/widgets/table_grid.h"
#include "backoffice/common/touch_grid.h"
#include "backoffice/merkez/stock_import.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;
using Kind = EditField::Kind;

DataGrid *grid(QWidget *parent, const char *name) {
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    makeTouchGrid(g);
    return g;
}

// With adding and deleting off, a grid over an empty table offers no way to a first row. Q_GTF and
// Q_sube get theirs from ensureSettingRows in FormShow; Q_IBM_ENT gets none there, so its rows
// have to exist already.
constexpr TableGrid::Options InPlace{.insertAllowed = false, .deleteAllowed = false};

} // namespace

Tmerkez_frm::Tmerkez_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("merkez_frm"), QStringLiteral("Merkezi Sistem Parametreleri"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_pickFolder([](QWidget *p, const QString &current) {
          return QFileDialog::getExistingDirectory(p, QStringLiteral("Klasör Seçiniz"), current);
      }) {
    // Until buildContents has run, the grids, buttons and TableGrids are null, so FormShow,
    // pickFolder and Button1Click depend on it having run first.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tmerkez_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ibmgtf"));
    pager->addTab(page, QStringLiteral("IBM / G.T.F."));
    // The branches on a page of their own, so that every grid keeps its touch navigator on the screen.
    auto *branchPage = new QWidget;
    branchPage->setObjectName(QStringLiteral("subeler"));
    pager->addTab(branchPage, QStringLiteral("Şubeler"));

    ibmal12 = grid(page, "ibmal12");
    // The names in the field list and in the column list have to agree, because both address the
    // same columns of Q_IBM_ENT. Of these, connectExternal reads FK_IP_NUM from the first row by
    // Q_I and refuses to connect when it is blank.
    m_link = std::make_unique<TableGrid>(
        ibmal12,
        std::make_shared<TableEditor>(
            m_db, QStringLiteral("Q_IBM_ENT"), QStringLiteral("Q_I"),
            QList<EditField>{{QStringLiteral("FK_POS"), QStringLiteral("FK_POS"), Kind::Integer},
                             {QStringLiteral("FK_USER"), QStringLiteral("FK_USER"), Kind::Integer},
                             {QStringLiteral("FK_STORE"), QStringLiteral("FK_STORE"), Kind::Integer},
                             {QStringLiteral("FK_IP_NUM"), QStringLiteral("IP_NO"), Kind::Text, 50, false, true},
                             {QStringLiteral("FK_DATABASE"), QStringLiteral("DATABASE"), Kind::Text, 50, false, true},
                             {QStringLiteral("masa"), QStringLiteral("Masa"), Kind::Text, 50, false, true}},
            TableEditor::Options{{}, QStringLiteral("Q_I"), true}),
        QList<TableGrid::Column>{
            tableColumn(QStringLiteral("FK_POS"), QStringLiteral("FK_POS"), Format::Integer),
            tableColumn(QStringLiteral("FK_USER"), QStringLiteral("FK_USER"), Format::Integer),
            tableColumn(QStringLiteral("FK_STORE"), QStringLiteral("FK_STORE"), Format::Integer),
            tableColumn(QStringLiteral("FK_IP_NUM"), QStringLiteral("IP_NO")),
            tableColumn(QStringLiteral("FK_DATABASE"), QStringLiteral("DATABASE")),
            tableColumn(QStringLiteral("masa"), QStringLiteral("Masa 99 (Yada kendi Nosu 1 yaz)"))},
        InPlace, this);

    MSQuery1 = grid(page, "MSQuery1");
    // The names stok, cari, siparis and satis are also the texts the four folder buttons pass to
    // pickFolder, which looks the column up by name. Renaming one here means renaming it there
    // too.
    m_paths = std::make_unique<TableGrid>(
        MSQuery1,
        std::make_shared<TableEditor>(
            m_db, QStringLiteral("Q_GTF"), QStringLiteral("Q_G"),
            QList<EditField>{{QStringLiteral("stok"), QStringLiteral("Stok Path"), Kind::Text, 250},
                             {QStringLiteral("cari"), QStringLiteral("Cari Path"), Kind::Text, 250},
                             {QStringLiteral("siparis"), QStringLiteral("Siparis Path"), Kind::Text, 250},
                             {QStringLiteral("satis"), QStringLiteral("Satıs Path"), Kind::Text, 50}},
            TableEditor::Options{{}, QStringLiteral("Q_G"), true}),
        QList<TableGrid::Column>{tableColumn(QStringLiteral("stok"), QStringLiteral("Stok Path")),
                                 tableColumn(QStringLiteral("cari"), QStringLiteral("Cari Path")),
                                 tableColumn(QStringLiteral("siparis"), QStringLiteral("Siparis Path")),
                                 tableColumn(QStringLiteral("satis"), QStringLiteral("Satıs Path"))},
        InPlace, this);
    stokSec = focusTouchButton(page, "stokSec", QStringLiteral("Stok Path..."));
    cariSec = focusTouchButton(page, "cariSec", QStringLiteral("Cari Path..."));
    siparisSec = focusTouchButton(page, "siparisSec", QStringLiteral("Siparis Path..."));
    satisSec = focusTouchButton(page, "satisSec", QStringLiteral("Satıs Path..."));
    connect(stokSec, &QPushButton::clicked, this, [this] { pickFolder(QStringLiteral("stok")); });
    connect(cariSec, &QPushButton::clicked, this, [this] { pickFolder(QStringLiteral("cari")); });
    connect(siparisSec, &QPushButton::clicked, this, [this] { pickFolder(QStringLiteral("siparis")); });
    connect(satisSec, &QPushButton::clicked, this, [this] { pickFolder(QStringLiteral("satis")); });

    mrk = grid(branchPage, "mrk");
    m_branches = std::make_unique<TableGrid>(
        mrk,
        std::make_shared<TableEditor>(
            m_db, QStringLiteral("Q_sube"), QStringLiteral("numara"),
            QList<EditField>{{QStringLiteral("sube"), QStringLiteral("Sube Adı"), Kind::Text, 100},
                             {QStringLiteral("Subekodu"), QStringLiteral("Subekodu"), Kind::Text, 10, false, true}},
            TableEditor::Options{{}, QStringLiteral("numara"), true}),
        QList<TableGrid::Column>{tableColumn(QStringLiteral("sube"), QStringLiteral("Sube Adı / Logo Cari Unvan")),
                                 tableColumn(QStringLiteral("Subekodu"), QStringLiteral("Subekodu / Logo Cari Kod"))},
        InPlace, this);

    // Both buttons share the parent page, so Qt makes them exclude each other. Neither is checked
    // at the start, which leaves the import mode at None until the user chooses one.
    ial = new TouchRadioButton(QStringLiteral("Stok Kartlarını Al (Yeni Kurulum) "), page);
    ial->setObjectName(QStringLiteral("ial"));
    ign = new TouchRadioButton(QStringLiteral("Stok Kartlarını Güncelle"), page);
    ign->setObjectName(QStringLiteral("ign"));
    for (QRadioButton *r : {ial, ign})
        r->setMinimumHeight(TouchTargetHeight);
    Button1 = focusTouchButton(page, "Button1", QStringLiteral("Çalıştır"));
    connect(Button1, &QPushButton::clicked, this, &Tmerkez_frm::Button1Click);

    auto *pickers = new QHBoxLayout;
    for (QPushButton *b : {stokSec, cariSec, siparisSec, satisSec})
        pickers->addWidget(b);
    auto *run = new QHBoxLayout;
    run->addWidget(ial);
    run->addWidget(ign);
    run->addStretch();
    run->addWidget(Button1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(ibmal12, 1);
    pageLayout->addWidget(MSQuery1, 1);
    pageLayout->addLayout(pickers);
    pageLayout->addLayout(run);
    auto *branchLayout = new QVBoxLayout(branchPage);
    branchLayout->addWidget(mrk);
    // The window takes the whole screen: a touch terminal has no Escape key nor a title bar to close it by.
    // It stands under the pages, on every page.
    QPushButton *kapat = touchButton(this, "btnKapat", QStringLiteral("Kapat"));
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pager, 1);
    layout->addLayout(closeRow);

    translationDone();
}

// Defined here and not in the header, where TableGrid is only declared: destroying the unique_ptr
// members needs the complete type.
Tmerkez_frm::~Tmerkez_frm() = default;

// The setting rows are made before the loads; the other way round, an empty Q_GTF or Q_sube would
// load as a grid without a row to type into.
void Tmerkez_frm::FormShow() {
    merkez::ensureSettingRows(m_db);
    m_link->load();
    m_paths->load();
    m_branches->load();
    for (DataGrid *g : {ibmal12, MSQuery1, mrk})
        fitCaptions(g);
    pager->setCurrentIndex(0);
}

// Without a row there is no cell to hold the folder, so the dialog is not opened at all.
void Tmerkez_frm::pickFolder(const QString &field) {
    if (MSQuery1->rowCount() == 0)
        return;
    // No current row shows as a negative index and falls back to the first row: -1 becomes 0,
    // while 2 stays 2. The row is fixed before the dialog opens, so the start folder and the
    // result belong to the same cell.
    const int row = MSQuery1->currentRow() < 0 ? 0 : MSQuery1->currentRow();
    const int at = MSQuery1->column(field);
    const QString folder = m_pickFolder(this, MSQuery1->value(row, at).toString());
    if (folder.isEmpty())
        return;
    // The row may be the fallback, so it is made current before its cell is edited. The post
    // follows at once, so that the folder does not stay behind as an open edit.
    MSQuery1->setCurrentRow(row);
    MSQuery1->editCell(row, at, folder);
    MSQuery1->post();
}

void Tmerkez_frm::Button1Click() {
    // Settings typed but not yet posted count for the link.
    for (DataGrid *g : {ibmal12, MSQuery1, mrk})
        if (g->editing() && !g->post())
            return;
    if (!merkez::connectExternal(m_db)) {
        showMessage(this, merkez::ConnectFailedText);
        return;
    }
    // The connection is looked up by its name, and the false argument keeps QSqlDatabase from
    // trying to open it here.
    Db external(QSqlDatabase::database(QString::fromLatin1(Tdorek_data_frm::IbmConnectionName), false));
    // The whole read finishes before the import starts, so a DbError from one of the external
    // tables leaves the existing products in place, also in Fresh mode.
    const QList<merkez::ImportedCard> cards = merkez::readCards(external);
    // With neither button checked the mode is None: the cards have been read, but nothing is
    // written and the message is plain DoneText.
    const merkez::Mode mode =
        ial->isChecked() ? merkez::Mode::Fresh : (ign->isChecked() ? merkez::Mode::Update : merkez::Mode::None);
    const merkez::Imported result = merkez::importCards(m_db, cards, mode);
    showMessage(this, merkez::doneMessage(result));
}

} // namespace molvet
