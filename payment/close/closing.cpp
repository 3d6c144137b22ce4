#include "closing.h"

#include "app/data/hall_settings.h"
#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "payment/close/outside_link.h"
#include "platform/clock.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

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
const TaskText AllowanceExceeded = notice("Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız");
const TaskText PriceMissing = notice("FIYAT GIRISI YAPINIZ");
const TaskText CustomerCardMissing = notice("Cari Kartı Bulunamadı, Günlük Müşteri Olarak Kapatıldı");
const TaskText HandOffFailed = notice("IBM Aktarım Hatası, Hesap Kapatılmadı", TaskIcon::Error);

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

namespace {

using namespace closing;
using record::number;
using record::text;

bool hasAmount(double amount) {
    return cents(amount) != 0;
}

struct Account {
    QString HESNO;
    QString HESADI;
    QString Grup;
};

// The hall's own account: the first 19 characters of the hall name, the hall name, group "Kasa".
Account hallAccount(const QString &hall) {
    return {hall.left(19), hall, HallAccountGroup};
}

// The customer of a close. A named customer whose card is missing (a note written into the header's
// HESADI) is closed as a walk-in: no credit, the hall's account, the walk-in's stock account.
struct Customer {
    bool walkIn = true;
    bool cardMissing = false;
    CustomerCard card;
};

// Credit beyond the card's limit (-1: none).
bool overCreditLimit(const CustomerCard &card, double credit) {
    return cents(card.ustlimit) != cents(-1) && cents(card.ustlimit) < cents(credit + card.usedkredi);
}

// A complimentary or unpaid amount beyond the card's allowance (-1: none).
bool overAllowance(const CustomerCard &card, double amount) {
    return cents(card.garson_maxodenmez) != cents(-1) &&
           cents(card.garson_maxodenmez) < cents(amount + card.garson_maxodenmez1);
}

Customer customerOf(Db &db, const QString &name) {
    Customer c;
    if (name.isEmpty() || name == WalkInCustomer)
        return c;
    c.card = readCustomer(db, name);
    c.walkIn = !c.card.exists;
    c.cardMissing = !c.card.exists;
    return c;
}

QString billText(double bill) {
    return FloatToStr(bill);
}

// Half-up rounding to a whole number.
double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// What differs between the closes in the stock postings.
struct StockRules {
    QString kind;              // Islem: "Satış", "IKRAM", "ODENMEZ" or "GENIUS"
    QString reason;            // appended to the sale row's note
    bool branchMark = true;    // subeonay written (True for "GENIUS")
    bool discountVade = false; // Vade = the header's indpercent × −1 (quick close)
    bool wasteRows = false;    // a "Zayi" row after an ingredient with firemik above 0 (quick close)
};

// What differs between the closes in the clean-up.
struct CleanUpRules {
    bool allDiscountGivers = false; // every Q_disc_kdr row of the table, not the first one
    bool paymentLines = true;       // Q_sanal rows deleted
};

struct OrderLine {
    double QD_ID = 0;
    QString ReceteKodu, ReceteAdi, department, waiter;
    double mal = 0, bfiyat = 0, adet = 0, total = 0;
};

} // namespace

// The working state of one close.
struct Closing::Run {
    Db &db;
    Context &ctx;
    TableRef table;
    TableHeader header;
    HallSettings hall;
    TerminalRow terminal;
    Customer customer;
    QList<OrderLine> lines;
    QDate day;
    QString billNo;

    QString now() const { return Clock::timeText(); }

