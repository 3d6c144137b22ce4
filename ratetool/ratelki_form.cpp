/*
 * Fetches an exchange-rate document, saves it as a file, shows its rows in a grid and stores them
 * in the database. FormCreate has to succeed first: it connects the data, settles the address,
 * opens the network session and starts a timer whose single shot runs the same ButtonFetchClick as
 * the button. Events go on during the transfer, so m_request marks a running fetch and m_closing a
 * window closed meanwhile. A complete fetch ends the dialog as accepted; a failed one leaves it
 * open for another try.
 */
#include "ratelki_form.h"

#include "app/db/db.h"
#include "app/install.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "ratetool/internet.h"
#include "ratetool/rates_store.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace molvet {

namespace {

// The dataset's fields: name, width in characters, title, right-aligned.
struct Field {
    // Ties a grid column to its field in RateRow. The constructor and fillGrid both walk Fields in
    // order, so an entry's place is its column number and a new column needs only a new entry.
    QString RateRow::*member;
    int width;
    const char *title;
    bool right;
};
const Field Fields[] = {
    {&RateRow::CurrencyCode, 3, "Döviz Kodu", false},
    {&RateRow::Unit, 3, "Birim", true},
    {&RateRow::Isim, 50, "Döviz Cinsi", false},
    {&RateRow::ForexBuying, 7, "Döviz Alış", true},
    {&RateRow::ForexSelling, 7, "Döviz Satış", true},
    {&RateRow::BanknoteBuying, 7, "Efektif Alış", true},
    {&RateRow::BanknoteSelling, 7, "Efektif Satış", true},
};

} // namespace

TRatelkiForm::TRatelkiForm(const Options &options, QWidget *parent)
    : MolvetWindow(QStringLiteral("RatelkiForm"), QStringLiteral("Ratelki XMLTransform"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_options(options) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("TCMB Kur URL"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditURL = new QLineEdit(QString::fromLatin1(DefaultURL), this);
    EditURL->setObjectName(QStringLiteral("EditURL"));
    ButtonFetch = new QPushButton(QStringLiteral("Getir"), this);
    ButtonFetch->setObjectName(QStringLiteral("ButtonFetch"));
    connect(ButtonFetch, &QPushButton::clicked, this, &TRatelkiForm::ButtonFetchClick);

    CDSKurlar = new QStandardItemModel(0, int(std::size(Fields)), this);
    CDSKurlar->setObjectName(QStringLiteral("CDSKurlar"));
    for (int c = 0; c < int(std::size(Fields)); ++c)
        CDSKurlar->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(Fields[c].title));
    DBGridKurlar = new QTableView(this);
    DBGridKurlar->setObjectName(QStringLiteral("DBGridKurlar"));
    DBGridKurlar->setModel(CDSKurlar);
    DBGridKurlar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridKurlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridKurlar->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridKurlar->verticalHeader()->setVisible(true); // the indicator
    // A column is as wide as its field or its title, whichever is wider: no title is cut.
    const int charWidth = DBGridKurlar->fontMetrics().averageCharWidth();
    // Narrow fields count as 8 characters. With a charWidth of 7 the 3-character unit gets 8 * 7 +
    // 12 = 68 pixels and the 50-character name 362, unless the title needs more.
    for (int c = 0; c < int(std::size(Fields)); ++c)
        DBGridKurlar->setColumnWidth(c, std::max(std::max(Fields[c].width, 8) * charWidth + 12,
                                                 DBGridKurlar->horizontalHeader()->sectionSizeHint(c)));

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, const char *> moves[] = {
        {"btnFirst", "|<"}, {"btnPrior", "<"}, {"btnNext", ">"}, {"btnLast", ">|"}};
    for (const auto &[name, caption] : moves) {
        auto *button = new QPushButton(QString::fromLatin1(caption), DBNavigator1);
        button->setObjectName(QString::fromLatin1(name));
        navigator->addWidget(button);
        const QString move = QString::fromLatin1(name);
        // move is captured by value, because the handler runs long after the loop's own variables
        // are gone.
        connect(button, &QPushButton::clicked, this, [this, move] {
            const int count = CDSKurlar->rowCount();
            if (count == 0)
                return;
            // Without a current cell the move counts from row 0, so "btnNext" goes to row 1, or
            // stays on row 0 when that is the only one.
            const int current = DBGridKurlar->currentIndex().isValid() ? DBGridKurlar->currentIndex().row() : 0;
            int row = current;
            if (move == QLatin1String("btnFirst"))
                row = 0;
            else if (move == QLatin1String("btnPrior"))
                row = std::max(0, current - 1);
            else if (move == QLatin1String("btnNext"))
                row = std::min(count - 1, current + 1);
            else
                row = count - 1;
            DBGridKurlar->selectRow(row);
            DBGridKurlar->setCurrentIndex(CDSKurlar->index(row, 0));
        });
    }
    navigator->addStretch();

    LoaderTimer = new QTimer(this);
    LoaderTimer->setObjectName(QStringLiteral("LoaderTimer"));
    // The first fetch starts from the event loop about 100 ms after FormCreate, not inside it, so
    // FormCreate can return before the transfer begins.
    LoaderTimer->setInterval(100);
    LoaderTimer->setSingleShot(true);
    connect(LoaderTimer, &QTimer::timeout, this, &TRatelkiForm::LoaderTimerTimer);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(EditURL, 1);
    top->addWidget(ButtonFetch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridKurlar, 1);
    layout->addWidget(DBNavigator1);
    LabelError = new QLabel(this);
    LabelError->setObjectName(QStringLiteral("LabelError"));
    LabelError->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelError->setWordWrap(true);
    LabelError->hide();
    layout->addWidget(LabelError);
    resize(760, 460);
    setFixedSize(size());
    fitToScreen(this, ScreenFit::Centred);
}

// FormDestroy: the session ends with the window.
TRatelkiForm::~TRatelkiForm() {
    CloseInternetSession();
}

bool TRatelkiForm::startedAsCompanion() {
    return qEnvironmentVariable(CompanionVariable) == QLatin1String("1");
}

// The native window is lowered before it maps, which is where it maps without a window manager; a
// window manager stacks a new window on top, so it is lowered once more after the map. Shown without
// activation, it asks no window manager for the focus, and not being modal it does not take it
// itself either.
void TRatelkiForm::showBelow() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Asking for the id creates the native window; before that windowHandle() may be null and
    // there would be nothing to lower.
    winId();
    if (QWindow *window = windowHandle())
        window->lower();
    show();
    if (QWindow *window = windowHandle())
        window->lower();
}

