#include "closing.h"

#include "app/rights.h"
#include "payment/close/closing_run.h"
#include "payment/close/outside_link.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

static_assert(molvet::ClosingMarkLifetimeMs > molvet::fiscal::AgentWaitMs + 30000,
              "a close's mark outlives the register's wait and the questions after it");

namespace molvet {

namespace closing {

namespace {
TaskText notice(const char *instruction, TaskIcon icon = TaskIcon::Information) {
    TaskText t;
    t.instruction = QString::fromUtf8(instruction);
    t.icon = icon;
    return t;
}
TaskText boxed(const char *instruction, TaskIcon icon) {
    TaskText t = notice(instruction, icon);
    t.title = QStringLiteral("D i K K A T");
    return t;
}
} // namespace

const TaskText SumMismatch = notice("Toplamları Kontrol Ediniz");
const TaskText WalkInCredit = notice("Günlük Müşteri Borcu Krediye Kaldırılamaz");
const TaskText CreditQuestion =
    boxed("Kredi Tutarı Cari Hesaba Borç Bakiyesi\r\nOlarak Aktarılacak Onaylıyor musunuz ?", TaskIcon::Question);
const TaskText CreditLimit = boxed("Tanımlı Kredi Bakiyesi Yetersiz.. işlem Başarısız ", TaskIcon::Warning);
const TaskText ChooseCustomer = notice("Cari Seçiniz");
const TaskText FreeCloseCancelled = notice("Ödenmez Kapatma İsteği İptal Edildi");
const TaskText AllowanceExceeded = [] {
    TaskText t = notice("Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız");
    t.title = QStringLiteral("D I K K A T");
    return t;
}();
const TaskText PriceMissing = notice("FIYAT GIRISI YAPINIZ");
const TaskText CustomerCardMissing = notice("Cari Kartı Bulunamadı, Günlük Müşteri Olarak Kapatıldı");
const TaskText HandOffFailed = notice("IBM Aktarım Hatası, Hesap Kapatılmadı", TaskIcon::Error);
const TaskText ClosedElsewhere = notice("Masa Başka Bir Terminalde Kapatıldı");

qint64 outsideTableNumber(Db &outside) {
    // One the outside system has taken over, else one above the highest.
    const QVariant taken = outside.scalar(QString::fromLatin1(
        "SELECT TABLE_NUM FROM CHECK_HEADER WHERE TABLE_NUM <> 0 AND FK_TRANSACTION_HEADER IS NOT NULL "
        "ORDER BY TABLE_NUM"));
    if (taken.isValid())
        return taken.toLongLong();
    const QVariant highest = outside.scalar(QStringLiteral("SELECT MAX(TABLE_NUM) FROM CHECK_HEADER"));
    return highest.isNull() ? qint64(1) : highest.toLongLong() + 1;
}

} // namespace closing

using namespace closing;
using namespace closing_detail;
using record::number;
using record::text;

// A payment close's lines and what its checks found: the customer, the amount on credit.
struct Closing::Payment {
    const QList<PaymentLine> &lines;
    QDate day;
    Customer customer;
    double credit = 0;
};

Closing::Closing(Db &db, CloseRequest request, ClosePrompts &prompts, ClosingPrints &prints, Db *outside)
    : m_db(db), m_request(std::move(request)), m_prompts(prompts), m_prints(prints), m_outside(outside) {}

bool Closing::registerConfigured() {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Yazarkasa")).toInt() > 0;
}

CloseResult Closing::finish(CloseResult result) {
    result.tableFree = result.closed();
    result.changes = std::exchange(m_changes, CloseChanges{});
    return result;
}

ClosingBasis Closing::basisNow() {
    return ClosingBasis::read(m_db, m_request.table);
}

CloseStop Closing::compare(const ClosingBasis &basis, const ClosingBasis &now, CloseResult &result) {
    if (!now.exists || std::llround(now.Adsno) != std::llround(m_request.bill)) {
        result.closedElsewhere = true;
        return CloseStop::NotPayable;
    }
    return basis.sameAs(now) ? CloseStop::None : CloseStop::SumMismatch;
}

CloseStop Closing::checkBeforeRegister(const ClosingBasis &basis, CloseResult &result, TableHeader &header,
                                       const std::function<void()> &writeRows) {
    const TableRef &table = m_request.table;
    const TableHeader locked = readHeader(m_db, table, RowLock::ForUpdate, m_request.terminal);
    const CloseStop stop = compare(basis, ClosingBasis::read(m_db, table), result);
    if (stop != CloseStop::None)
        return stop;
    header = locked;
    keepHeader(locked);
    if (writeRows)
        writeRows();
    // From here until the posting, the lines the receipt lists stay on the table as they are.
    markClosing(m_db, table, m_request.terminal);
    return CloseStop::None;
}

CloseStop Closing::checkLocked(Run &run, const ClosingBasis &basis, bool receiptSent, CloseResult &result) {
    const CloseStop stop = compare(basis, run.locked(), result);
    if (stop != CloseStop::None)
        return stop;
    return receiptSent && !run.receiptMatches() ? CloseStop::SumMismatch : CloseStop::None;
}

CloseStop Closing::handToRegister(const ClosingBasis &basis, CloseResult &result,
                                  const std::function<void()> &writeRows) {
    m_changes.amountDue = basis.subtotal;
    RegisterValues &kasa = *m_changes.registerValues;
    // The bridge reads the header once the check under its lock has read it.
    TableHeader header = m_changes.header.value_or(TableHeader{});
    const ReceiptRequest receipt{m_request.table,    m_request.bill, basis.subtotal,
                                 m_request.customer, m_request.card, &header};
    CloseStop stop = CloseStop::None;
    sendReceiptToRegister(m_db, receipt, kasa, m_prompts.fiscal(), [&] {
        stop = checkBeforeRegister(basis, result, header, writeRows);
        return stop == CloseStop::None;
    });
    if (stop != CloseStop::None) {
        result.stop = stop;
        tellStop(result);
        return stop;
    }
    const TableRef &table = m_request.table;
    if (kasa.result == fiscal::NotPrinted) {
        clearClosingMark(m_db, table, m_request.terminal);
        return CloseStop::Register;
    }
    // The posting (and the questions before it) get the mark's whole lifetime from the receipt on.
    markClosing(m_db, table, m_request.terminal);
    return CloseStop::None;
}

void Closing::tellStop(const CloseResult &result) {
    if (result.stop == CloseStop::SumMismatch)
        m_prompts.tell(SumMismatch);
    else if (result.closedElsewhere)
        m_prompts.tell(ClosedElsewhere);
}

CloseResult Closing::closeTable(const QList<PaymentLine> &lines, const QDate &postingDay) {
    m_changes = {};
    // The table read once: it is the basis and what the first check compares it with.
    TableHeader header;
    const ClosingBasis basis = ClosingBasis::read(m_db, m_request.table, header);
    m_readAtStart.emplace(basis, header);
    return finish(closePayment(basis, lines, postingDay));
}

CloseResult Closing::closeTable(const ClosingBasis &basis, const QList<PaymentLine> &lines, const QDate &postingDay) {
    m_changes = {};
    m_readAtStart.reset();
    return finish(closePayment(basis, lines, postingDay));
}

CloseStop Closing::checkPayment(Payment &payment, const ClosingBasis &basis, CloseResult &result) {
    TableHeader header;
    const ClosingBasis now = m_readAtStart ? m_readAtStart->first : ClosingBasis::read(m_db, m_request.table, header);
    if (m_readAtStart)
        header = m_readAtStart->second;
    m_readAtStart.reset();
    keepHeader(header);

    // 1. The payment lines add up to the amount due they were entered against, to the cent; the table
    // still holds that amount and those lines.
    double sum = 0;
    for (const PaymentLine &l : payment.lines)
        sum += l.tutar;
    if (cents(sum) != cents(basis.subtotal)) {
        m_prompts.tell(SumMismatch);
        return result.stop = CloseStop::SumMismatch;
    }
    result.stop = compare(basis, now, result);
    if (result.stop != CloseStop::None) {
        tellStop(result);
        return result.stop;
    }

    payment.customer = customerOf(m_db, m_request.customer);
    if (payment.customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    for (const PaymentLine &l : payment.lines)
        if (l.odeme == CreditType && l.tutar > 0)
            payment.credit += l.tutar;
    // 2. A walk-in cannot pay on credit. 3. A named customer confirms the credit, within the limit.
    if (payment.credit > 0) {
        if (payment.customer.walkIn) {
            m_prompts.tell(WalkInCredit);
            return result.stop = CloseStop::WalkInCredit;
        }
        if (!m_prompts.confirm(CreditQuestion))
            return result.stop = CloseStop::CreditDeclined;
        if (overCreditLimit(payment.customer.card, payment.credit)) {
            m_prompts.tell(CreditLimit);
            return result.stop = CloseStop::CreditLimit;
        }
    }
    return CloseStop::None;
}

CloseStop Closing::handPaymentToRegister(const Payment &payment, const ClosingBasis &basis, CloseResult &result) {
    // 4. A single payment goes through the hand-off values, several through Q_yazarkasa_C; those rows are
    // committed before the bridge's wait, under the header's lock with the table checked against the basis
    // once more.
    RegisterValues &kasa = *m_changes.registerValues;
    int withAmount = 0;
    for (const PaymentLine &l : payment.lines)
        withAmount += hasAmount(l.tutar) ? 1 : 0;
    return result.stop = handToRegister(basis, result, [&] {
               m_db.exec(QStringLiteral("DELETE FROM Q_yazarkasa_C WHERE adsno = ?"), {m_request.bill});
               for (const PaymentLine &l : payment.lines) {
                   if (!(l.tutar > 0 && hasAmount(l.tutar)))
                       continue;
                   const QSqlRecord type = record::firstRow(m_db.rows(
                       QStringLiteral("SELECT ask_pwd, kasasira FROM Q_odemetipi WHERE odemetipi = ?"), {l.odeme}));
                   kasa.result = fiscal::NotPrinted;
                   if (withAmount <= 1) {
                       kasa.paymentCode = text(type, "ask_pwd");
                       kasa.amount = l.tutar;
                       kasa.bankIndex = QString::number(record::number(type, "kasasira"));
                   } else {
                       m_db.exec(QStringLiteral("INSERT INTO Q_yazarkasa_C (TUTAR, adsno, odemetipi, BankaIndex) "
                                                "VALUES (?, ?, ?, ?)"),
                                 {FloatToStr(l.tutar), m_request.bill, text(type, "ask_pwd"),
                                  static_cast<int>(record::number(type, "kasasira"))});
                   }
               }
           });
}

CloseResult Closing::closePayment(const ClosingBasis &basis, const QList<PaymentLine> &lines, const QDate &postingDay) {
    // The register's hand-off values belong to this close alone.
    freshRegisterValues();
    const TableRef table = m_request.table;
    Payment payment{lines, postingDay, {}, 0};
    CloseResult result;
    if (checkPayment(payment, basis, result) != CloseStop::None)
        return result;

    // The register, when one is configured.
    const bool receiptSent = registerConfigured();
    if (receiptSent && handPaymentToRegister(payment, basis, result) != CloseStop::None)
        return result;
    ClosingMark mark(m_db, table, m_request.terminal, receiptSent);

    // The terminal's hand-off switch matters only to a transfer with an amount.
    const bool transferPaid = std::any_of(
        lines.begin(), lines.end(), [](const PaymentLine &l) { return l.odeme == TransferType && hasAmount(l.tutar); });
    const TerminalRow terminal = transferPaid ? readTerminal(m_db, m_request.terminal) : TerminalRow{};
    const bool handOff = transferPaid && terminal.ibmaktar;
    if (handOff && m_outside == nullptr) {
        m_prompts.tell(HandOffFailed);
        return {CloseStop::HandOffFailed};
    }

    Run run{m_db,
            m_request,
            m_changes,
            table,
            {},
            readHall(m_db, table.hall),
            terminal,
            payment.customer,
            {},
            postingDay,
            billText(m_request.bill)};
    // With a check to hand over, the outside transaction runs inside the local one and commits just before
    // it. A failure of the outside database (its statements, its BEGIN or its COMMIT) rolls both back and
    // is told; a failure of the local database reaches the caller as it is.
    try {
        transactionWithOutside(m_db, handOff ? m_outside : nullptr,
                               [&] { postPayment(run, payment, basis, receiptSent, result); });
    } catch (const OutsideHandOffError &) {
        m_prompts.tell(HandOffFailed);
        return {CloseStop::HandOffFailed};
    }
    if (result.stop == CloseStop::CreditLimit)
        m_prompts.tell(CreditLimit);
    tellStop(result);
    if (result.closed())
        mark.posted();
    return result;
}

void Closing::postPayment(Run &run, const Payment &payment, const ClosingBasis &basis, bool receiptSent,
                          CloseResult &result) {
    run.lock();
    result.stop = checkLocked(run, basis, receiptSent, result);
    if (result.stop != CloseStop::None)
        return;
    if (payment.credit > 0 && overCreditLimit(run.customer.card, payment.credit)) {
        result.stop = CloseStop::CreditLimit;
        return;
    }
    QString kind = SaleKind;

    // 5. The closing receipt's payment text; a bill handed to the outside database gets no receipt.
    bool printReceipt = false;
    if (run.hall.exists && run.hall.hesapkapanis) {
        QString paymentText;
        for (const PaymentLine &l : payment.lines)
            if (hasAmount(l.tutar))
                paymentText += l.odeme + QStringLiteral(" ") + FloatToStr(l.tutar);
        setPaymentText(paymentText);
        if (paymentText.startsWith(TransferType))
            kind = TransferType;
        else
            printReceipt = true;
    }

    // 6. The credit used, raised relatively.
    if (payment.credit > 0)
        m_db.exec(QStringLiteral("UPDATE Q_Customer SET usedkredi = usedkredi + ? WHERE HESNO = ?"),
                  {payment.credit, payment.customer.card.HESNO});

    // 7. to 10. The payment lines' rows and the journal completed.
    WriteGroup writes;
    const QString journalTime = run.now();
    completeJournal(run, payment, postPaymentLines(run, payment, kind, result, writes, journalTime), writes,
                    journalTime);

    // 11. Stock movements.
    run.stock({kind, {}, true, false, false});

    // The print-outs come after every posting that can fail, just before the table is freed.
    if (printReceipt)
        m_prints.closingReceipt(m_request.paymentText);
    if (result.transferTable != 0)
        m_prints.transferBill(m_request.paymentText);

    // 12. The table freed.
    run.cleanUp({false, true});
}

QString Closing::postPaymentLines(Run &run, const Payment &payment, QString &kind, CloseResult &result,
                                  WriteGroup &writes, const QString &journalTime) {
    // 7. Per payment line with an amount: account movements, journal row, audit row, cash book, and the
    // check handed to the outside database. Each table's rows go in one statement, in the order of the
    // payment lines.
    const TableRef &table = run.table;
    const TableHeader &h = run.header;
    const Customer &customer = payment.customer;
    QString lastType;
    RowBatch accounts = run.accountRows(), cash = run.cashBookRows();
    RowBatch journal(QStringLiteral("Q_adisyon"),
                     {QStringLiteral("islem"), QStringLiteral("tarih"), QStringLiteral("saat"),
                      QStringLiteral("kasiyer"), QStringLiteral("garson"), QStringLiteral("cari"),
                      QStringLiteral("tutar"), QStringLiteral("hall_name"), QStringLiteral("masa"),
                      QStringLiteral("adisyon"), QStringLiteral("carikod")});
    const QString carikod = customer.walkIn ? QString() : customer.card.HESNO;
    for (const PaymentLine &l : payment.lines) {
        if (!hasAmount(l.tutar))
            continue;
        const QString &T = l.odeme;
        const double A = l.tutar;
        if (customer.walkIn) {
            accounts.add(run.accountValues(hallAccount(table.hall), T, T, A, 0));
        } else {
            accounts.add(run.accountValues(run.customerAccount(), T, T, A, T == CreditType ? 0 : A));
            accounts.add(run.accountValues(hallAccount(table.hall), T, T, A, A));
        }
        journal.add({T, payment.day, journalTime, m_request.cashier, h.waiter,
                     customer.walkIn ? table.hall : m_request.customer, A, table.hall, table.table, m_request.bill,
                     carikod});
        run.auditRow(PaymentLogReason, QStringLiteral("Toplam: ") + T + QStringLiteral("  ") + FloatToStr(A));
        cash.add(run.cashBookValues(T, A, T == TransferType));
        if (T == TransferType && run.terminal.ibmaktar) {
            kind = TransferType;
            result.transferTable = handOffCheck(run);
        }
        lastType = T;
    }
    // Three tables written by these rows alone: one group, with the journal's completion.
    writes.add(m_db, accounts);
    writes.add(m_db, journal);
    writes.add(m_db, cash);
    return lastType;
}

void Closing::completeJournal(Run &run, const Payment &payment, QString lastType, WriteGroup &writes,
                              const QString &journalTime) {
    const TableRef &table = run.table;
    const TableHeader &h = run.header;
    const Customer &customer = payment.customer;
    const double bill = m_request.bill;
    // 8. and 9. The bill's journal rows completed (this close's own were written so); the placeholder row
    // goes, unless no line had an amount: then it becomes the bill's one journal row (amount 0, the first
    // line's type).
    const QString completion =
        QStringLiteral("UPDATE Q_adisyon SET carikod = ?, saat = ?, kasiyer = ?, tarih = ? WHERE adisyon = ?");
    const QVariantList completed{customer.walkIn ? QString() : customer.card.HESNO, journalTime, m_request.cashier,
                                 payment.day, bill};
    if (lastType.isEmpty()) {
        writes.write(m_db);
        m_db.exec(completion, completed);
        lastType = payment.lines.isEmpty() ? QString() : payment.lines.first().odeme;
        m_db.exec(
            QStringLiteral("UPDATE Q_adisyon SET islem = ?, garson = ?, cari = ?, tutar = 0, hall_name = ?, "
                           "masa = ? WHERE adisyon = ? AND islem IS NULL"),
            {lastType, h.waiter, customer.walkIn ? table.hall : m_request.customer, table.hall, table.table, bill});
    } else {
        // Grouped with the rows above, the completion sees the bill's earlier rows only; it leaves out the
        // placeholder, which goes.
        writes.add(completion + QStringLiteral(" AND islem IS NOT NULL"), completed);
        writes.add(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL"), {bill});
        writes.write(m_db);
    }

    // 10. Service and discount on the last posted type's row.
    if (h.servpercent > 0 || h.manser > 0)
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET ind = ?, servis = ? WHERE adisyon = ? AND islem = ?"),
                  {h.indtotal, run.service(), bill, lastType});
    if (h.indtotal > 0 || h.manindyuz > 0)
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET ind = ? WHERE adisyon = ? AND islem = ?"),
                  {h.indtotal, bill, lastType});
}

qint64 Closing::handOffCheck(Run &run) {
    Db &out = *m_outside;
    const TableHeader &h = run.header;
    const QString lockRows = m_db.dialect().lockRows();
    // The terminals' counters live in the one Q_IBM_ENT row; locked, they are handed out once.
    const QSqlRecord ibm = record::firstRow(
        m_db.rows(QStringLiteral("SELECT Q_I, FK_POS, FK_USER FROM Q_IBM_ENT ORDER BY Q_I") + lockRows));
    const QVariant ibmId = ibm.value(QStringLiteral("Q_I"));
    const auto outside = [&](const auto &fn) {
        try {
            return fn();
        } catch (const DbError &) {
            throw OutsideHandOffError();
        }
    };

    const qint64 tn = outside([&] { return closing::outsideTableNumber(out); });
    m_db.exec(QStringLiteral("UPDATE Q_IBM_ENT SET masa = ? WHERE Q_I = ?"), {QString::number(tn), ibmId});

    const QDate today = Clock::today();
    outside([&] {
        out.exec(QStringLiteral("DELETE FROM CHECK_HEADER WHERE TABLE_NUM = ?"), {tn});
        out.exec(QStringLiteral("INSERT INTO CHECK_HEADER (ID, TABLE_NUM, FK_POS, FK_USER, FK_OPENING_USER, "
                                "FK_CLOSING_USER, TRANS_DATE, GROSS_TOTAL, BILL_NUMBER, DISCOUNT_PERCENT) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0', ?)"),
                 {h.Adsno, tn, number(ibm, "FK_POS"), number(ibm, "FK_USER"), number(ibm, "FK_USER"),
                  number(ibm, "FK_USER"), today, h.subtotal, h.indtotal});
        return 0;
    });

    // The check lines, highest total first, with the bill discount spread over them.
    QList<OrderLine> byTotal = run.lines;
    std::stable_sort(byTotal.begin(), byTotal.end(),
                     [](const OrderLine &a, const OrderLine &b) { return a.total > b.total; });
    double remaining = h.indtotal;
    for (const OrderLine &line : byTotal) {
        const QSqlRecord product = record::firstRow(
            m_db.rows(QStringLiteral("SELECT BIRIM, KDV, KALITE, TANIMI, BARKOD FROM Q_ITEMS WHERE KODU = ?"),
                      {line.ReceteKodu}));
        const bool byWeight = text(product, "BIRIM") != QLatin1String("1");
        const double amount = byWeight ? line.adet * 1000 : line.adet;
        const double muldiv = byWeight ? 1000 : 1;
        // A line never carries more discount than its total.
        double discount = h.indtotal;
        if (byTotal.size() > 1) {
            discount = std::min(remaining, line.total);
            remaining -= discount;
        } else {
            discount = std::min(h.indtotal, line.total);
        }
        if (cents(line.total) == 0)
            discount = 100;
        if (cents(line.bfiyat) == 0)
            continue;
        m_db.exec(QStringLiteral("UPDATE Q_IBM_ENT SET kasano = kasano + 1 WHERE Q_I = ?"), {ibmId});
        const qint64 id =
            m_db.scalar(QStringLiteral("SELECT kasano FROM Q_IBM_ENT WHERE Q_I = ?"), {ibmId}).toLongLong();
        outside([&] {
            out.exec(QStringLiteral(
                         "INSERT INTO CHECK_LINE (ID, LINE_NO, FK_CHECK_HEADER, FK_CHECK_LINE, ITEM_TYPE, VAT_PERCENT, "
                         "FK_DEPARTMENT_VAT, AMOUNT, FK_UNIT, FK_PAYMENT_TYPE, UNIT_PRICE, ORG_UNIT_PRICE, "
                         "FK_STOCK_CARD, STOCK_CODE, DESCRIPTION, BARCODE, CREATE_DATE, MODIFY_DATE, FK_USER_CREATE, "
                         "FK_USER_MODIFY, FK_STORE_LU, FK_STORE_LS, UPDATESEQ, CURRENCY_UNIT_PRICE, MULDIV, "
                         "DISCOUNT_TOTAL) VALUES (?, ?, ?, 0, 0, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, "
                         "1, 0, ?, ?)"),
                     {id, id, h.Adsno, number(product, "KDV"), text(product, "KALITE"), amount, line.bfiyat,
                      line.bfiyat, text(product, "TANIMI"), line.ReceteKodu, line.ReceteAdi, text(product, "BARKOD"),
                      today, today, muldiv, discount});
            return 0;
        });
    }
    return tn;
}

} // namespace molvet