    // Row locks in the one order: the table header, the customer's card, the order lines.
    void lock() {
        const QString lockRows = db.dialect().lockRows();
        db.rows(QStringLiteral("SELECT Q_ID FROM Q_master_table WHERE hall_name = ? AND Masa = ?") + lockRows,
                {table.hall, table.table});
        header = readHeader(db, table);
        ctx.masahar = header;
        if (!customer.walkIn) {
            // The card's limits as they stand under its lock: another terminal's close may have used
            // credit or allowance since the card was read for the questions.
            const auto card =
                db.rows(QStringLiteral("SELECT ustlimit, usedkredi, garson_maxodenmez, garson_maxodenmez1 "
                                       "FROM Q_Customer WHERE HESNO = ?") +
                            lockRows,
                        {customer.card.HESNO});
            if (!card.isEmpty()) {
                customer.card.ustlimit = number(card.first(), "ustlimit");
                customer.card.usedkredi = number(card.first(), "usedkredi");
                customer.card.garson_maxodenmez = number(card.first(), "garson_maxodenmez");
                customer.card.garson_maxodenmez1 = number(card.first(), "garson_maxodenmez1");
            }
        }
        lines.clear();
        const auto rows = db.rows(QStringLiteral("SELECT QD_ID, ReceteKodu, ReceteAdi, department, waiter, mal, "
                                                 "bfiyat, adet, total FROM Q_master_detay "
                                                 "WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID") +
                                      lockRows,
                                  {table.hall, table.table});
        for (const QSqlRecord &r : rows)
            lines.append({number(r, "QD_ID"), text(r, "ReceteKodu"), text(r, "ReceteAdi"), text(r, "department"),
                          text(r, "waiter"), number(r, "mal"), number(r, "bfiyat"), number(r, "adet"),
                          number(r, "total")});
    }

    // The table is still billed under this bill number (a close that another terminal finished, or a
    // repeated close, finds it reset).
    bool stillBilled() const { return header.exists && std::llround(header.Adsno) == std::llround(ctx.adi_ed); }

    void accountRow(const Account &a, const QString &detail, const QString &type, double borc, double alacak) {
        db.exec(QStringLiteral("INSERT INTO Q_Customer_details (Pax, Saat, Tarih, HESNO, HESADI, Grup, ads, Detay, "
                               "Q_odemetipi, Borc, Alacak, Garson, Salon, indirim) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ctx.panel.kuv_ed, now(), day, a.HESNO, a.HESADI, a.Grup, ctx.adi_ed, detail, type, borc, alacak,
                 header.waiter, table.hall, header.indtotal});
    }

    Account customerAccount() const { return {customer.card.HESNO, customer.card.HESADI, customer.card.Grup}; }

