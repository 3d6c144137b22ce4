/*
 * Closes a restaurant table in three ways: free of charge, with rows posted by a caller's
 * callback, or in full with one payment type. Public entries reset m_changes and pass their
 * outcome through finish, while the inner functions do the work. The free and single-payment
 * closes compare the basis with the table, hand the amount to a configured register, and then open
 * a transaction that locks, checks again and posts. The callback close goes straight to that
 * transaction. Dialogs and the register come before the transaction, because the table may change
 * while they wait; the second check catches that.
 */
#include "payment/close/closing_run.h"

#include "app/rights.h"

namespace molvet {

using namespace closing;
using namespace closing_detail;
using record::number;
using record::text;

// Takes the basis at the moment of the call, so only changes made from here on can stop the close.
// The overload below takes a basis the caller read earlier, which also covers the time the user
// spent looking at the bill.
CloseResult Closing::closeFree(FreeCloseKind freeKind, const QDate &postingDay) {
    m_changes = {};
    return closeFree(basisNow(), freeKind, postingDay);
}

CloseResult Closing::closeFree(const ClosingBasis &basis, FreeCloseKind freeKind, const QDate &postingDay) {
    m_changes = {};
    return finish(closeNoPayment(basis, freeKind, postingDay));
}

CloseResult Closing::closeNoPayment(const ClosingBasis &basis, FreeCloseKind freeKind, const QDate &postingDay) {
    RegisterValues &kasa = freshRegisterValues();
    // K is written unchanged into the account rows, the journal, the audit text, the stock
    // movements and the receipt, so a change to either constant reaches all of them.
    const QString K = freeKind == FreeCloseKind::Complimentary ? ComplimentaryKind : UnpaidKind;
    const TableRef table = m_request.table;
    TableHeader header;
    const ClosingBasis now = ClosingBasis::read(m_db, table, header);
    keepHeader(header);
    CloseResult result;
    // An early comparison, made before this function opens its transaction. It ends a close on a
    // stale basis before anyone is asked for a right or a reason; checkLocked repeats it where it
    // is binding.
    result.stop = compare(basis, now, result);
    if (result.stop != CloseStop::None) {
        tellStop(result);
        return result;
    }

    // 1. The hall's approval switches.
    const HallSettings hall = readHall(m_db, table.hall);
    // The customer required here is the one on the table's header, not the one in m_request, which
    // serves the allowance and the accounts further down.
    if (hall.odenmezcari && header.HESADI.isEmpty()) {
        m_prompts.tell(ChooseCustomer);
        return {CloseStop::NoCustomer};
    }
    // With the switch off, the && skips askRight and no dialog appears. A granted right may also
    // change the operator name in m_request, so it is asked before the Run is built from that
    // request.
    if (hall.odenmez_ikram && !askRight(CodeMode::TransferRight)) {
        m_prompts.tell(FreeCloseCancelled);
        return {CloseStop::Approval};
    }
    // 2. The customer's allowance.
    Customer customer = customerOf(m_db, m_request.customer);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    const CustomerCard &card = customer.card;
    // Walk-in customers have no allowance to exceed. This first test uses the basis amount and
    // comes before the register, so that a refused close sends it nothing.
    if (!customer.walkIn && overAllowance(card, basis.subtotal)) {
        m_prompts.tell(AllowanceExceeded);
        return {CloseStop::Allowance};
    }
    // 3. The register, handed the amount the close posts, with the table checked under its lock first.
    const bool receiptSent = registerConfigured();
    if (receiptSent) {
        result.stop = handToRegister(basis, result, [&] {
            kasa.result = fiscal::NotPrinted;
            kasa.paymentCode =
                freeKind == FreeCloseKind::Complimentary ? ComplimentaryRegisterCode : UnpaidRegisterCode;
            kasa.amount = basis.subtotal;
            kasa.bankIndex.clear();
        });
        if (result.stop != CloseStop::None)
            return result;
    }
    ClosingMark mark(m_db, table, m_request.terminal, receiptSent);
    // 6. The reason, asked before anything is posted so that no dialog waits inside the transaction.
    const QString reason = m_prompts.askReason();

    // The empty braces are slots with no value yet, the header among them. Read run.header only
    // after lock() and checkLocked have succeeded.
    Run run{m_db, m_request, m_changes, table, {}, hall, {}, customer, {}, postingDay, billText(m_request.bill)};
    m_db.transaction([&] {
        run.lock();
        result.stop = checkLocked(run, basis, receiptSent, result);
        if (result.stop != CloseStop::None)
            return;
        // The allowance is tested again with the run's own card and header, since time has passed
        // in the register and the reason dialog. Both stops come before the first posting below,
        // so a plain return is enough.
        if (!customer.walkIn && overAllowance(run.customer.card, run.header.subtotal)) {
            result.stop = CloseStop::Allowance;
            return;
        }
        // The amounts below come from the header held by the run. The allowance update adds inside
        // SQL instead of writing back a sum worked out earlier: with 40 used, closes of 10 and 15
        // from two terminals end at 65, and neither overwrites the other.
        const TableHeader &h = run.header;
        // 5. The allowance used, raised relatively.
        if (!customer.walkIn && cents(card.garson_maxodenmez) != 0)
            m_db.exec(
                QStringLiteral("UPDATE Q_Customer SET garson_maxodenmez1 = garson_maxodenmez1 + ? WHERE HESNO = ?"),
                {h.subtotal, card.HESNO});
        // 7. Account movements without amounts.
        const QString detail = K + QStringLiteral("  ") + reason;
        RowBatch accounts = run.accountRows();
        // A walk-in has no account of its own, so the hall's single row carries the reason. With a
        // customer the reason goes on the customer's row, and the hall's row holds only K.
        if (customer.walkIn) {
            accounts.add(run.accountValues(hallAccount(table.hall), detail, K, 0, 0));
        } else {
            accounts.add(run.accountValues(run.customerAccount(), detail, K, 0, 0));
            accounts.add(run.accountValues(hallAccount(table.hall), K, K, 0, 0));
        }
        accounts.write(m_db);
        // 8. The placeholder row becomes the journal row.
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET detay = '0', islem = ?, tarih = ?, saat = ?, kasiyer = ?, "
                                 "garson = ?, cari = ?, tutar = 0, ind = ?, servis = ?, hall_name = ?, masa = ? "
                                 "WHERE adisyon = ?"),
                  {K, postingDay, run.now(), m_request.cashier, h.waiter, h.HESADI, h.indtotal, h.servtotal, table.hall,
                   table.table, m_request.bill});
        // 9. Audit row.
        run.auditRow(K + table.hall, QStringLiteral("Toplam:") + FloatToStr(h.subtotal));
        // 10. and 11. Stock movements of kind K with the reason.
        run.stock({K, reason, true, false, false});
        // 4. The closing receipt and footer.
        if (hall.exists && hall.hesapkapanis) {
            setPaymentText(K);
            m_prints.closingReceipt(K);
            m_prints.closingFooter(K);
        }
        // 12.
        run.cleanUp({false, true});
    });
    // Told after the transaction call has returned, so that the message does not keep the table
    // locked while it waits for the user.
    if (result.stop == CloseStop::Allowance)
        m_prompts.tell(AllowanceExceeded);
    tellStop(result);
    // The mark is told of the posting only for a closed result; a stop inside the transaction
    // leaves it without that call.
    if (result.closed())
        mark.posted();
    return result;
}

