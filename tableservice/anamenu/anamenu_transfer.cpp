// Table and item transfers. "Masa Transfer" and "Ürün Transfer" put the main screen into a transfer mode
// and remember the source (the context's edtmasa/edtsalon, or edtumasa/edtpos/edturun); the next click on
// the map chooses the target, in whatever hall the map shows then, and runs masatransfer or uruntransfer
// (gridClickCell). The moves themselves, and the totals of both tables, are one transaction each in
// Transfers.
#include "anamenu_frm.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/common/table_opening.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace molvet {

namespace {

const QString Refused = QStringLiteral("0");

// The code dialog's answer in a mode: "0" when refused or closed (or there is no dialog).
QString askTransferCode(Tsifresor_frm *dialog, int mode) {
    if (!dialog)
        return Refused;
    dialog->setTag(mode);
    dialog->exec();
    return dialog->result();
}

const QList<TaskAnswer> ConfirmAnswers{{transfer_prompts::AnswerGoOn, transfer_prompts::GoOnCaption},
                                       {transfer_prompts::AnswerCancel, transfer_prompts::CancelCaption}};

} // namespace

void Tanamenu_frm::connectTransferButtons() {
    connect(mssdetya, &TablePanelView::btn_hes_transClicked, this, &Tanamenu_frm::btn_hes_transClick);
    connect(mssdetya, &TablePanelView::btn_transClicked, this, &Tanamenu_frm::btn_transClick);
}

void Tanamenu_frm::btn_hes_transClick() {
    if (!m_db || m_context.masano.isEmpty() || !TableOpening(*m_db).hasLines(m_context.pos_ed, m_context.masano))
        return;
    const HallSettings hall = readHall(*m_db, m_context.pos_ed);
    if (hall.aqua)
        return;
    if (hall.ask_bill_trnsfer && askTransferCode(sifresor_frm, CodeMode::TransferRight) == Refused)
        return;
    m_context.edtmasa = m_context.masano;
    m_context.edtsalon = m_context.pos_ed;
}

void Tanamenu_frm::btn_transClick() {
    if (!m_db || m_context.masano.isEmpty() || !TableOpening(*m_db).hasLines(m_context.pos_ed, m_context.masano))
        return;
    // The line selected in the lines grid; with none selected, its first line.
    const std::optional<qint64> selected = selectedLine();
    if (!selected)
        return;
    const qlonglong line = *selected;
    const HallSettings hall = readHall(*m_db, m_context.pos_ed);
    if (hall.aqua)
        return;
    if (hall.ask_item_trnsfer && askTransferCode(sifresor_frm, CodeMode::TransferRight) == Refused)
        return;
    m_context.edturun = QString::number(line);
    m_context.edtumasa = m_context.masano;
    m_context.edtpos = m_context.pos_ed;
}

void Tanamenu_frm::masatransfer() {
    const TableRef source{m_context.edtsalon, m_context.edtmasa};
    const TableRef target = m_context.currentTable();
    auto clearMode = [this] {
        m_context.edtmasa.clear();
        m_context.edtsalon.clear();
    };
    if (source == target) {
        tell(transfer_prompts::SameTable);
        clearMode();
        return;
    }
    if (ask(transfer_prompts::tableConfirmation(source.table, target.table), ConfirmAnswers,
            transfer_prompts::AnswerGoOn) != transfer_prompts::AnswerGoOn) {
        clearMode();
        return;
    }
    const TransferResult result = Transfers(*m_db, transferRequest(m_context)).moveTable(source, target);
    keepTransfer(m_context, result);
    clearMode();
    // The target is the current table now: its recomputed totals, its panel and the map.
    if (result.target.nonDiscountTotal)
        m_context.NonDiscountTotal = *result.target.nonDiscountTotal;
    masa_yenile();
}

void Tanamenu_frm::uruntransfer() {
    if (m_context.pos_ed.isEmpty()) {
        tell(transfer_prompts::NoHall);
        return;
    }
    if (m_context.masano.isEmpty()) {
        tell(transfer_prompts::NoTable);
        return;
    }
    const TableRef source{m_context.edtpos, m_context.edtumasa};
    const TableRef target = m_context.currentTable();
    auto clearMode = [this] {
        m_context.edtumasa.clear();
        m_context.edtpos.clear();
    };
    Transfers transfers(*m_db);
    const std::optional<TransferLine> line = transfers.sourceLine(source, m_context.edturun.toLongLong());
    if (!line)
        return;
    if (cents(line->adet) == 0) {
        tell(transfer_prompts::ZeroQuantity);
        return;
    }
    if (source == target) {
        tell(transfer_prompts::SameTableItem);
        clearMode();
        return;
    }
    if (ask(transfer_prompts::itemConfirmation(source.table, target.table, line->ReceteAdi), ConfirmAnswers,
            transfer_prompts::AnswerGoOn) != transfer_prompts::AnswerGoOn) {
        clearMode();
        return;
    }
    // A line worth more than the source table's amount due ends the transfer without a word.
    if (transfers.lineExceedsSubtotal(source, *line)) {
        clearMode();
        m_context.edturun.clear();
        return;
    }
    // A free target is opened for the user whose code is given; a refused code keeps the transfer pending.
    std::optional<QString> newWaiter;
    if (readHeader(*m_db, target).waiter.isEmpty()) {
        if (askTransferCode(sifresor_frm, CodeMode::AnyUserCode) == Refused)
            return;
        newWaiter = sifresor_frm->bulusername();
    }
    // More than one: how many; a cancelled pad keeps the transfer pending.
    std::optional<double> quantity;
    if (line->adet > 1) {
        if (!m_transferPad)
            return;
        const double adet = line->adet;
        m_transferPad->setLineQuantitySource([adet] { return adet; });
        m_transferPad->setTag(PadMode::TransferQuantity);
        m_transferPad->setResult(Refused);
        m_transferPad->exec();
        if (m_transferPad->result() == Refused || cents(m_transferPad->resultNumber()) == 0)
            return;
        quantity = m_transferPad->resultNumber();
    }
    // The audit row names the operator as the code dialog above left it.
    const TransferResult result =
        Transfers(*m_db, transferRequest(m_context)).moveItem(source, line->QD_ID, target, quantity, newWaiter);
    keepTransfer(m_context, result);
    // A line taken away or made smaller meanwhile keeps the transfer pending; one worth more than the
    // source's amount due by now ends it.
    if (result.outcome == TransferResult::Outcome::LineGone || result.outcome == TransferResult::Outcome::TooMany)
        return;
    if (result.outcome == TransferResult::Outcome::OverSubtotal)
        m_context.edturun.clear();
    clearMode();
    if (result.target.nonDiscountTotal)
        m_context.NonDiscountTotal = *result.target.nonDiscountTotal;
    masa_yenile();
}

} // namespace molvet