    void cashBookRow(const QString &type, double amount, std::optional<bool> branchMark) {
        if (branchMark)
            db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Alacak, AADI, "
                                   "ADEGIS, subeonay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {ctx.cash_ed, now(), day, billNo + QStringLiteral(".Adisyon"), type, amount, table.hall, ctx.adi_ed,
                     *branchMark ? 1 : 0});
        else
            db.exec(
                QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Alacak, AADI, "
                               "ADEGIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {ctx.cash_ed, now(), day, billNo + QStringLiteral(".Adisyon"), type, amount, table.hall, ctx.adi_ed});
    }

    void auditRow(const QString &reason, const QString &detail) {
        ctx.log.LogReason = reason;
        ctx.log.LogItem = QStringLiteral("P.O.S.: ") + table.hall + QStringLiteral(" MasaNo:") + table.table;
        ctx.log.LogDetail = detail;
        ctx.log.LogQuantity = 0;
        gunluk(db, ctx);
    }

    // The service of the journal row: the line totals' percentage, replaced by the amount entered by hand.
    double service() {
        if (!(header.servpercent > 0 || header.manser > 0))
            return 0;
        double s = db.scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                             {table.hall, table.table})
                       .toDouble() /
                   100 * header.servpercent;
        if (header.manser > 0)
            s = header.manser;
        return s;
    }

    // Turns the bill number's placeholder row into the journal row of a close in one payment type.
    void journalFromPlaceholder(const QString &type, double amount, double serviceAmount) {
        db.exec(QStringLiteral("UPDATE Q_adisyon SET pax = ?, kuver = ?, detay = '0', islem = ?, tarih = ?, saat = ?, "
                               "kasiyer = ?, garson = ?, cari = ?, tutar = ?, ind = ?, servis = ?, hall_name = ?, "
                               "masa = ? WHERE adisyon = ?"),
                {header.pax, header.kuv_tut, type, day, now(), ctx.cash_ed, header.waiter, header.HESADI, amount,
                 header.indtotal, serviceAmount, table.hall, table.table, ctx.adi_ed});
    }

    // Stock movements: one sale row per order line and one row per recipe ingredient.
    void stock(const StockRules &rules) {
        QString hesno = table.hall;
        QString hesadi = WalkInCustomer;
        QString hesgrup = HallAccountGroup;
        if (!customer.walkIn) {
            hesno = customer.card.HESNO;
            hesadi = customer.card.HESADI;
            hesgrup = customer.card.Grup;
        }
        const double vade = rules.discountVade ? 0.0 - header.indpercent : 0.0; // never -0
        const bool genius = rules.kind == TransferType;
        const bool free = rules.kind == ComplimentaryKind || rules.kind == UnpaidKind;
        const QString saleColumns =
            QStringLiteral("HESADI, Saat, adsno, Islem, tarih, StokKodu, StokAdi, Grup, department, Olcu, Birim, "
                           "BIRIMMIK, Adet, Giren, Cikan, Fiyat, Tutar, Kdv, hesgrup, HESNO, urun, hall_name, "
                           "Maliyet, Vade, ack");
        // The products of the table's lines and their recipes, each ingredient with its product row, read once.
        const QString ofTheLines =
            QStringLiteral("(SELECT ReceteKodu FROM Q_master_detay WHERE hall_name = ? AND Masa = ?)");
        QHash<QString, QSqlRecord> products;
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT KODU, ADI, GRUP, KDV FROM Q_ITEMS WHERE KODU IN ") + ofTheLines,
                     {table.hall, table.table}))
            products.insert(text(r, "KODU"), r);
        QHash<QString, QList<QSqlRecord>> recipes;
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT d.ReceteKodu, d.StokKodu, d.StokAdi, d.Miktar, d.Tutar, d.AMBMIKTAR, "
                                    "d.firemik, d.firetut, i.GRUP AS igrup, i.BIRIMAGR AS ibirimagr "
                                    "FROM Q_ITEMS_DETAY d LEFT JOIN Q_ITEMS i ON i.KODU = d.StokKodu "
                                    "WHERE d.ReceteKodu IN ") +
                         ofTheLines + QStringLiteral(" ORDER BY d.ReceteKodu, d.StokAdi, d.U_ID"),
                     {table.hall, table.table}))
            recipes[text(r, "ReceteKodu")].append(r);

        for (const OrderLine &line : lines) {
            const QSqlRecord product = products.value(line.ReceteKodu);
            double amount = 0;
            QString note;
            if (free) {
                note = rules.kind;
            } else if (!genius) {
                note = line.waiter;
                amount = line.total;
                if (cents(header.indtotal) != 0 && cents(header.total) != 0) {
                    const double p = roundHalfUp(header.indtotal * 100 / header.total);
                    amount = line.total - p * line.total / 100;
                }
            }
            note += rules.reason;
            QVariantList values{hesadi,
                                now(),
                                ctx.adi_ed,
                                rules.kind,
                                day,
                                text(product, "KODU"),
                                text(product, "ADI"),
                                text(product, "GRUP"),
                                line.department,
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                0,
                                line.adet,
                                0,
                                line.adet,
                                line.bfiyat,
                                amount,
                                number(product, "KDV"),
                                hesgrup,
                                hesno,
                                1,
                                table.hall,
                                line.mal,
                                vade,
                                note};
            insertMovement(saleColumns, values, rules);

            const QList<QSqlRecord> recipe =
                product.isEmpty() ? QList<QSqlRecord>() : recipes.value(text(product, "KODU"));
            for (const QSqlRecord &r : recipe) {
                const double miktar = number(r, "Miktar");
                const double tutar = number(r, "Tutar");
                const QString ingredientColumns =
                    QStringLiteral("HESADI, Saat, adsno, Islem, tarih, StokKodu, StokAdi, Grup, department, Olcu, "
                                   "Birim, BIRIMMIK, Adet, Giren, Cikan, Fiyat, Tutar, Kdv, hesgrup, HESNO, urun, "
                                   "hall_name, Maliyet, Vade");
                insertMovement(ingredientColumns,
                               {hesadi,
                                now(),
                                ctx.adi_ed,
                                rules.kind,
                                day,
                                text(r, "StokKodu"),
                                text(r, "StokAdi"),
                                text(r, "igrup"),
                                line.department,
                                text(r, "AMBMIKTAR"),
                                FloatToStr(number(r, "ibirimagr")),
                                miktar,
                                line.adet,
                                0,
                                miktar * line.adet,
                                tutar,
                                tutar * line.adet,
                                0,
                                hesgrup,
                                hesno,
                                0,
                                table.hall,
                                tutar,
                                vade},
                               rules);
                const double firemik = number(r, "firemik");
                if (rules.wasteRows && firemik > 0) {
                    const double firetut = number(r, "firetut");
                    db.exec(QStringLiteral("INSERT INTO Q_Items_mov (HESADI, Saat, adsno, Islem, tarih, StokKodu, "
                                           "StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Giren, Cikan, "
                                           "Fiyat, Tutar, Kdv, hesgrup, HESNO, urun, hall_name, Maliyet, Vade) "
                                           "VALUES (?, ?, ?, 'Zayi', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, "
                                           "0, ?, ?, ?)"),
                            {hesadi,
                             now(),
                             ctx.adi_ed,
                             day,
                             text(r, "StokKodu"),
                             text(r, "StokAdi"),
                             text(r, "igrup"),
                             line.department,
                             text(r, "AMBMIKTAR"),
                             FloatToStr(number(r, "ibirimagr")),
                             firemik,
                             firemik,
                             firemik,
                             firetut,
                             firetut,
                             hesgrup,
                             hesno,
                             table.hall,
                             firetut,
                             vade});
                }
            }
        }
    }

    void insertMovement(QString columns, QVariantList values, const StockRules &rules) {
        if (rules.branchMark) {
            columns += QStringLiteral(", subeonay");
            values << (rules.kind == TransferType ? 1 : 0);
        }
        QString marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        db.exec(QStringLiteral("INSERT INTO Q_Items_mov (") + columns + QStringLiteral(") VALUES (") + marks +
                    QStringLiteral(")"),
                values);
    }

    // The table freed: discount giver, header reset, lines, queue, payment lines, returns, held items.
    void cleanUp(const CleanUpRules &rules) {
        if (rules.allDiscountGivers)
            db.exec(QStringLiteral("DELETE FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?"),
                    {table.hall, table.table});
        else
            db.exec(QStringLiteral("DELETE FROM Q_disc_kdr WHERE auto_no = (SELECT MIN(auto_no) FROM Q_disc_kdr "
                                   "WHERE hall_name = ? AND masa = ?)"),
                    {table.hall, table.table});
        db.exec(QStringLiteral("UPDATE Q_master_table SET on_odeme = 0, harici_kuv_tut = 0, servtotal = 0, "
                               "ma_baslik = 0, kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0, adisyaz = 0, "
                               "pax = 0, Adsno = 0, indpercent = 0, subtotal = 0, indtotal = 0, total = 0, "
                               "gelissaat = '', waiter = '', waipwd = '', HESADI = '' "
                               "WHERE hall_name = ? AND Masa = ?"),
                {table.hall, table.table});
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                {table.hall, table.table});
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"),
                {table.hall, table.table});
        if (rules.paymentLines)
            db.exec(QStringLiteral("DELETE FROM Q_sanal WHERE hall_name = ? AND Masa = ?"), {table.hall, table.table});
        db.exec(QStringLiteral("DELETE FROM Q_master_detay_MA WHERE hall_name = ? AND Masa = ?"),
                {table.hall, table.table});
        db.exec(QStringLiteral("DELETE FROM Q_mars WHERE hall_name = ? AND Masa = ?"), {table.hall, table.table});
        if (readHall(db, table.hall).masaac)
            db.exec(QStringLiteral("DELETE FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                    {table.hall, table.table});
    }
};

