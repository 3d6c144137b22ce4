// The invoice of a table: the VAT groups under a discount, the text invoice on the official-bill printer
// (golden files worked out by hand, the page break) and the window: its opening, the template data and
// the customer picker. Nothing of it writes to the database.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "bills/bill_texts.h"
#include "payment/fatura/fatura_frm.h"
#include "payment/fatura/invoice.h"
#include "payment/fatura/invoice_context.h"
#include "payment/hesap/hesap_frm.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/common/totals.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

namespace molvet {
namespace {

const QString Hall = QString::fromUtf8(SampleRestaurant::Garden);
const QString Table = QStringLiteral("22");
const QString Address =
    QStringLiteral("Bağdat Caddesi Nr 123 Daire 4 Kat 2 Suadiye Kadıköy İstanbul Türkiye PK 34740 XY");

class Prompts : public bills::BillPrompts {
public:
    void tell(const TaskText &text) override { told << text.instruction; }
    bool newSheet(const TaskText &text) override {
        sheets << text.instruction;
        return true;
    }
    QStringList told, sheets;
};

class CountingPause : public bills::Pause {
public:
    void wait(double days) override {
        ++count;
        totalDays += days;
    }
    int count = 0;
    double totalDays = 0;
};

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const QString &name) {
    return fileBytes(QDir(QStringLiteral(MOLVET_INVOICE_GOLDEN_DIR)).filePath(name));
}

QStringList printedLines(const QByteArray &bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

class InvoiceTest : public test::FloorTest {
protected:
    // The table of the golden invoices: 118 TL at VAT 18 ("Yiyecek") and 108 TL at VAT 8 ("İçecek");
    // discount and service percentages on the header when given, and the panel as the refresh leaves it.
    void buildTable(double discount = 0, double service = 0) {
        const double due = 226 * (1 - discount / 100) * (1 + service / 100);
        db().transaction([&] {
            addProduct("F18", 18);
            addProduct("F08", 8);
            addLine("F18", "Yiyecek", 118);
            addLine("F08", "İçecek", 108);
            db().exec(
                QStringLiteral("UPDATE Q_master_table SET waiter = 'Ümit Işık', masaadi = 'Pencere', total = 226, "
                               "subtotal = ?, indpercent = ?, indtotal = ?, servpercent = ?, manser = 0, "
                               "kuv_tut = 0 WHERE hall_name = ? AND Masa = ?"),
                {std::round(due * 100) / 100, discount, 226 * discount / 100, service, Hall, Table});
        });
        putContext();
        context().panel.ind_ed = 226 * discount / 100;
        context().panel.servis_ed = service;
    }
    // groups invoice groups of 10 TL each at VAT 18, no adjustment.
    void buildGroups(int groups) {
        db().transaction([&] {
            addProduct("G", 18);
            for (int g = 1; g <= groups; ++g)
                addLine("G", QStringLiteral("Grup %1").arg(g, 2, 10, QLatin1Char('0')).toUtf8().constData(), 10);
            db().exec(QStringLiteral("UPDATE Q_master_table SET total = ?, subtotal = ?, indpercent = 0, indtotal = 0, "
                                     "servpercent = 0 WHERE hall_name = ? AND Masa = ?"),
                      {10.0 * groups, 10.0 * groups, Hall, Table});
        });
        putContext();
    }
    void putContext() {
        context().pos_ed = Hall;
        context().masano = Table;
        context().panel = {};
        context().kuvtut_ed = 0;
    }
    void addProduct(const char *code, double vat) {
        db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, KDV, URUN) "
                                 "VALUES (?, ?, 'Faturalı', 'Adet', 1, ?, 1)"),
                  {QString::fromLatin1(code), QString::fromLatin1(code), vat});
    }
    void addLine(const char *code, const char *group, double amount) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ReceteKodu, ReceteAdi, department, "
                                 "bfiyat, adet, total, yaz, fatura, waiter) "
                                 "VALUES (?, ?, ?, ?, ?, 'MUTFAK', ?, 1, ?, 1, ?, 'Ümit Işık')"),
                  {++m_link, Hall, Table, QString::fromLatin1(code), QString::fromUtf8(group), amount, amount,
                   QStringLiteral(" ") + QString::fromUtf8(group) + QStringLiteral(" ")});
    }

    InvoiceBuyer buyer() const {
        return {QStringLiteral("Çağrı Öz"), Address, QStringLiteral("Moda Kat 2"), QStringLiteral("Kadıköy"),
                QStringLiteral("1234567890")};
    }
    bool print(bool card = false) {
        return InvoicePrinter(db(), invoiceRequest(context()), prompts, pause, database.dir()).print(buyer(), card);
    }
    QByteArray spooled() const { return fileBytes(QDir(database.dir()).filePath(QStringLiteral("mayaz.txt"))); }
    QString officialPrinter() const { return printer(QStringLiteral("resmi")); }

    // Every row of the tables a table's bill lives in, as text.
    QStringList snapshot() {
        QStringList rows;
        for (const char *table : {"Q_master_table", "Q_master_detay", "Q_master_delete", "Q_Customer", "Q_adisyon",
                                  "Q_Kasa_Detay", "Q_Items_mov", "Q_Customer_details", "Q_ITEMS"}) {
            for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table))) {
                QStringList values{QString::fromLatin1(table)};
                for (int i = 0; i < r.count(); ++i)
                    values << r.value(i).toString();
                rows << values.join(u'|');
            }
        }
        rows.sort();
        return rows;
    }

    Prompts prompts;
    CountingPause pause;
    int m_link = 700;
};

