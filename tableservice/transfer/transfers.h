#pragma once

// Table and item transfers: a whole bill moved onto another table (in the same hall or another, merged
// with the bill already there), or one order line, or part of its quantity, moved to another table.
// Each transfer is one transaction that locks both table headers in one fixed order (by hall, then
// table) before it touches their lines, so terminals transferring onto the same table at once wait for
// each other and lose nothing; the header amounts change relatively, and the totals of both tables are
// recomputed before the transaction ends. No widgets: the main window asks and tells.

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"
#include "platform/task_text.h"
#include "tableservice/common/totals.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace molvet {

class Db;

namespace transfer_prompts {

// The answers of both confirmations.
inline constexpr int AnswerGoOn = 100;
inline constexpr int AnswerCancel = 101;
inline const QString GoOnCaption = QStringLiteral("Devam Et Onaylıyorum");
inline const QString CancelCaption = QStringLiteral("İşlemi İptal Et");

// A table transfer onto the table it starts from.
inline const TaskText SameTable{QStringLiteral("Masa Transferinde Aynı Masa Olamaz"),
                                QStringLiteral("Aynı Masa Seçildi"), QStringLiteral("Hedef Masa Hatalı")};
// An item transfer's refusals.
inline const TaskText NoHall{QStringLiteral("Lütfen Salon Seçimi Yapınız"),
                             QStringLiteral("Ürün Transferi İçin Salon Seçilmeli"),
                             QStringLiteral("İşlem İptal Edilecek")};
inline const TaskText NoTable{QStringLiteral("Lütfen Masa Seçimi Yapınız"),
                              QStringLiteral("Ürün Transferi İçin Masa Seçilmeli"),
                              QStringLiteral("İşlem İptal Edilecek")};
inline const TaskText ZeroQuantity{QStringLiteral("Adet Sıfır Olamaz"),
                                   QStringLiteral("Ürün Transferi İçin Adet Belirtilmedi"),
                                   QStringLiteral("İşlem İptal Edilecek")};
inline const TaskText SameTableItem{QStringLiteral("Transfer Edilecek Masa Aynı Olamaz"),
                                    QStringLiteral("Ürün Transferi İçin Farklı Masa Belirtilmeli"),
                                    QStringLiteral("İşlem İptal Edilecek")};

// The confirmation of a table transfer from source onto target.
TaskText tableConfirmation(const QString &sourceTable, const QString &targetTable);
// The confirmation of an item transfer of the product name from source onto target.
TaskText itemConfirmation(const QString &sourceTable, const QString &targetTable, const QString &name);

} // namespace transfer_prompts

// The order line an item transfer starts from, as stored.
struct TransferLine {
    qint64 QD_ID = 0;
    double sil = 0; // the line link, shared with its print-queue row
    QString ReceteKodu;
    QString ReceteAdi;
    double adet = 0;
    double total = 0;
    double bfiyat = 0;
    double mal = 0; // the cost of the whole quantity
};

// What a transfer did.
struct TransferResult {
    enum class Outcome {
        Done,
        LineGone,     // the line is no longer on the source table: nothing changed
        TooMany,      // the line now holds less than the quantity asked for: nothing changed
        OverSubtotal, // the line's total exceeds the source table's amount due: nothing changed
        SourceEmpty,  // the source table has no lines (any more): nothing changed
        SameTable,    // source and target are one table: nothing changed
    };
    Outcome outcome = Outcome::Done;
    // The target's totals as recomputed (also the current table's after a transfer).
    TotalsResult target;
    // The audit hand-off values after the transfer's audit row, when one was written.
    std::optional<AuditLogValues> log;
    // The day the transfer took as today (its audit row's, a free target opened).
    std::optional<QDate> today;

    bool done() const { return outcome == Outcome::Done; }
};

// What the audit rows of a transfer name besides its tables: the current table's bill number and the
// operator, and the hand-off values as they stand (they keep their value between operations).
struct TransferRequest {
    double bill = 0;
    QString operatorName;
    AuditLogValues log;
};

class Transfers {
public:
    explicit Transfers(Db &db, TransferRequest request = {}) : m_db(db), m_request(std::move(request)) {}

    // The line of the source table with this QD_ID.
    std::optional<TransferLine> sourceLine(const TableRef &source, qint64 qdId);

    // Whether an item transfer of the line stops at the amount check: its total above the source
    // table's amount due as the header holds it now.
    bool lineExceedsSubtotal(const TableRef &source, const TransferLine &line);

    // Moves the whole bill of source onto target: the bill journal's rows of its number marked as
    // transferred, the header's amounts added to the target's and its bill data taken over, its lines,
    // print-queue rows, held course items, official-bill return rows and discount giver filed under the
    // target, the source header reset to a free table, and the "H.Trans" audit row. Then the target's
    // totals are recomputed.
    TransferResult moveTable(const TableRef &source, const TableRef &target);

    // Moves quantity of the source line onto target (nullopt: the whole line). The moved part takes its
    // share of the line's amount and cost; the line's print-queue row goes with it (or is split with it).
    // newWaiter opens a free target for that user at the current time. Writes the "U.Trans" audit row,
    // then recomputes the source's totals (as a transfer source) and the target's.
    TransferResult moveItem(const TableRef &source, qint64 qdId, const TableRef &target, std::optional<double> quantity,
                            const std::optional<QString> &newWaiter);

private:
    void lockHeaders(const TableRef &a, const TableRef &b);
    // The audit row of a transfer, logged on the target with its header as it was before; its hand-off
    // values and day kept in result.
    void log(const TableRef &target, const TableHeader &targetBefore, TransferResult &result);

    Db &m_db;
    TransferRequest m_request;
};

} // namespace molvet
