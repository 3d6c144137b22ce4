#pragma once

// Returns: a line already sent to the kitchen is taken back in part or whole. The return lowers the
// line and the table's totals, queues a cancellation ticket for the next kitchen send, files the
// quantity for the official bill, writes the audit row, gives the daily stock back and, when asked,
// books the goods as waste; all of it in one transaction. When nothing is left to pay the table can
// be cancelled. No widgets: the main window asks and tells.

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"
#include "platform/task_text.h"

#include <QDate>
#include <QString>

#include <optional>

namespace molvet {

class Db;

namespace return_prompts {
// The selected line still waits in the print queue: it is deleted in order entry, not returned.
inline const TaskText Unsent{QStringLiteral("Silinmesi Gereken Ürün iade Olamaz"),
                             QStringLiteral("Gönderilmemiş iade olamaz"),
                             QStringLiteral("Seçili Kayıt Gönderilmemiş Silme işlemi Yapınız")};
// More than the line holds.
inline const TaskText TooMuch{QStringLiteral("Girilen Miktar Hatalı"),
                              QStringLiteral("Girilenden Fazla Miktar Silinemez"),
                              QStringLiteral("Miktarı Kontrol Ediniz")};
// The return note (the input dialog iadesor2).
inline const TaskText Note{QString(), QStringLiteral("Iade Açıklamasını Yazınız"),
                           QStringLiteral("Iade Açıklamasını Yazınız"), QStringLiteral("DIKKAT"), TaskIcon::Question};
// The longest note the audit row's detail keeps beside the amount before the return.
inline constexpr int NoteWidth = 200;
// Book the returned goods as waste? The content is the line's name; answered AnswerYes or AnswerNo
// (the default).
TaskText wasteQuestion(const QString &lineName);
// Nothing is left on the table: cancel it? The content is the table; AnswerYes is the default.
TaskText cancelQuestion(const QString &table);
inline constexpr int AnswerYes = 100;
inline constexpr int AnswerNo = 101;
} // namespace return_prompts

// An order line as the return reads it.
struct ReturnLine {
    double QD_ID = 0;
    double sil = 0;
    QString ReceteKodu, ReceteAdi, categori, department;
    double mal = 0, bfiyat = 0, adet = 0, total = 0;
};

class Returns {
public:
    Returns(Db &db, const TableRef &table) : m_db(db), m_table(table) {}

    // The line of this table with that QD_ID, read fresh; none when it is gone.
    std::optional<ReturnLine> line(double qdId);
    // Whether an order row of the line's link still waits in this table's print queue (a queued return
    // does not count: it carries no link).
    bool waitingToSend(double sil);

    // What a return's figures allow, given the header's total and the line as read: the header below
    // the line's amount stops the return without a word; more than the line holds is refused.
    enum class Check { Allowed, HeaderBelowLine, TooMuch };
    static Check check(double headerTotal, const ReturnLine &line, double quantity);

    struct Request {
        double QD_ID = 0;
        double quantity = 0;
        QString note;        // the return note (empty when none was asked)
        bool waste = false;  // book the returned goods as waste
        QString auditWaiter; // who the audit row names: the user of this return's code, else the cashier
        QString cashier;     // the logged-in cashier
        QDate day;           // the context's date
    };
    struct Outcome {
        // Returned, or why nothing was written: the line is gone, or it or the header changed on
        // another terminal since they were read so that the check no longer allows the return.
        enum class Result { Returned, LineGone, HeaderBelowLine, TooMuch } result = Result::LineGone;
        double amount = 0;  // bfiyat x quantity
        TableHeader header; // the header after the return
        // Nothing left to pay and no bill number: the table may be cancelled.
        bool nothingLeft() const;
    };
    // The return of one line, in one transaction; the locks in the order of every operation on a
    // table's lines: the header, the product, the line. Checks the line again under the locks.
    Outcome giveBack(const Request &request);

    // What a cancel of the table changed that the caller keeps: the header as read under its lock, the
    // audit values the row was written with and the day written. cancelled is false (nothing written)
    // when the table meanwhile holds an amount or a bill number again.
    struct Cancel {
        bool cancelled = false;
        TableHeader header;
        AuditLogValues log;
        QDate logDay;
    };
    // Cancels the table the last return emptied: the header reset, its lines, official-bill returns,
    // discount giver, held items and payment lines gone (the queued cancellation tickets stay for the
    // kitchen send), and the audit row "Masa Iptal--Iade" through the audit-log writer, named after
    // operatorName and carrying log's discount and service values. In one transaction.
    Cancel cancelTable(const QString &operatorName, const AuditLogValues &log);

private:
    void bookWaste(const ReturnLine &line, double quantity, const QString &waiter, const QDate &day);
    void lockHeader();

    Db &m_db;
    TableRef m_table;
};

} // namespace molvet
