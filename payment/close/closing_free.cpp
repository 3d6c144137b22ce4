#include "payment/close/closing_run.h"

#include "app/rights.h"

namespace molvet {

using namespace closing;
using namespace closing_detail;
using record::number;
using record::text;

CloseResult Closing::closeFree(FreeCloseKind freeKind, const QDate &postingDay) {
    return closeFree(basisNow(), freeKind, postingDay);
}

CloseResult Closing::closeFree(const ClosingBasis &basis, FreeCloseKind freeKind, const QDate &postingDay) {
    m_ctx.kasa = RegisterValues{};
    const QString K = freeKind == FreeCloseKind::Complimentary ? ComplimentaryKind : UnpaidKind;
    const TableRef table = m_ctx.currentTable();
    const ClosingBasis now = ClosingBasis::read(m_db, table, m_ctx.masahar);
    const TableHeader &header = m_ctx.masahar;
    CloseResult result;
    result.stop = compare(basis, now, result);
    if (result.stop != CloseStop::None) {
        tellStop(result);
        return result;
    }

    // 1. The hall's approval switches.
    const HallSettings hall = readHall(m_db, table.hall);
    if (hall.odenmezcari && header.HESADI.isEmpty()) {
        m_prompts.tell(ChooseCustomer);
        return {CloseStop::NoCustomer};
    }
    if (hall.odenmez_ikram && !m_prompts.askRight(CodeMode::TransferRight)) {
        m_prompts.tell(FreeCloseCancelled);
        return {CloseStop::Approval};
    }
    // 2. The customer's allowance.
    Customer customer = customerOf(m_db, m_ctx.panel.cari_ed);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    const CustomerCard &card = customer.card;
    if (!customer.walkIn && overAllowance(card, basis.subtotal)) {
        m_prompts.tell(AllowanceExceeded);
        return {CloseStop::Allowance};
    }
    // 3. The register, handed the amount the close posts, with the table checked under its lock first.
    const bool receiptSent = registerConfigured();
    if (receiptSent) {
        result.stop = handToRegister(basis, result, [&] {
            m_ctx.kasa.result = fiscal::NotPrinted;
            m_ctx.kasa.paymentCode =
                freeKind == FreeCloseKind::Complimentary ? ComplimentaryRegisterCode : UnpaidRegisterCode;
            m_ctx.kasa.amount = basis.subtotal;
            m_ctx.kasa.bankIndex.clear();
        });
        if (result.stop != CloseStop::None)
            return result;
    }
    ClosingMark mark(m_db, table, m_ctx.lblpcadi, receiptSent);
    // 6. The reason, asked before anything is posted so that no dialog waits inside the transaction.
    const QString reason = m_prompts.askReason();

    Run run{m_db, m_ctx, table, {}, hall, {}, customer, {}, postingDay, billText(m_ctx.adi_ed)};
    m_db.transaction([&] {
        run.lock();
        result.stop = checkLocked(run, basis, receiptSent, result);
        if (result.stop != CloseStop::None)
            return;
        if (!customer.walkIn && overAllowance(run.customer.card, run.header.subtotal)) {
            result.stop = CloseStop::Allowance;
            return;
        }
        const TableHeader &h = run.header;
        // 5. The allowance used, raised relatively.
        if (!customer.walkIn && cents(card.garson_maxodenmez) != 0)
            m_db.exec(
                QStringLiteral("UPDATE Q_Customer SET garson_maxodenmez1 = garson_maxodenmez1 + ? WHERE HESNO = ?"),
                {h.subtotal, card.HESNO});
        // 7. Account movements without amounts.
        const QString detail = K + QStringLiteral("  ") + reason;
        RowBatch accounts = run.accountRows();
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
                  {K, postingDay, run.now(), m_ctx.cash_ed, h.waiter, h.HESADI, h.indtotal, h.servtotal, table.hall,
                   table.table, m_ctx.adi_ed});
        // 9. Audit row.
        run.auditRow(K + table.hall, QStringLiteral("Toplam:") + FloatToStr(h.subtotal));
        // 10. and 11. Stock movements of kind K with the reason.
        run.stock({K, reason, true, false, false});
        // 4. The closing receipt and footer.
        if (hall.exists && hall.hesapkapanis) {
            m_ctx.edtodemetipi1 = K;
            m_prints.closingReceipt();
            m_prints.closingFooter();
        }
        // 12.
        run.cleanUp({false, true});
    });
    if (result.stop == CloseStop::Allowance)
        m_prompts.tell(AllowanceExceeded);
    tellStop(result);
    if (result.closed()) {
        mark.posted();
        m_ctx.masano.clear();
    }
    return result;
}

CloseResult Closing::closeWithPostings(const ClosingBasis &basis, const QDate &postingDay,
                                       const std::function<void(const TableHeader &)> &postings) {
    const TableRef table = m_ctx.currentTable();
    CloseResult result;
    Run run{m_db, m_ctx, table, {}, readHall(m_db, table.hall), {}, Customer{}, {}, postingDay, billText(m_ctx.adi_ed)};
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
    if (result.closed())
        m_ctx.masano.clear();
    return result;
}