CloseResult Closing::closeWithPostings(const ClosingBasis &basis, const QDate &postingDay,
                                       const std::function<void(const TableHeader &)> &postings) {
    m_changes = {};
    return finish(closePostings(basis, postingDay, postings));
}

// The callback writes the payment rows itself. It runs after the locked check and before stock and
// clean-up, and receives the locked header, so it should take its amounts from there. It returns
// nothing, so it cannot set a stop through result.
CloseResult Closing::closePostings(const ClosingBasis &basis, const QDate &postingDay,
                                   const std::function<void(const TableHeader &)> &postings) {
    const TableRef table = m_request.table;
    CloseResult result;
    Run run{m_db,
            m_request,
            m_changes,
            table,
            {},
            readHall(m_db, table.hall),
            {},
            Customer{},
            {},
            postingDay,
            billText(m_request.bill)};
    m_db.transaction([&] {
        run.lock();
        result.stop = checkLocked(run, basis, false, result);
        if (result.stop != CloseStop::None)
            return;
        postings(run.header);
        run.stock({SaleKind, {}, true, false, false});
        run.cleanUp({false, true});
    });
    tellStop(result);
    return result;
}

// A refusal leaves the operator name as it was. After a grant the new name stays in m_request for
// whatever the close does next.
bool Closing::askRight(int mode) {
    if (!m_prompts.askRight(mode))
        return false;
    m_request.operatorName = m_prompts.operatorAfterRight(m_request.operatorName);
    return true;
}

