/*
 * Shows one customer account on four list pages and opens the windows that work on it. Picking a
 * card calls showAccount, which stores the account number in m_hesno and has reload fill the grids
 * from account_movements. The windows for cash entry and customer cards can change those figures,
 * so reload runs again once they close. The other windows are handed in through setters, and a
 * button whose window was not set does nothing. Printing reads the movements again from the
 * database for the same m_hesno.
 */
#include "cariislemdetay_frm.h"

#include "backoffice/cariislemdetay/account_movements.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "backoffice/raporlar/period_reports.h"
#include "platform/data_grid.h"
#include "platform/style.h"
#include "report/preview/report_preview.h"
#include "report/report.h"
#include "tableservice/carisec/carisec_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The grid is made without a parent; addTab hands it to the tab widget, which then owns it. Its
// columns are set once here, and later calls change just the rows.
DataGrid *page(QTabWidget *pages, const char *name, const char *caption, const Dataset &list) {
    auto *grid = new DataGrid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(list.columns);
    pages->addTab(grid, QString::fromUtf8(caption));
    return grid;
}

// Stores the button in the given member as well as returning it, so one call serves both the
// layout and the later connect.
QPushButton *button(QWidget *parent, QPushButton **member, const char *name, const char *caption) {
    auto *b = new TouchButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, Enter presses an auto-default button; with this off, Enter does not start one
    // of these actions by accident.
    b->setAutoDefault(false);
    b->setMinimumHeight(TouchTargetHeight);
    *member = b;
    return b;
}

} // namespace

// Escape closes the window.
Tcariislemdetay_frm::Tcariislemdetay_frm(Db &db, report::Report &report, QWidget *parent)
    : MolvetWindow(QStringLiteral("cariislemdetay_frm"), QStringLiteral("Cari işlem Detayları"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), dorek(report) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tcariislemdetay_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    auto *quick = new QHBoxLayout;
    quick->addWidget(button(this, &AdvGlowButton1, "AdvGlowButton1", "Cari &Seç"));
    quick->addWidget(button(this, &AdvGlowButton5, "AdvGlowButton5", "&Cari işlemler"));
    quick->addWidget(button(this, &AdvGlowButton4, "AdvGlowButton4", "&Kapat"));
    quick->addStretch();

    islemler = new QTabWidget(this);
    islemler->setObjectName(QStringLiteral("islemler"));
    auto *tools = new QWidget;
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->addWidget(button(tools, &AdvGlowButton6, "AdvGlowButton6", "Borc/Bakiye Yaz"));
    toolRow->addWidget(button(tools, &AdvGlowButton2, "AdvGlowButton2", "Hesap Dökümleri"));
    toolRow->addWidget(button(tools, &AdvGlowButton3, "AdvGlowButton3", "Cari Kartlar"));
    toolRow->addStretch();
    islemler->addTab(tools, QStringLiteral("İşlemler"));
    // Caps the tool strip at its buttons' height plus 48 pixels, so that spare window height goes
    // to the lists, which have the stretch factor below.
    islemler->setMaximumHeight(tools->sizeHint().height() + 48);

    hesap = new QLabel(this);
    hesap->setObjectName(QStringLiteral("hesap"));

    sayfalar = new QTabWidget(this);
    sayfalar->setObjectName(QStringLiteral("sayfalar"));
    oku = page(sayfalar, "oku", "Genel", account_movements::movementList());
    ayy = page(sayfalar, "ayy", "Ay", account_movements::monthlyList());
    fatu = page(sayfalar, "fatu", "Açık Faturalar(Alış)", account_movements::openInvoiceList());
    gtop = page(sayfalar, "gtop", "Toplam", account_movements::yearlyList());

    // The connects come after the button() calls above, which fill the member pointers used here.
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton3Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton4Click);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton5Click);
    connect(AdvGlowButton6, &QPushButton::clicked, this, &Tcariislemdetay_frm::AdvGlowButton6Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(quick);
    layout->addWidget(islemler);
    layout->addWidget(hesap);
    layout->addWidget(sayfalar, 1);

    translationDone();
}

// Needs the label and grids made by buildContents. The name is optional: number 120 with the name
// Deniz shows as "120  Deniz", and without a name as "120".
void Tcariislemdetay_frm::showAccount(const QString &hesno, const QString &name) {
    m_hesno = hesno;
    hesap->setText(name.isEmpty() ? hesno : hesno + QStringLiteral("  ") + name);
    reload();
}

void Tcariislemdetay_frm::reload() {
    // The cash entry and the cards can be opened before an account is chosen, and their closing
    // leads here too; there is nothing to read then.
    if (m_hesno.isEmpty())
        return;
    oku->setRows(account_movements::movements(m_db, m_hesno));
    ayy->setRows(account_movements::monthly(m_db, m_hesno));
    fatu->setRows(account_movements::openInvoices(m_db, m_hesno));
    gtop->setRows(account_movements::yearly(m_db, m_hesno));
}

// The picker runs modally. Cancelling it, or accepting without a current card, leaves the account
// shown as it was.
void Tcariislemdetay_frm::AdvGlowButton1Click() {
    if (!carisec_frm || carisec_frm->pick(PickerMode::Choose) != QDialog::Accepted)
        return;
    const std::optional<PickerCard> card = carisec_frm->currentCard();
    if (card)
        showAccount(card->HESNO, card->HESADI);
}

void Tcariislemdetay_frm::AdvGlowButton5Click() {
    if (!kasagiris_frm)
        return;
    // Shown without waiting for it, above this window (a plain window would sit under this modal one);
    // the lists show the new entry when it closes.
    kasagiris_frm->setWindowModality(Qt::ApplicationModal);
    // A lasting connection would add one more reload for each click on the button; the single-shot
    // one removes itself after the first close.
    connect(kasagiris_frm, &QDialog::finished, this, &Tcariislemdetay_frm::reload, Qt::SingleShotConnection);
    kasagiris_frm->show();
}

void Tcariislemdetay_frm::AdvGlowButton2Click() {
    if (adisyondokum_frm)
        adisyondokum_frm->exec();
}

void Tcariislemdetay_frm::AdvGlowButton3Click() {
    if (!caritanim_frm)
        return;
    // exec returns when the cards window has closed, so the reload below reads what was saved
    // there.
    caritanim_frm->exec();
    // The balances and the monthly charges may have changed there.
    reload();
}

void Tcariislemdetay_frm::AdvGlowButton4Click() {
    done(QDialog::Rejected);
}

void Tcariislemdetay_frm::AdvGlowButton6Click() {
    // The report object is shared by reference, so this window's dataset is bound anew at each
    // print, before the template is loaded and previewed.
    dorek.bind(account_movements::movementsDataset(m_db, m_hesno));
    dorek.load(reports::templatePath(QStringLiteral("carihesapdetay.fr3")));
    report::showPreview(dorek, this);
}

} // namespace molvet