// True means that the first fetch is scheduled. On false neither the session nor the timer has
// been started, and the caller still has the window, which in companion mode may carry the error
// text.
bool TRatelkiForm::FormCreate() {
    m_data = std::make_unique<Tdorek_data_frm>();
    try {
        switch (m_data->DataModuleCreate(m_options.dir)) {
        case Tdorek_data_frm::Result::FileMissing: {
            const QString text = QStringLiteral("File %1  BULUNAMADI").arg(QString::fromLatin1(AyarIni::FileName));
            QTextStream(stderr) << text << Qt::endl;
            if (m_options.companion) {
                // A box would come up over the login: the window says it, below, and ends when closed.
                LabelError->setText(text);
                LabelError->show();
                // The timer is not started on this path either, so the window only shows the
                // message.
                ButtonFetch->setEnabled(false);
            } else {
                showMessage(nullptr, text);
            }
            return false;
        }
        case Tdorek_data_frm::Result::ConnectFailed:
            return false; // the data module has said why on standard error
        case Tdorek_data_frm::Result::Connected:
            break;
        }
        // The address from the settings replaces the default one only when something is left after
        // trimming. A DbError while reading it ends in the catch below, so the fetch does not fall
        // back to the default address.
        if (const QString url = Installation::setting(m_data->data(), QString::fromLatin1(URLSetting)).trimmed();
            !url.isEmpty())
            EditURL->setText(url);
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return false;
    }
    // The session comes before the timer, since the timer's fetch hands InternetSession() to
    // SendRequest and would get -1 from a null one.
    OpenInternetSession();
    LoaderTimer->start();
    return true;
}

QString TRatelkiForm::shownError() const {
    // isHidden tells whether the label itself was hidden, so the text is reported even while the
    // window is not yet on screen; isVisible would depend on the window too.
    return LabelError->isHidden() ? QString() : LabelError->text();
}