// The header is handed back even when the check then stops. The payment right is asked last, so
// nobody enters a code for a table that would be refused anyway.
CloseStop Closing::openingCheck(bool paymentWindow, TableHeader *header) {
    m_changes = {};
    const TableRef &table = m_request.table;
    const TableHeader h = readHeader(m_db, table);
    if (header)
        *header = h;
    if (h.subtotal < 0)
        return CloseStop::NegativeTotal;
    if (paymentWindow) {
        if (readHall(m_db, table.hall).aqua || table.table.isEmpty())
            return CloseStop::NotPayable;
    }
    // The subtotal test alone is not enough: lines of 50 and -1 can still give a positive subtotal
    // of 49, but the count here is 1 and the payment stops.
    const QVariant negative = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND total < 0"),
        {table.hall, table.table});
    if (negative.toInt() > 0) {
        m_prompts.tell(PriceMissing);
        return CloseStop::PriceMissing;
    }
    if (readTerminal(m_db, m_request.terminal).sifreliodeme && !askRight(CodeMode::PaymentRight))
        return CloseStop::PaymentRefused;
    return CloseStop::None;
}

CloseResult Closing::closeOneTouch(const QString &paymentType) {
    m_changes = {};
    // The checks sit in a lambda so that each early return still passes through finish exactly
    // once.
    const auto close = [&]() -> CloseResult {
        m_changes.today = Clock::today();
        const TableRef &table = m_request.table;
        // Read before the password dialog. closeSingle compares it with a new reading, so an order
        // added while the dialog was open stops the close.
        const ClosingBasis basis = basisNow();
        // Must come before the next test, which reads the header through m_changes.
        keepHeader(readHeader(m_db, table));
        if (m_changes.header->subtotal < 0)
            return {CloseStop::NegativeTotal};
        const QVariant negative = m_db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND total < 0"),
            {table.hall, table.table});
        if (negative.toInt() > 0) {
            m_prompts.tell(PriceMissing);
            return {CloseStop::PriceMissing};
        }
        if (readHall(m_db, table.hall).aqua || table.table.isEmpty())
            return {CloseStop::NotPayable};
        if (readTerminal(m_db, m_request.terminal).sifreliodeme && !askRight(CodeMode::PaymentRight))
            return {CloseStop::PaymentRefused};
        // The bill as the button was pressed on it.
        const CloseResult result = closeSingle(basis, paymentType, false);
        m_changes.panelCleared = result.closed();
        return result;
    };
    return finish(close());
}

CloseResult Closing::closeQuick(const QString &paymentType) {
    m_changes = {};
    return finish(closeSingle(basisNow(), paymentType, true));
}

CloseResult Closing::closeQuick(const ClosingBasis &basis, const QString &paymentType) {
    m_changes = {};
    return finish(closeSingle(basis, paymentType, true));
}