Closing::Closing(Db &db, Context &ctx, ClosePrompts &prompts, ClosingPrints &prints, Db *outside)
    : m_db(db), m_ctx(ctx), m_prompts(prompts), m_prints(prints), m_outside(outside) {}

bool Closing::registerConfigured() {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Yazarkasa")).toInt() > 0;
}

bool Closing::sendToRegister() {
    sendReceiptToRegister(m_db, m_ctx, m_prompts.fiscal());
    return m_ctx.kasa.result != fiscal::NotPrinted;
}

CloseResult Closing::closeTable(const QList<PaymentLine> &lines, const QDate &postingDay) {
    // The register's hand-off values belong to this close alone.
    m_ctx.kasa = RegisterValues{};
    const TableRef table = m_ctx.currentTable();
    m_ctx.masahar = readHeader(m_db, table);
    const double due = m_ctx.masahar.subtotal;

    // 1. The payment lines add up to the amount due, to the cent.
    double sum = 0;
    for (const PaymentLine &l : lines)
        sum += l.tutar;
    if (cents(sum) != cents(due)) {
        m_prompts.tell(SumMismatch);
        return {CloseStop::SumMismatch};
    }

    Customer customer = customerOf(m_db, m_ctx.panel.cari_ed);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    double credit = 0;
    for (const PaymentLine &l : lines)
        if (l.odeme == CreditType && l.tutar > 0)
            credit += l.tutar;
    // 2. A walk-in cannot pay on credit. 3. A named customer confirms the credit, within the limit.
    if (credit > 0) {
        if (customer.walkIn) {
            m_prompts.tell(WalkInCredit);
            return {CloseStop::WalkInCredit};
        }
        if (!m_prompts.confirm(CreditQuestion))
            return {CloseStop::CreditDeclined};
        const CustomerCard &card = customer.card;
        if (overCreditLimit(card, credit)) {
            m_prompts.tell(CreditLimit);
            return {CloseStop::CreditLimit};
        }
    }

    // 4. The register, when one is configured: a single payment through the hand-off values, several
    // through Q_yazarkasa_C; those rows are committed before the bridge's wait.
    if (registerConfigured()) {
        int withAmount = 0;
        for (const PaymentLine &l : lines)
            withAmount += hasAmount(l.tutar) ? 1 : 0;
        m_db.transaction([&] {
            m_db.exec(QStringLiteral("DELETE FROM Q_yazarkasa_C WHERE adsno = ?"), {m_ctx.adi_ed});
            for (const PaymentLine &l : lines) {
                if (!(l.tutar > 0 && hasAmount(l.tutar)))
                    continue;
                const QSqlRecord type = record::firstRow(m_db.rows(
                    QStringLiteral("SELECT ask_pwd, kasasira FROM Q_odemetipi WHERE odemetipi = ?"), {l.odeme}));
                m_ctx.kasa.result = fiscal::NotPrinted;
                if (withAmount <= 1) {
                    m_ctx.kasa.paymentCode = text(type, "ask_pwd");
                    m_ctx.kasa.amount = l.tutar;
                    m_ctx.kasa.bankIndex = QString::number(record::number(type, "kasasira"));
                } else {
                    m_db.exec(QStringLiteral("INSERT INTO Q_yazarkasa_C (TUTAR, adsno, odemetipi, BankaIndex) "
                                             "VALUES (?, ?, ?, ?)"),
                              {FloatToStr(l.tutar), m_ctx.adi_ed, text(type, "ask_pwd"),
                               static_cast<int>(record::number(type, "kasasira"))});
                }
            }
        });
        if (!sendToRegister())
            return {CloseStop::Register};
    }

    CloseResult result;
    const bool handOff = [&] {
        for (const PaymentLine &l : lines)
            if (l.odeme == TransferType && hasAmount(l.tutar))
                return readTerminal(m_db, m_ctx.lblpcadi).ibmaktar;
        return false;
    }();
    if (handOff && m_outside == nullptr) {
        m_prompts.tell(HandOffFailed);
        return {CloseStop::HandOffFailed};
    }

    Run run{m_db,
            m_ctx,
            table,
            {},
            readHall(m_db, table.hall),
            readTerminal(m_db, m_ctx.lblpcadi),
            customer,
            {},
            postingDay,
            billText(m_ctx.adi_ed)};
    bool printReceipt = false;
    const auto body = [&] {
        run.lock();
        if (!run.stillBilled()) {
            result.stop = CloseStop::NotPayable;
            return;
        }
        if (credit > 0 && overCreditLimit(run.customer.card, credit)) {
            result.stop = CloseStop::CreditLimit;
            return;
        }
        const TableHeader &h = run.header;
        QString kind = SaleKind;

        // 5. The closing receipt's payment text; a bill handed to the outside database gets no receipt.
        if (run.hall.exists && run.hall.hesapkapanis) {
            QString paymentText;
            for (const PaymentLine &l : lines)
                if (hasAmount(l.tutar))
                    paymentText += l.odeme + QStringLiteral(" ") + FloatToStr(l.tutar);
            m_ctx.edtodemetipi1 = paymentText;
            if (paymentText.startsWith(TransferType))
                kind = TransferType;
            else
                printReceipt = true;
        }

        // 6. The credit used, raised relatively.
        if (credit > 0)
            m_db.exec(QStringLiteral("UPDATE Q_Customer SET usedkredi = usedkredi + ? WHERE HESNO = ?"),
                      {credit, customer.card.HESNO});

        // 7. Per payment line with an amount: account movements, journal row, audit row, cash book,
        // and the check handed to the outside database.
        QString lastType;
        for (const PaymentLine &l : lines) {
            if (!hasAmount(l.tutar))
                continue;
            const QString &T = l.odeme;
            const double A = l.tutar;
            if (customer.walkIn) {
                run.accountRow(hallAccount(table.hall), T, T, A, 0);
            } else {
                run.accountRow(run.customerAccount(), T, T, A, T == CreditType ? 0 : A);
                run.accountRow(hallAccount(table.hall), T, T, A, A);
            }
            m_db.exec(QStringLiteral("INSERT INTO Q_adisyon (islem, tarih, saat, kasiyer, garson, cari, tutar, "
                                     "hall_name, masa, adisyon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {T, postingDay, run.now(), m_ctx.cash_ed, h.waiter,
                       customer.walkIn ? table.hall : m_ctx.panel.cari_ed, A, table.hall, table.table, m_ctx.adi_ed});
            run.auditRow(PaymentLogReason, QStringLiteral("Toplam: ") + T + QStringLiteral("  ") + FloatToStr(A));
            run.cashBookRow(T, A, T == TransferType);
            if (T == TransferType && run.terminal.ibmaktar) {
                kind = TransferType;
                result.transferTable = handOffCheck(run);
            }
            lastType = T;
        }

        // 8. and 9. The journal rows completed; the placeholder row goes, unless no line had an amount:
        // then it becomes the bill's one journal row (amount 0, the first line's type).
        m_db.exec(
            QStringLiteral("UPDATE Q_adisyon SET carikod = ?, saat = ?, kasiyer = ?, tarih = ? WHERE adisyon = ?"),
            {customer.walkIn ? QString() : customer.card.HESNO, run.now(), m_ctx.cash_ed, postingDay, m_ctx.adi_ed});
        if (lastType.isEmpty()) {
            lastType = lines.isEmpty() ? QString() : lines.first().odeme;
            m_db.exec(QStringLiteral("UPDATE Q_adisyon SET islem = ?, garson = ?, cari = ?, tutar = 0, hall_name = ?, "
                                     "masa = ? WHERE adisyon = ? AND islem IS NULL"),
                      {lastType, h.waiter, customer.walkIn ? table.hall : m_ctx.panel.cari_ed, table.hall, table.table,
                       m_ctx.adi_ed});
        } else {
            m_db.exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL"), {m_ctx.adi_ed});
        }

        // 10. Service and discount on the last posted type's row.
        if (h.servpercent > 0 || h.manser > 0)
            m_db.exec(QStringLiteral("UPDATE Q_adisyon SET ind = ?, servis = ? WHERE adisyon = ? AND islem = ?"),
                      {h.indtotal, run.service(), m_ctx.adi_ed, lastType});
        if (h.indtotal > 0 || h.manindyuz > 0)
            m_db.exec(QStringLiteral("UPDATE Q_adisyon SET ind = ? WHERE adisyon = ? AND islem = ?"),
                      {h.indtotal, m_ctx.adi_ed, lastType});

        // 11. Stock movements.
        run.stock({kind, {}, true, false, false});

        // The print-outs come after every posting that can fail, just before the table is freed.
        if (printReceipt)
            m_prints.closingReceipt();
        if (result.transferTable != 0)
            m_prints.transferBill();

        // 12. The table freed.
        run.cleanUp({false, true});
    };

    // With a check to hand over, the outside transaction runs inside the local one and commits just before
    // it. A failure of the outside database (its statements, its BEGIN or its COMMIT) rolls both back and
    // is told; a failure of the local database reaches the caller as it is.
    try {
        transactionWithOutside(m_db, handOff ? m_outside : nullptr, body);
    } catch (const OutsideHandOffError &) {
        m_prompts.tell(HandOffFailed);
        return {CloseStop::HandOffFailed};
    }
    if (result.stop == CloseStop::CreditLimit)
        m_prompts.tell(CreditLimit);
    if (result.closed())
        m_ctx.masano.clear();
    return result;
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

CloseResult Closing::closeFree(FreeCloseKind freeKind, const QDate &postingDay) {
    m_ctx.kasa = RegisterValues{};
    const QString K = freeKind == FreeCloseKind::Complimentary ? ComplimentaryKind : UnpaidKind;
    const TableRef table = m_ctx.currentTable();
    m_ctx.masahar = readHeader(m_db, table);
    const TableHeader &header = m_ctx.masahar;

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
    if (!customer.walkIn && overAllowance(card, header.subtotal)) {
        m_prompts.tell(AllowanceExceeded);
        return {CloseStop::Allowance};
    }
    // 3. The register.
    if (registerConfigured()) {
        m_ctx.kasa.result = fiscal::NotPrinted;
        m_ctx.kasa.paymentCode =
            freeKind == FreeCloseKind::Complimentary ? ComplimentaryRegisterCode : UnpaidRegisterCode;
        m_ctx.kasa.amount = header.subtotal;
        m_ctx.kasa.bankIndex.clear();
        if (!sendToRegister())
            return {CloseStop::Register};
    }
    // 6. The reason, asked before anything is posted so that no dialog waits inside the transaction.
    const QString reason = m_prompts.askReason();

    CloseResult result;
    Run run{m_db, m_ctx, table, {}, hall, {}, customer, {}, postingDay, billText(m_ctx.adi_ed)};
    m_db.transaction([&] {
        run.lock();
        if (!run.stillBilled()) {
            result.stop = CloseStop::NotPayable;
            return;
        }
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
        if (customer.walkIn) {
            run.accountRow(hallAccount(table.hall), detail, K, 0, 0);
        } else {
            run.accountRow(run.customerAccount(), detail, K, 0, 0);
            run.accountRow(hallAccount(table.hall), K, K, 0, 0);
        }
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
    if (result.closed())
        m_ctx.masano.clear();
    return result;
}

CloseResult Closing::closeWithPostings(const QDate &postingDay,
                                       const std::function<void(const TableHeader &)> &postings) {
    const TableRef table = m_ctx.currentTable();
    CloseResult result;
    Run run{m_db, m_ctx, table, {}, readHall(m_db, table.hall), {}, Customer{}, {}, postingDay, billText(m_ctx.adi_ed)};
    m_db.transaction([&] {
        run.lock();
        if (!run.stillBilled()) {
            result.stop = CloseStop::NotPayable;
            return;
        }
        postings(run.header);
        run.stock({SaleKind, {}, true, false, false});
        run.cleanUp({false, true});
    });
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
    const CloseResult result = closeSingle(paymentType, false);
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
    return closeSingle(paymentType, true);
}

CloseResult Closing::closeSingle(const QString &P, bool quick) {
    m_ctx.kasa = RegisterValues{};
    const TableRef table = m_ctx.currentTable();
    m_ctx.masahar = readHeader(m_db, table);
    if (registerConfigured()) {
        m_ctx.kasa.result = fiscal::NotPrinted;
        m_ctx.kasa.amount = m_ctx.panel.toplam_ed;
        if (quick) {
            const QSqlRecord type = record::firstRow(m_db.rows(
                QStringLiteral("SELECT ask_pwd, kasasira FROM Q_odemetipi WHERE odemetipi = ? AND POS = 1"), {P}));
            m_ctx.kasa.paymentCode = text(type, "ask_pwd");
            m_ctx.kasa.bankIndex = QString::number(record::number(type, "kasasira"));
        } else {
            m_ctx.kasa.paymentCode = CashRegisterCode;
        }
        if (!sendToRegister())
            return {CloseStop::Register};
    }
    Customer customer = customerOf(m_db, m_ctx.panel.cari_ed);
    if (customer.cardMissing)
        m_prompts.tell(CustomerCardMissing);
    m_ctx.tarih = Clock::today();
    const HallSettings hall = readHall(m_db, table.hall);
    CloseResult result;
    Run run{m_db, m_ctx, table, {}, hall, {}, customer, {}, m_ctx.tarih, billText(m_ctx.adi_ed)};
    m_db.transaction([&] {
        run.lock();
        if (!run.stillBilled()) {
            result.stop = CloseStop::NotPayable;
            return;
        }
        const TableHeader &h = run.header;
        const double S = h.subtotal;
        run.cashBookRow(P, S, std::nullopt);
        if (customer.walkIn) {
            run.accountRow(hallAccount(table.hall), PosPaymentDetail, P, S, 0);
        } else {
            run.accountRow(run.customerAccount(), PosPaymentDetail, P, S, S);
            run.accountRow(hallAccount(table.hall), PosPaymentDetail, P, S, S);
        }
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
    if (result.closed())
        m_ctx.masano.clear();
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
