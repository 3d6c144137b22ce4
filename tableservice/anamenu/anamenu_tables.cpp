// The table map's click and the opening of tables: selecting a table loads it into the context and sets
// the stage buttons; a free table asks for its waiter (and covers) and opens order entry; the new-table
// cell adds a table; "Ekle" and a double-click add to an occupied table; "Garson Degistir" and
// "Masa Notu" work on the selected table.
#include "anamenu_frm.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/table_map_view.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/common/table_opening.h"
#include "tableservice/common/table_opening_context.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace molvet {

namespace {

const QString Refused = QStringLiteral("0");

// The table number of a map cell, from the number the map keeps in the cell's data. A cell without an
// item has none (the new-table cell, or beyond the last table).
QString cellTableNumber(const QTableWidget *grid, int row, int column) {
    const QTableWidgetItem *item = grid ? grid->item(row, column) : nullptr;
    return tableNumberFromCell(item ? item->data(TableMapView::TableNumberRole) : QVariant());
}

// Shows the code dialog in a mode and returns its answer: "0" when refused or closed.
QString askCode(Tsifresor_frm *dialog, int mode) {
    if (!dialog)
        return Refused;
    dialog->setTag(mode);
    dialog->exec();
    return dialog->result();
}

} // namespace

void Tanamenu_frm::gridClickCell(int row, int column) {
    if (!m_db)
        return;
    AdvOfficePager2->setCurrentWidget(mssdetya);
    mssdetya->showLinesPage();
    resetTableSelection(m_context);
    mssdetya->setPreview(QStringLiteral("0"));

    m_context.masano = cellTableNumber(grid, row, column);
    if (m_context.masano.isEmpty()) {
        btn14Click();
        return;
    }
    // A pending table or item transfer takes the clicked table as its target (the context still holds the
    // table shown before the click); the clicked table is not opened.
    if (!m_context.edtmasa.isEmpty()) {
        masatransfer();
        return;
    }
    if (!m_context.edtumasa.isEmpty()) {
        uruntransfer();
        return;
    }

    // One read of the table decides what the click does.
    const TablePanel panel = loadTable(); // the lines, the products, the header grid and masahar
    const TableClick click = decideClick(panel);
    if (click.kind == TableClick::Kind::Blocked) {
        tell(main_prompts::BlockedTable);
        return;
    }
    m_context.oyunekle = 0;
    if (click.kind == TableClick::Kind::Occupied) {
        oyunSuresi(panel);
        loadOccupied(m_context, panel.header, lineTotals(panel));
        mssdetya->setPreview(QString::number(m_context.onizlebl));
        // Unsent lines: "Gönder" only; all sent: "Adisyon" and "Hesap Bölme". A printed bill: the payments.
        mssdetya->setStage(click.stage);
        mssdetya->setSplitEnabled(click.split);
        return;
    }
    openFreeTable();
}

void Tanamenu_frm::openFreeTable() {
    const QString hall = m_context.pos_ed;
    const QString table = m_context.masano;
    TableOpening opening(*m_db);
    const FreeTableOpening questions =
        decideOpening(readHall(*m_db, hall), opening.fixedWaiterCode(m_context.lblpcadi));
    bool coversAsked = false;
    if (questions.askWaiterCode) {
        if (askCode(sifresor_frm, CodeMode::WaiterCode) == Refused)
            return;
        // The dialog went on to the covers when the hall asks for them.
        coversAsked = sifresor_frm->Tag() == CodeMode::CoverCount;
    } else {
        m_context.CurrentWaiter = opening.waiterWithCode(questions.fixedWaiterCode);
        if (questions.askCovers) {
            if (askCode(sifresor_frm, CodeMode::CoverCount) == Refused)
                return;
            coversAsked = true;
        }
    }
    const CoverCharge charge =
        coverCharge(coversAsked, questions.coverPrice, coversAsked ? sifresor_frm->resultNumber() : 1);
    opening.writeCovers(hall, table, charge.kuv_tut, charge.pax);
    if (m_openOrderEntry)
        m_openOrderEntry();
}

