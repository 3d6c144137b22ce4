// The bill adjustments of the current table: the questions (the code dialog where the hall asks for a
// right, the numeric pad for the amounts), then one transaction of the adjustment logic with the
// totals recomputation, then the panel refresh. A closed code dialog or a cancelled pad changes
// nothing; only a 0 typed and confirmed removes a service or discount.
#include "anamenu_frm.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/messages.h"
#include "tableservice/adjust/adjust_context.h"
#include "tableservice/adjust/bill_adjustments.h"
#include "tableservice/anamenu/table_panel_view.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTimer>

namespace molvet {

namespace {

// Whether a dialog's last showing ended with its confirming answer (not "Close", Escape or the title bar).
bool confirmed(QDialog *dialog) {
    return dialog->QDialog::result() == QDialog::Accepted;
}

// The code dialog's answer in a mode: empty when it was closed or refused.
std::optional<QString> askCode(Tsifresor_frm *dialog, int mode) {
    if (!dialog)
        return std::nullopt;
    dialog->setTag(mode);
    dialog->exec();
    if (!confirmed(dialog))
        return std::nullopt;
    return dialog->result();
}

// An amount typed on the code dialog's keypad, read by the rule of every typed amount; a refusal names
// the field and nothing changes. An empty answer is 0, as the keypad's own empty entry.
std::optional<double> keypadAmount(QWidget *window, const QString &answer, const QString &field) {
    if (answer.trimmed().isEmpty())
        return 0.0;
    const AmountEntry entry = readAmount(answer.trimmed());
    if (!entry.ok()) {
        showWarning(window, QStringLiteral("Hata"), amountRefusal(field, entry.fault));
        return std::nullopt;
    }
    return entry.value;
}

// The adjustment logic on the context's current table.
BillAdjustments adjustments(Db &db, const Context &ctx, std::function<void()> recompute = {}) {
    return BillAdjustments(db, adjustmentRequest(ctx), std::move(recompute));
}

} // namespace

void Tanamenu_frm::connectAdjustmentButtons() {
    // "S.Tutar" and "Servis %" press btn11 and btn15; "Kuver" and "Kuver Fiyatı" run the covers and the
    // cover price.
    const QList<QPair<void (TablePanelView::*)(), void (Tanamenu_frm::*)()>> buttons = {
        {&TablePanelView::btn9Clicked, &Tanamenu_frm::btn9Click},
        {&TablePanelView::btn11Clicked, &Tanamenu_frm::btn11Click},
        {&TablePanelView::btn15Clicked, &Tanamenu_frm::btn15Click},
        {&TablePanelView::a34Clicked, &Tanamenu_frm::btn13Click},
        {&TablePanelView::btn13Clicked, &Tanamenu_frm::btn13Click},
        {&TablePanelView::a35Clicked, &Tanamenu_frm::btn12Click},
        {&TablePanelView::btn12Clicked, &Tanamenu_frm::btn12Click},
        {&TablePanelView::btnurunikramClicked, &Tanamenu_frm::btnurunikramClick},
        {&TablePanelView::kvdgeClicked, &Tanamenu_frm::kvdgeClick},
        {&TablePanelView::kftClicked, &Tanamenu_frm::kftClick},
    };
    for (const auto &[clicked, handler] : buttons)
        connect(mssdetya, clicked, this, handler);
}

bool Tanamenu_frm::currentTableHasLines() const {
    return m_db && !m_context.masano.isEmpty() && m_panelTable && *m_panelTable == m_context.currentTable() &&
           mssdetya->cxGrid1->model()->rowCount() > 0;
}

std::optional<qint64> Tanamenu_frm::selectedLine() const {
    const QAbstractItemModel *lines = mssdetya->cxGrid1->model();
    if (lines->rowCount() == 0)
        return std::nullopt;
    const QModelIndex current = mssdetya->cxGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const QVariant id = lines->index(row, 0).data(Qt::UserRole);
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

void Tanamenu_frm::btn9Click() {
    if (!currentTableHasLines())
        return;
    const HallSettings hall = readHall(*m_db, m_context.pos_ed);
    m_context.masahar = readHeader(*m_db, m_context.currentTable());
    if (!hall.fiyat_degisim)
        return;
    const std::optional<qint64> line = selectedLine();
    if (!line)
        return;
    const std::optional<QString> answer =
        askCode(sifresor_frm, hall.fiyat_degisim_askpwd ? CodeMode::PriceChangeRight : CodeMode::NewPrice);
    if (!answer)
        return;
    const std::optional<double> price = keypadAmount(this, *answer, QStringLiteral("Fiyat"));
    if (!price)
        return;
    if (!keepAdjustment(m_context, adjustments(*m_db, m_context, [this] { servis_auto(); }).changePrice(*line, *price)))
        return;
    tmr->start();
    masa_yenile();
}

void Tanamenu_frm::btn11Click() {
    askService(PadMode::ServiceAmount);
}

void Tanamenu_frm::btn15Click() {
    askService(PadMode::ServicePercent);
}

void Tanamenu_frm::btn13Click() {
    askDiscount(PadMode::DiscountPercent);
}

void Tanamenu_frm::btn12Click() {
    askDiscount(PadMode::DiscountAmount);
}

// The pad's amount for a service or discount question (pad mode padMode) on the current table with lines,
// behind the code dialog's right codeMode when rightAsked; nothing when there is no table with lines,
// the code is refused or the pad cancelled. The pad refuses an amount that is not below the amount due
// it reads from the header loaded here.
std::optional<double> Tanamenu_frm::askPadAmount(int padMode, bool rightAsked, int codeMode) {
    Tindt_frm *pad = m_transferPad;
    if (!currentTableHasLines() || !pad)
        return std::nullopt;
    tmr->stop();
    m_context.masahar = readHeader(*m_db, m_context.currentTable());
    pad->setResult(QStringLiteral("0"));
    pad->setTag(padMode);
    // With the right asked for, the code dialog shows the pad once the code has passed.
    bool answered = false;
    if (rightAsked)
        answered = askCode(sifresor_frm, codeMode).has_value() && confirmed(pad);
    else
        answered = pad->exec() == QDialog::Accepted;
    tmr->start();
    if (!answered)
        return std::nullopt;
    return pad->resultNumber();
}

void Tanamenu_frm::askService(int padMode) {
    const HallSettings hall = readHall(*m_db, m_context.pos_ed);
    const std::optional<double> value = askPadAmount(padMode, hall.ask_ser, CodeMode::ServiceRight);
    if (!value)
        return;
    const AdjustmentKind kind = padMode == PadMode::ServiceAmount ? AdjustmentKind::Amount : AdjustmentKind::Percent;
    keepAdjustment(m_context, adjustments(*m_db, m_context, [this] { servis_auto(); }).setService(kind, *value));
    masa_yenile();
}

void Tanamenu_frm::askDiscount(int padMode) {
    const HallSettings hall = readHall(*m_db, m_context.pos_ed);
    const std::optional<double> value = askPadAmount(padMode, hall.ask_disc, CodeMode::DiscountRight);
    if (!value)
        return;
    const QString authoriser = hall.ask_disc ? sifresor_frm->bulusername() : m_context.cash_ed;
    const AdjustmentKind kind = padMode == PadMode::DiscountAmount ? AdjustmentKind::Amount : AdjustmentKind::Percent;
    keepAdjustment(m_context,
                   adjustments(*m_db, m_context, [this] { servis_auto(); }).setDiscount(kind, *value, authoriser));
    masa_yenile();
}

void Tanamenu_frm::kuv_edClick() {
    if (!currentTableHasLines())
        return;
    const std::optional<QString> answer = askCode(sifresor_frm, CodeMode::CoverCount);
    const double covers = answer ? parseEntry(*answer).value_or(0) : 0;
    if (covers <= 0)
        return;
    if (keepAdjustment(m_context, adjustments(*m_db, m_context).setCovers(covers)))
        masa_yenile();
}

void Tanamenu_frm::kvdgeClick() {
    kuv_edClick();
}

void Tanamenu_frm::ktpClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    const std::optional<QString> answer = askCode(sifresor_frm, CodeMode::CoverPrice);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::optional<double> price = keypadAmount(this, *answer, QStringLiteral("Kuver Fiyatı"));
    if (!price)
        return;
    keepAdjustment(m_context, adjustments(*m_db, m_context, [this] {
                                  servis_auto();
                              }).setCoverPrice(*price, m_context.panel.kuv_ed));
    masa_yenile();
}

void Tanamenu_frm::kftClick() {
    ktpClick();
}

void Tanamenu_frm::btnurunikramClick() {
    // Only a line of the table can go on the house.
    if (!currentTableHasLines())
        return;
    const std::optional<qint64> line = selectedLine();
    if (!line)
        return;
    const std::optional<QString> answer = askCode(sifresor_frm, CodeMode::ComplimentaryRight);
    if (!answer || *answer == QLatin1String("0"))
        return;
    if (keepAdjustment(m_context, adjustments(*m_db, m_context, [this] { servis_auto(); }).putOnTheHouse(*line)))
        masa_yenile();
}

} // namespace molvet