CloseStop Closing::openingCheck(bool paymentWindow) {
    const TableRef table = m_ctx.currentTable();
    m_ctx.masahar = readHeader(m_db, table);
    if (m_ctx.masahar.subtotal < 0)
        return CloseStop::NegativeTotal;
    if (paymentWindow) {
        if (readHall(m_db, table.hall).aqua || m_ctx.masano.isEmpty())
            return CloseStop::NotPayable;
    }
    const QVariant negative = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND total < 0"),
        {table.hall, table.table});
    if (negative.toInt() > 0) {
        m_prompts.tell(PriceMissing);
        return CloseStop::PriceMissing;
    }
    if (readTerminal(m_db, m_ctx.lblpcadi).sifreliodeme && !m_prompts.askRight(CodeMode::PaymentRight))
        return CloseStop::PaymentRefused;
    return CloseStop::None;
}

CloseResult Closing::closeOneTouch(const QString &paymentType) {
    m_ctx.tarih = Clock::today();
    const TableRef table = m_ctx.currentTable();
    const ClosingBasis basis = basisNow();
    m_ctx.masahar = readHeader(m_db, table);
    if (m_ctx.masahar.subtotal < 0)
        return {CloseStop::NegativeTotal};
    const QVariant negative = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND total < 0"),
        {table.hall, table.table});
    if (negative.toInt() > 0) {
        m_prompts.tell(PriceMissing);
        return {CloseStop::PriceMissing};
    }
    if (readHall(m_db, table.hall).aqua || m_ctx.masano.isEmpty())
        return {CloseStop::NotPayable};
    if (readTerminal(m_db, m_ctx.lblpcadi).sifreliodeme && !m_prompts.askRight(CodeMode::PaymentRight))
        return {CloseStop::PaymentRefused};
    // The bill as the button was pressed on it.
    const CloseResult result = closeSingle(basis, paymentType, false);
    if (result.closed()) {
        m_ctx.panel.kuv_ed = m_ctx.panel.indoran_ed = m_ctx.panel.ind_ed = 0;
        m_ctx.panel.servis_ed = m_ctx.panel.toplam_ed = m_ctx.panel.servis_yuz = 0;
        m_ctx.panel.cari_ed.clear();
        m_ctx.panel.saat.clear();
        m_ctx.garson.clear();
    }
    return result;
}

CloseResult Closing::closeQuick(const QString &paymentType) {
    return closeSingle(basisNow(), paymentType, true);
}

CloseResult Closing::closeQuick(const ClosingBasis &basis, const QString &paymentType) {
    return closeSingle(basis, paymentType, true);
}

CloseResult Closing::closeSingle(const ClosingBasis &basis, const QString &P, bool quick) {
    m_ctx.kasa = RegisterValues{};
    const TableRef table = m_ctx.currentTable();
    const ClosingBasis now = ClosingBasis::read(m_db, table, m_ctx.masahar);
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
            m_ctx.kasa.result = fiscal::NotPrinted;
            m_ctx.kasa.amount = basis.subtotal;
            if (quick) {
                const QSqlRecord type = record::firstRow(m_db.rows(
                    QStringLiteral("SELECT ask_pwd, kasasira FROM Q_odemetipi WHERE odemetipi = ? AND POS = 1"), {P}));
                m_ctx.kasa.paymentCode = text(type, "ask_pwd");
                m_ctx.kasa.bankIndex = QString::number(record::number(type, "kasasira"));
            } else {
                m_ctx.kasa.paymentCode = CashRegisterCode;
            }
        });
        if (result.stop != CloseStop::None)
            return result;
    }
    ClosingMark mark(m_db, table, m_ctx.lblpcadi, receiptSent);
    Customer customer = customerOf(m_db, m_ctx.panel.cari_ed);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    m_ctx.tarih = Clock::today();
    const HallSettings hall = readHall(m_db, table.hall);
    Run run{m_db, m_ctx, table, {}, hall, {}, customer, {}, m_ctx.tarih, billText(m_ctx.adi_ed)};
    m_db.transaction([&] {
        run.lock();
        result.stop = checkLocked(run, basis, receiptSent, result);
        if (result.stop != CloseStop::None)
            return;
        const TableHeader &h = run.header;
        const double S = h.subtotal;
        run.cashBookRow(P, S, std::nullopt);
        RowBatch accounts = run.accountRows();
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
            m_ctx.edtodemetipi1 = P;
            m_prints.closingReceipt();
            if (quick)
                m_prints.closingFooter();
        }
        run.cleanUp({true, false});
    });
    tellStop(result);
    if (result.closed()) {
        mark.posted();
        m_ctx.masano.clear();
    }
    return result;
}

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