void TRatelkiForm::LoaderTimerTimer() {
    LoaderTimer->stop();
    ButtonFetchClick();
}

void TRatelkiForm::reject() {
    // Tells the fetch waiting in SendRequest to leave quietly. Abort makes SendRequest return -1,
    // which would otherwise be reported as a connection error on a closing window.
    m_closing = true;
    if (m_request)
        m_request->Abort();
    MolvetWindow::reject();
}

void TRatelkiForm::fail(const QString &text) {
    QTextStream(stderr) << text << Qt::endl;
    if (m_options.companion) {
        // A box would map over the login and take its focus: the error stays in the window, below it.
        LabelError->setText(text);
        LabelError->show();
        return;
    }
    showWarning(this, QStringLiteral("Hata"), text);
}

void TRatelkiForm::fillGrid(const QList<RateRow> &rows) {
    // Removing the rows keeps the column titles set in the constructor; clear() would drop them as
    // well.
    CDSKurlar->removeRows(0, CDSKurlar->rowCount());
    for (const RateRow &row : rows) {
        QList<QStandardItem *> items;
        for (const Field &f : Fields) {
            auto *item = new QStandardItem(row.*f.member);
            if (f.right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The model takes over the items here and deletes them when the rows are removed.
        CDSKurlar->appendRow(items);
    }
    if (!rows.isEmpty())
        DBGridKurlar->setCurrentIndex(CDSKurlar->index(0, 0));
}

void TRatelkiForm::ButtonFetchClick() {
    // Clicks are still handled while a transfer waits, so a running request turns away a second
    // start. The other two tests cover a window whose FormCreate has not connected.
    if (m_request || !m_data || !m_data->isConnected())
        return;
    // Read before the wait: a fetch started at 23:59:59 and answered after midnight is stored
    // under the day it started.
    const QDate today = Clock::today();
    const QString address = EditURL->text().trimmed();
    if (address.isEmpty()) {
        fail(QStringLiteral("URL boş olamaz!"));
        return;
    }
    TRequest request;
    request.IdleTimeoutMs = m_options.idleTimeoutMs;
    // m_request points at a local object. The guard below is declared after the request and so
    // runs before it is destroyed, on every return, which keeps reject from reaching a dead
    // request.
    m_request = &request;
    ButtonFetch->setEnabled(false);
    const auto ready = qScopeGuard([&] {
        m_request = nullptr;
        ButtonFetch->setEnabled(true);
    });
    request.Open(QStringLiteral("GET"), address);
    // Returns only after the transfer has ended; the window may have been closed by then, so
    // m_closing is tested before anything is shown or written.
    const int sent = request.SendRequest(InternetSession());
    if (m_closing)
        return;
    const QByteArray body = request.Response().ContentStream();
    // Only a 200 answer counts: an error page is no rates document.
    if (sent != 0 || request.Response().StatusCode() != 200 || body.isEmpty()) {
        fail(QStringLiteral("Bağlantı sırasında hata oluştu!"));
        return;
    }
    // Read before the file is touched: an invalid document leaves the file of the last good fetch
    // in place.
    const RatesDocument document = RatesDocument::read(body);
    if (!document.valid) {
        fail(document.error);
        return;
    }
    // The file is replaced whole or not at all.
    QSaveFile file(QDir(m_options.dir).filePath(QString::fromLatin1(TodayFile)));
    // The bytes are written as received, not rebuilt from the rows. QSaveFile writes to a
    // temporary file and puts it in place on commit; a return before that discards it.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        fail(QStringLiteral("%1 yazılamadı: %2").arg(QString::fromLatin1(TodayFile), file.errorString()));
        return;
    }
    LabelError->hide();
    // The grid is filled before the database is written, so when the store fails the new rates are
    // still in the file and on screen, m_stored is not set and the dialog stays open.
    fillGrid(document.rows);
    DBGridKurlar->setFocus();
    try {
        RatesStore(m_data->data()).store(today, document.rows);
    } catch (const DbError &e) {
        // A blank database message would give an empty warning, so a general text takes its place.
        fail(e.message().trimmed().isEmpty() ? QStringLiteral("Veritabanı işlemi yapılamadı.") : e.message());
        return;
    }
    // Reached only when both the file and the database have taken the rates.
    m_stored = true;
    done(QDialog::Accepted);
}

} // namespace molvet