// Shared by the one-touch and quick closes. quick selects the register's payment code and bank
// index from the type's row, changes two stock flags and adds the closing footer.
CloseResult Closing::closeSingle(const ClosingBasis &basis, const QString &P, bool quick) {
    RegisterValues &kasa = freshRegisterValues();
    const TableRef table = m_request.table;
    TableHeader header;
    const ClosingBasis now = ClosingBasis::read(m_db, table, header);
    keepHeader(header);
    CloseResult result;
    result.stop = compare(basis, now, result);
    if (result.stop != CloseStop::None) {
        tellStop(result);
        return result;
    }
    // The register is handed the amount the close posts, with the table checked under its lock first.
    const bool receiptSent = registerConfigured();
    if (receiptSent) {
        result.stop = handToRegister(basis, result, [&] {
            kasa.result = fiscal::NotPrinted;
            kasa.amount = basis.subtotal;
            if (quick) {
                // POS = 1 is the same condition by which quickCloseTypes lists the types on offer.
                const QSqlRecord type = record::firstRow(m_db.rows(
                    QStringLiteral("SELECT ask_pwd, kasasira FROM Q_odemetipi WHERE odemetipi = ? AND POS = 1"), {P}));
                kasa.paymentCode = text(type, "ask_pwd");
                kasa.bankIndex = QString::number(record::number(type, "kasasira"));
            } else {
                kasa.paymentCode = CashRegisterCode;
            }
        });
        if (result.stop != CloseStop::None)
            return result;
    }
    ClosingMark mark(m_db, table, m_request.terminal, receiptSent);
    Customer customer = customerOf(m_db, m_request.customer);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    // The day is read once and used for both m_changes and the postings, so a close running past
    // midnight keeps a single date.
    const QDate today = Clock::today();
    m_changes.today = today;
    const HallSettings hall = readHall(m_db, table.hall);
    Run run{m_db, m_request, m_changes, table, {}, hall, {}, customer, {}, today, billText(m_request.bill)};
    m_db.transaction([&] {
        run.lock();
        result.stop = checkLocked(run, basis, receiptSent, result);
        if (result.stop != CloseStop::None)
            return;
        const TableHeader &h = run.header;
        const double S = h.subtotal;
        run.cashBookRow(P, S, std::nullopt);
        RowBatch accounts = run.accountRows();
        // For a bill of 120, a walk-in gives one hall row with 120 and 0; a customer gives two
        // rows, customer and hall, each with 120 and 120.
        if (customer.walkIn) {
            accounts.add(run.accountValues(hallAccount(table.hall), PosPaymentDetail, P, S, 0));
        } else {
            accounts.add(run.accountValues(run.customerAccount(), PosPaymentDetail, P, S, S));
            accounts.add(run.accountValues(hallAccount(table.hall), PosPaymentDetail, P, S, S));
        }
        accounts.write(m_db);
        run.auditRow(PaymentLogReason, QStringLiteral("Toplam:") + FloatToStr(S));
        run.stock({SaleKind, {}, false, quick, quick});
        run.journalFromPlaceholder(P, S, run.service());
        if (hall.exists && hall.hesapkapanis) {
            setPaymentText(P);
            m_prints.closingReceipt(P);
            if (quick)
                m_prints.closingFooter(P);
        }
        run.cleanUp({true, false});
    });
    tellStop(result);
    if (result.closed())
        mark.posted();
    return result;
}

// Leaves out the three types bound as parameters even when they have POS = 1. SIRA sets the order
// and auto_no settles ties, so the list keeps a stable order.
QStringList Closing::quickCloseTypes(Db &db) {
    QStringList types;
    const auto rows = db.rows(QStringLiteral("SELECT odemetipi FROM Q_odemetipi WHERE POS = 1 AND odemetipi NOT IN "
                                             "(?, ?, ?) ORDER BY SIRA, auto_no"),
                              {CreditType, HotelCreditType, TransferType});
    for (const QSqlRecord &r : rows)
        types << text(r, "odemetipi");
    return types;
}

} // namespace molvet