// The text invoice of two VAT rates byte for byte: the Turkish name folded, the 80-character address on
// two lines of 35, no discount or service line; the pause after every line; nothing written.
TEST_F(InvoiceTest, TwoRatesPrintTheGoldenInvoiceAndWriteNothing) {
    buildTable();
    const QStringList before = snapshot();
    ASSERT_TRUE(print());
    const QByteArray expected = golden(QStringLiteral("invoice_two_rates.txt"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(spooled(), expected);
    EXPECT_EQ(fileBytes(officialPrinter()), expected);
    const int lines = int(printedLines(expected).size());
    EXPECT_EQ(pause.count, lines);
    EXPECT_NEAR(pause.totalDays, lines * 0.2592 / 86400, 1e-12);
    EXPECT_TRUE(prompts.sheets.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// Under a 10 % discount every group's net plus VAT is its discounted amount to the cent, in all four
// reads; the invoice prints the discount and the service lines and the card note.
TEST_F(InvoiceTest, DiscountSplitsTheDiscountedAmountsIntoNetAndVat) {
    buildTable(10, 5);
    InvoiceQueries q(db(), {Hall, Table});
    const QList<QList<InvoiceGroup>> reads = {q.fatbul(), q.kdv_oranlari(), q.MSQuery2(), q.MSQuery3()};
    for (const QList<InvoiceGroup> &groups : reads) {
        ASSERT_EQ(groups.size(), 2);
        EXPECT_EQ(groups[0].KDV, 8);
        EXPECT_EQ(cents(groups[0].NETFIYAT + groups[0].kdvsi), 9720);
        EXPECT_EQ(cents(groups[0].kdvsi), 720);
        EXPECT_EQ(groups[1].KDV, 18);
        EXPECT_EQ(cents(groups[1].NETFIYAT + groups[1].kdvsi), 10620);
        EXPECT_EQ(cents(groups[1].kdvsi), 1620);
    }
    EXPECT_EQ(q.fatbul()[0].fatura, QStringLiteral("İçecek")); // trimmed
    EXPECT_EQ(q.MSQuery3()[0].fatura, QString());
    ASSERT_TRUE(print(true));
    const QByteArray expected = golden(QStringLiteral("invoice_discount.txt"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(spooled(), expected);
}

// The invoice on a request built by hand, with no context: the opening names the request's customer and
// the print-out is the golden one of the discount; a request without a table prints nothing.
TEST_F(InvoiceTest, ARequestAloneOpensAndPrints) {
    buildTable(10, 5);
    db().exec(QStringLiteral("UPDATE Q_master_table SET manser = 2, kuv_tut = 30 WHERE hall_name = ? AND Masa = ?"),
              {Hall, Table});
    InvoiceRequest request{{Hall, Table}, QStringLiteral("Deniz Yılmaz"), 22.6, 5, 0};
    const InvoiceOpening opening = openInvoice(db(), request);
    EXPECT_TRUE(opening.customer.exists);
    EXPECT_EQ(opening.customer.HESADI, QStringLiteral("Deniz Yılmaz"));
    EXPECT_EQ(cents(opening.serviceAndCover), 4330); // 226 x 5 % + 2 + 30
    db().exec(QStringLiteral("UPDATE Q_master_table SET manser = 0, kuv_tut = 0 WHERE hall_name = ? AND Masa = ?"),
              {Hall, Table});
    ASSERT_TRUE(InvoicePrinter(db(), request, prompts, pause, database.dir()).print(buyer(), true));
    EXPECT_EQ(spooled(), golden(QStringLiteral("invoice_discount.txt")));

    QFile::remove(QDir(database.dir()).filePath(QStringLiteral("mayaz.txt")));
    request.table.table.clear();
    EXPECT_FALSE(InvoicePrinter(db(), request, prompts, pause, database.dir()).print(buyer(), true));
    EXPECT_TRUE(spooled().isEmpty());
}

// The VAT is computed on what is charged, whichever way the discount was given: 2 x Köfte 320 at VAT 10
// and 2 x Ayran 40 at VAT 20 (720) with 72 TL off come to 576 + 72, net 523.64 + 60.00 and VAT
// 52.36 + 12.00. The header is the one the totals recomputation writes; the groups add up to the amount
// due less the service and the cover, to the cent. In a per-product hall with Ayran excluded, the 10 %
// (64) comes off the Köfte alone.
TEST_F(InvoiceTest, VatIsOnTheAmountChargedForEveryKindOfDiscount) {
    const struct Case {
        const char *name;
        double indpercent, manindyuz, autoInd, servpercent, manser, kuv_tut;
        bool perProduct;
        qint64 netKofte, vatKofte, netAyran, vatAyran;
    } cases[] = {
        {"percentage", 10, 0, 0, 0, 0, 0, false, 52364, 5236, 6000, 1200},
        {"amount", 0, 72, 0, 0, 0, 0, false, 52364, 5236, 6000, 1200},
        {"customer's own percentage", 0, 0, 10, 0, 0, 0, false, 52364, 5236, 6000, 1200},
        {"percentage and amount with service and cover", 5, 36, 0, 10, 5, 30, false, 52364, 5236, 6000, 1200},
        {"per-product percentage", 10, 0, 0, 0, 0, 0, true, 52364, 5236, 6667, 1333},
    };
    db().transaction([&] {
        addProduct("KOFTE", 10);
        addProduct("AYRAN", 20);
        addLine("KOFTE", "Yiyecek", 320);
        addLine("KOFTE", "Yiyecek", 320);
        addLine("AYRAN", "İçecek", 40);
        addLine("AYRAN", "İçecek", 40);
        db().exec(QStringLiteral("INSERT INTO Q_ITEMS_IND (ADI) VALUES ('AYRAN')"));
    });
    putContext();
    const QString customer = QStringLiteral("Deniz Yılmaz");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("UPDATE Q_Admin SET servisac = 0, auto_cust_ind = 1, urunind = ? WHERE hall_name = ?"),
                  {int(c.perProduct), Hall});
        db().exec(QStringLiteral("UPDATE Q_Customer SET auto_ind = ? WHERE HESADI = ?"), {c.autoInd, customer});
        db().exec(
            QStringLiteral("UPDATE Q_master_table SET HESADI = ?, indpercent = ?, manindyuz = ?, servpercent = ?, "
                           "manser = ?, kuv_tut = ? WHERE hall_name = ? AND Masa = ?"),
            {customer, c.indpercent, c.manindyuz, c.servpercent, c.manser, c.kuv_tut, Hall, Table});
        Totals(db()).recompute(Hall, Table, TotalsKind::CurrentTable);

        const QList<InvoiceGroup> groups = InvoiceQueries(db(), {Hall, Table}).fatbul();
        ASSERT_EQ(groups.size(), 2);
        EXPECT_EQ(groups[0].KDV, 10);
        EXPECT_EQ(cents(groups[0].NETFIYAT), c.netKofte);
        EXPECT_EQ(cents(groups[0].kdvsi), c.vatKofte);
        EXPECT_EQ(groups[1].KDV, 20);
        EXPECT_EQ(cents(groups[1].NETFIYAT), c.netAyran);
        EXPECT_EQ(cents(groups[1].kdvsi), c.vatAyran);
        const InvoiceOpening opening = openInvoice(db(), invoiceRequest(context()));
        double charged = 0;
        for (const InvoiceGroup &g : groups)
            charged += g.NETFIYAT + g.kdvsi;
        EXPECT_EQ(cents(charged), cents(opening.subtotal - opening.serviceAndCover));
    }
}

TEST(InvoiceRounding, OneDecimalHalvesAwayFromZero) {
    const struct {
        double value, rounded;
    } cases[] = {{0.05, 0.1}, {0.15, 0.2}, {2.25, 2.3}, {-0.05, -0.1}, {16.2, 16.2}, {16.24, 16.2}, {99.95, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(cents(roundToTenth(c.value)), cents(c.rounded)) << c.value;
}

// 16 groups reach a count of 24: no break and two empty lines before the totals; 17 reach 25: the marker
// right after the seventeenth group, the second-sheet head, the notice once, 13 empty lines.
TEST_F(InvoiceTest, SeventeenGroupsBreakThePageAfterTheLastGroup) {
    const struct {
        int groups;
        bool breaks;
        int blanks;
    } cases[] = {{16, false, 2}, {17, true, 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        db().exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {Hall, Table});
        db().exec(QStringLiteral("DELETE FROM Q_ITEMS WHERE KODU = 'G'"));
        prompts.sheets.clear();
        buildGroups(c.groups);
        ASSERT_TRUE(print());
        const QStringList lines = printedLines(spooled());
        const int first = int(lines.indexOf(QStringLiteral("Grup 01") + QString(12, u' ') + QStringLiteral("8,5")));
        ASSERT_EQ(first, 18);
        int at = first + c.groups;
        EXPECT_TRUE(lines[at - 1].startsWith(QStringLiteral("Grup %1").arg(c.groups)));
        if (c.breaks) {
            EXPECT_EQ(lines.mid(at, 6), (QStringList{PageBreakMarker, "", "", "16.12.2026  / 12:30:00", "",
                                                     "------------------- ---- ----------"}));
            at += 6;
        }
        EXPECT_EQ(lines.count(PageBreakMarker), c.breaks ? 1 : 0);
        EXPECT_EQ(prompts.sheets, c.breaks ? QStringList{bills::NewSheet.instruction} : QStringList{});
        EXPECT_EQ(lines.mid(at, c.blanks), QStringList(c.blanks, QString()));
        EXPECT_TRUE(lines[at + c.blanks].startsWith(QStringLiteral("KDV 18"))) << lines[at + c.blanks].toStdString();
    }
}

// No table: nothing. Kitchen lines waiting: the bill print's refusal and nothing printed.
TEST_F(InvoiceTest, NoTableOrWaitingKitchenLinesPrintNothing) {
    buildTable();
    context().masano.clear();
    EXPECT_FALSE(print());
    EXPECT_TRUE(prompts.told.isEmpty());
    putContext();
    db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr, iade) "
                             "VALUES (?, ?, 'Çay', 'BAR', 1, 'gonder', 0)"),
              {Hall, Table});
    EXPECT_FALSE(print());
    EXPECT_EQ(prompts.told, QStringList{bills::WaitingToSend.instruction});
    EXPECT_EQ(bills::WaitingToSend.title, QStringLiteral("D İ K K A T . . ."));
    EXPECT_FALSE(QFile::exists(officialPrinter()));
    EXPECT_TRUE(spooled().isEmpty());
}

class InvoiceWindowTest : public InvoiceTest {
protected:
    Tfatura_frm *open() {
        Tfatura_frm *w = windows.fatura_frm;
        w->setPause(&pause);
        w->setSpoolDir(database.dir());
        w->show();
        return w;
    }
    QString text(Tfatura_frm *w, const char *name) { return test::child<QLineEdit>(w, name)->text(); }
};

// "Ekran" prints on the printer chosen in the print dialog; a cancelled dialog prints nothing.
TEST_F(InvoiceWindowTest, ScreenPrintGoesToThePrinterChosen) {
    buildTable(10);
    Tfatura_frm *w = open();
    test::child<QLineEdit>(w, "Txtisim")->setText(QStringLiteral("Çağrı Öz"));
    test::InstalledLayout cwd;
    ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();
    const QString pdf = QDir(database.dir()).filePath(QStringLiteral("fatura.pdf"));

    DialogAnswers::push(AnswerCancel);
    w->btn2Click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("print"));
    EXPECT_FALSE(QFile::exists(pdf));

    DialogAnswers::pushText(pdf);
    w->btn2Click();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_FALSE(DialogAnswers::hasPending());
    w->hide();
}

// The caption, the service and subtotal, the buyer from the table's card (or none for a walk-in), the
// VAT grid and the edit limits.
TEST_F(InvoiceWindowTest, OpensOnTheTableWithItsCustomer) {
    buildTable(0, 5);
    db().exec(QStringLiteral("UPDATE Q_master_table SET manser = 2, kuv_tut = 30 WHERE hall_name = ? AND Masa = ?"),
              {Hall, Table});
    db().exec(QStringLiteral("UPDATE Q_Customer SET Verda = 'Moda', Verno = '987' WHERE HESADI = 'Deniz Yılmaz'"));
    context().panel.cari_ed = QStringLiteral("Deniz Yılmaz");
    Tfatura_frm *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fatura Masa No:..22 Masa Adı:..Pencere  Garson:..Ümit Işık"));
    EXPECT_EQ(text(w, "Txtisim"), QStringLiteral("Deniz Yılmaz"));
    EXPECT_EQ(text(w, "txtAdres"), QStringLiteral("Moda Cad. 5 Kadıköy"));
    EXPECT_EQ(text(w, "txtMusVd"), QStringLiteral("Moda"));
    EXPECT_EQ(text(w, "txtMusVdNo"), QStringLiteral("987"));
    EXPECT_EQ(text(w, "edtservis"), QStringLiteral("43,30")); // 226 x 5 % + 2 + 30
    EXPECT_EQ(test::child<QLabel>(w, "lblgizli")->text(), QStringLiteral("43,30"));
    EXPECT_EQ(test::child<QTableWidget>(w, "cxGrid1")->rowCount(), 2);
    // The date and time as the system shows them, whatever the machine's locale.
    EXPECT_EQ(test::child<QDateEdit>(w, "tarih")->text(), QStringLiteral("16.12.2026"));
    EXPECT_EQ(test::child<QTimeEdit>(w, "saat")->text(), QStringLiteral("12:30:00"));
    const struct {
        const char *name;
        int limit;
    } limits[] = {{"Txtisim", 79}, {"txtAdres", 150}, {"txtAdres2", 50}, {"txtMusVd", 40}, {"txtMusVdNo", 40}};
    for (const auto &l : limits)
        EXPECT_EQ(test::child<QLineEdit>(w, l.name)->maxLength(), l.limit) << l.name;
    w->hide();

    context().panel.cari_ed = QStringLiteral("Günlük Müsteri");
    w->show();
    for (const char *name : {"Txtisim", "txtAdres", "txtAdres2", "txtMusVd", "txtMusVdNo", "edtkart"})
        EXPECT_TRUE(text(w, name).isEmpty()) << name;
    w->hide();
}

// "Yazdır" prints the folded copies of what was typed.
TEST_F(InvoiceWindowTest, PrintsWhatWasTyped) {
    buildTable();
    Tfatura_frm *w = open();
    const InvoiceBuyer b = buyer();
    test::child<QLineEdit>(w, "Txtisim")->setText(b.name);
    test::child<QLineEdit>(w, "txtAdres")->setText(b.address);
    test::child<QLineEdit>(w, "txtAdres2")->setText(b.address2);
    test::child<QLineEdit>(w, "txtMusVd")->setText(b.taxOffice);
    test::child<QLineEdit>(w, "txtMusVdNo")->setText(b.taxNumber);
    test::child<QPushButton>(w, "tmu295")->click();
    EXPECT_EQ(spooled(), golden(QStringLiteral("invoice_two_rates.txt")));
    w->hide();
}

// "Ekran" binds the buyer unchanged, the card masked, and the VAT rows to the template; a missing
// template prints nothing and says nothing.
TEST_F(InvoiceWindowTest, TemplateGetsTheBuyerAndTheVatRows) {
    buildTable(10);
    Tfatura_frm *w = open();
    int printed = 0;
    w->setReportPrinter([&](report::Report &) { ++printed; });
    test::child<QLineEdit>(w, "Txtisim")->setText(QStringLiteral("Çağrı Öz"));
    test::child<QLineEdit>(w, "edtkart")->setText(QStringLiteral("4111222233334444"));
    test::child<QCheckBox>(w, "chk1")->setChecked(true);

    {
        // The folder the program runs in; without its invoice template nothing is printed.
        test::InstalledLayout cwd;
        ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();
        ASSERT_TRUE(QFile::rename(QStringLiteral("reports/invoice.fr3"), QStringLiteral("invoice.fr3.kenarda")));
        w->btn2Click();
        EXPECT_EQ(printed, 0);
        ASSERT_TRUE(QFile::rename(QStringLiteral("invoice.fr3.kenarda"), QStringLiteral("reports/invoice.fr3")));
        w->btn2Click();
        EXPECT_EQ(printed, 1);
    }

    const report::Report &r = w->fatura();
    EXPECT_TRUE(r.parsed().errors.isEmpty()) << r.parsed().errors.join(u'\n').toStdString();
    const report::Dataset &sahte = r.datasets()[QStringLiteral("frxDBDataset3")];
    ASSERT_EQ(sahte.rows.size(), 1);
    EXPECT_EQ(sahte.value(0, QStringLiteral("unvan")).toString(), QStringLiteral("Çağrı Öz"));
    EXPECT_EQ(sahte.value(0, QStringLiteral("kart")).toString(), QStringLiteral("************4444"));
    EXPECT_EQ(sahte.value(0, QStringLiteral("kileodendi")).toString(), QStringLiteral("Kredi Kartı ile tahsil edildi"));
    EXPECT_EQ(cents(sahte.value(0, QStringLiteral("alttut")).toDouble()), 20340);
    EXPECT_EQ(sahte.value(0, QStringLiteral("innd")).toDouble(), 0); // "Ind. Göster" is never ticked
    EXPECT_EQ(sahte.value(0, QStringLiteral("tar")).toDate(), QDate(2026, 12, 16));
    EXPECT_EQ(r.datasets()[QStringLiteral("dtys")].rows.size(), 2);
    EXPECT_EQ(r.datasets()[QStringLiteral("kdvler")].rows.size(), 2);
    EXPECT_TRUE(r.toPlainText().contains(QStringLiteral("Çağrı Öz")));
    w->hide();
}

// "Cari  Seç": the chosen card fills the four edits; the table's customer stays.
TEST_F(InvoiceWindowTest, PickerFillsTheBuyerAndLeavesTheTable) {
    buildTable();
    Tfatura_frm *w = open();
    const QStringList before = snapshot();
    const auto modal = test::whenModalShown([](QWidget *picker) {
        test::child<QLineEdit>(picker, "Edit2")->setText(QStringLiteral("Deniz"));
        test::child<QPushButton>(picker, "btn5")->click();
    });
    test::child<QPushButton>(w, "btn1")->click();
    EXPECT_EQ(text(w, "Txtisim"), QStringLiteral("Deniz Yılmaz"));
    EXPECT_EQ(text(w, "txtAdres"), QStringLiteral("Moda Cad. 5 Kadıköy"));
    EXPECT_TRUE(context().panel.cari_ed.isEmpty());
    EXPECT_EQ(snapshot(), before);
    w->hide();
}

// The payment window's "&Fatura" opens the invoice on the current table; "&Kapat" closes it.
TEST_F(InvoiceWindowTest, PaymentWindowOpensTheInvoice) {
    buildTable();
    QString caption;
    const auto modal2 = test::whenModalShown([&](QWidget *modal) {
        caption = modal->windowTitle();
        test::child<QPushButton>(modal, "btncmdiptal")->click();
    });
    test::child<QPushButton>(windows.hesap_frm, "btn3")->click();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Fatura Masa No:..22 "))) << caption.toStdString();
    EXPECT_FALSE(windows.fatura_frm->isVisible());
}

} // namespace
} // namespace molvet