void Tanamenu_frm::oyunSuresi(const TablePanel &panel) {
    const std::optional<TableOpening::TimedItem> item = TableOpening(*m_db).firstTimedItem();
    if (!item)
        return;
    const std::optional<QString> start = timedLineStart(panel.lines, item->oyun);
    if (!start)
        return;
    // The line's order time stands in saat until the header's opening time replaces it.
    m_context.panel.saat = *start;
    applyTimedItem(m_context, *item, *start, Clock::timeText());
}

void Tanamenu_frm::gridDblClickCell(int, int) {
    if (!m_db)
        return;
    if (TableOpening::isBlocked(m_context.masahar)) {
        tell(main_prompts::BlockedTable);
        return;
    }
    if (m_context.masano.isEmpty())
        return;
    if (readHall(*m_db, m_context.pos_ed).ask_waiter_pwd && askCode(sifresor_frm, CodeMode::WaiterLogin) == Refused)
        return;
    // Order entry switches the refresh back on when it is left; without it the map keeps refreshing.
    if (!m_openOrderEntry)
        return;
    tmr->stop();
    m_openOrderEntry();
}

void Tanamenu_frm::btn14Click() {
    if (!m_db)
        return;
    TableOpening opening(*m_db);
    // One read of the hall decides the opening and gives the cover price, as on a free table of the map.
    const HallSettings hallSettings = readHall(*m_db, m_context.pos_ed);
    if (!hallSettings.masaac) {
        tell(main_prompts::TableOpeningOff);
        return;
    }
    if (!yenimasa_frm)
        yenimasa_frm = new Tyenimasa_frm(*m_db, m_context, this);
    yenimasa_frm->exec();
    if (yenimasa_frm->Tag() != Tyenimasa_frm::Created)
        return;
    m_context.masano = yenimasa_frm->tableNumber();
    const QString hall = m_context.pos_ed;
    const QString table = m_context.masano;
    if (askCode(sifresor_frm, CodeMode::WaiterCode) == Refused)
        return;
    // The new table gets its cover charge and covers as a free table opened from the map does.
    const bool coversAsked = sifresor_frm->Tag() == CodeMode::CoverCount;
    const CoverCharge charge =
        coverCharge(coversAsked, hallSettings.kuverfiyat, coversAsked ? sifresor_frm->resultNumber() : 1);
    opening.writeCovers(hall, table, charge.kuv_tut, charge.pax);
    if (m_openOrderEntry)
        m_openOrderEntry();
}

void Tanamenu_frm::AdvSmoothToggleButton1Click() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    if (readHall(*m_db, m_context.pos_ed).ask_waiter_pwd && askCode(sifresor_frm, CodeMode::WaiterLogin) == Refused)
        return;
    mssdetya->setPaymentEnabled(false);
    // Order entry switches the refresh back on when it is left; without it the map keeps refreshing.
    if (!m_openOrderEntry)
        return;
    tmr->stop();
    m_openOrderEntry();
}

void Tanamenu_frm::gdeClick() {
    // The dialog writes the table's new waiter itself.
    if (!m_context.masano.isEmpty())
        askCode(sifresor_frm, CodeMode::WaiterChange);
}

void Tanamenu_frm::masabotClick() {
    if (!m_db)
        return;
    TaskDialog *dialog = notbrk ? notbrk : TaskDialog1;
    // The note, at most the width of HESADI, on the screen keyboard; "İptal" leaves the table's note as
    // it is.
    dialog->reset();
    dialog->setTitle(main_prompts::TableNote.title);
    dialog->setIcon(main_prompts::TableNote.icon);
    dialog->setInstruction(main_prompts::TableNote.instruction);
    dialog->setContent(main_prompts::TableNote.content);
    dialog->setExpandedText(main_prompts::TableNote.expanded);
    dialog->setExpandControlTexts(ExpandCollapsedText, ExpandExpandedText);
    dialog->addButton(AnswerOk, QStringLiteral("OK"));
    dialog->addButton(AnswerCancel, main_prompts::TableNoteCancel);
    dialog->setDefaultAnswer(AnswerOk);
    dialog->setInputEnabled(true);
    dialog->setInputMaxLength(80);
    dialog->setInputKeyboard(true);
    if (dialog->exec() != AnswerOk)
        return;
    TableOpening(*m_db).writeNote(m_context.pos_ed, m_context.masano, dialog->inputText());
}

} // namespace molvet
