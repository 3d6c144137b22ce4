// The transfers from the main window: "Masa Transfer" and "Ürün Transfer" set the pending transfer, the
// next click on the map (in whatever hall it shows) moves the bill or the line there, with the code
// dialog, the confirmation and the quantity pad on the way; the refusals and cancellations.
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/indt/indt_frm.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/dialog_answers.h"
#include "tableservice/anamenu/table_map_view.h"
#include "tableservice/transfer/transfers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Bahce = QString::fromUtf8(SampleRestaurant::Garden);
const QString Ayse = QString::fromUtf8(SampleRestaurant::CashierName);
const QString Ali = QStringLiteral("Ali Garson");

void press(QWidget *window, const char *name) {
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

struct TransferWindow : test::FloorTest {
    Tanamenu_frm *w = nullptr;
    std::unique_ptr<QTimer> watch;
    // What the code dialog and the pad are answered, in turn ("" closes them), and the modes they were in.
    QStringList answers;
    QList<int> modes;

    void SetUp() override {
        test::FloorTest::SetUp();
        w = main.get();
        context().lblpcadi = Terminal;
        context().cash_ed = Ayse;
        w->setPos_ed(Salon);
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [this] { answerModal(); });
        watch->start(20);
    }
    void TearDown() override {
        watch.reset();
        test::FloorTest::TearDown();
    }

    void answerModal() {
        QWidget *modal = QApplication::activeModalWidget();
        const bool code = modal == windows.sifresor_frm;
        const bool pad = modal == windows.indt_frm;
        if (!(code || pad) || !modal->isVisible())
            return;
        modes << (code ? windows.sifresor_frm->Tag() : windows.indt_frm->Tag());
        const QString next = answers.isEmpty() ? QString() : answers.takeFirst();
        if (next.isEmpty()) {
            press(modal, "btnIptal");
            return;
        }
        press(modal, "btnSil");
        test::typeOnKeypad(modal, next);
        press(modal, "btnGiris");
    }

    void clickTable(const QString &hall, const QString &table) {
        w->setPos_ed(hall);
        QTableWidget *grid = test::child<QTableWidget>(w, "grid");
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem *item = grid->item(r, c);
                    item && item->data(TableMapView::TableNumberRole).toString() == table) {
                    w->gridClickCell(r, c);
                    return;
                }
        ADD_FAILURE() << "no cell for table " << table.toStdString();
    }
    void occupy(const QString &hall, const QString &table, double total) {
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, total = ?, subtotal = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Ali, Ali, total, total, hall, table});
    }
    void addLine(const QString &hall, const QString &table, const QString &name, double adet, double price) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total, yaz) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                  {hall, table, name, adet, price, adet * price});
    }
    QStringList lines(const QString &hall, const QString &table) {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT ReceteAdi, adet FROM Q_master_detay "
                                                            "WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                                             {hall, table}))
            out << r.value(0).toString() + QLatin1Char(' ') + QString::number(r.value(1).toDouble());
        return out;
    }
    // Selects the line of the lines grid with this name.
    void selectLine(const QString &name) {
        QTableView *grid = test::child<QTableView>(w, "cxGrid1");
        QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == name) {
                    grid->setCurrentIndex(model->index(r, 0));
                    return;
                }
        ADD_FAILURE() << "no line " << name.toStdString();
    }
};

// A code-guarded table transfer from SALON 3 onto the occupied BAHÇE 21: the click in the other hall
// moves the bill and the target becomes the current table, its panel showing the merged lines.
TEST_F(TransferWindow, TableTransferAcrossHalls) {
    db().exec(QStringLiteral("UPDATE Q_Admin SET ask_bill_trnsfer = 1 WHERE hall_name = ?"), {Salon});
    occupy(Salon, "3", 100);
    addLine(Salon, "3", "Izgara Köfte", 1, 100);
    occupy(Bahce, "21", 40);
    addLine(Bahce, "21", "Ayran", 2, 20);

    clickTable(Salon, "3");
    answers = {QString::fromLatin1(SampleRestaurant::CashierCode)};
    press(w, "btn_hes_trans");
    EXPECT_EQ(modes, QList<int>{CodeMode::TransferRight});
    EXPECT_EQ(context().edtmasa, "3");
    EXPECT_EQ(context().edtsalon, Salon);

    DialogAnswers::clear();
    DialogAnswers::push(transfer_prompts::AnswerGoOn);
    clickTable(Bahce, "21");
    ASSERT_EQ(DialogAnswers::shown().size(), 1);
    const ShownDialog asked = DialogAnswers::lastShown();
    EXPECT_EQ(asked.title, "MASA TRANSFER");
    EXPECT_EQ(asked.instruction, "21  Nolu Masaya  3   Nolu Masadan");
    EXPECT_EQ(asked.content, "Hesap Transfer Etmek istiyormusunuz?");
    EXPECT_EQ(asked.buttons, (QStringList{"Devam Et Onaylıyorum", "İşlemi İptal Et"}));

    EXPECT_EQ(lines(Bahce, "21"), (QStringList{"Ayran 2", "Izgara Köfte 1"}));
    EXPECT_TRUE(lines(Salon, "3").isEmpty());
    EXPECT_TRUE(context().edtmasa.isEmpty());
    EXPECT_TRUE(context().edtsalon.isEmpty());
    EXPECT_EQ(context().currentTable(), (TableRef{Bahce, "21"}));
    EXPECT_EQ(context().masahar.total, 140);
    EXPECT_EQ(test::child<QTableView>(w, "cxGrid1")->model()->rowCount(), 2);
    // The audit row names the user who gave the code.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT garson FROM Q_bugs WHERE sebep = 'H.Trans'")).toString(), Ayse);
}

// 2 of 3 teas from SALON 1 onto the free SALON 2: confirmation, the waiter's code for the free table,
// the quantity on the pad.
TEST_F(TransferWindow, ItemTransferOntoAFreeTableAsksWaiterAndQuantity) {
    occupy(Salon, "1", 160);
    addLine(Salon, "1", "Izgara Köfte", 1, 100);
    addLine(Salon, "1", "Çay", 3, 20);

    clickTable(Salon, "1");
    selectLine("Çay");
    press(w, "btn_trans");
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_EQ(context().edtumasa, "1");

    DialogAnswers::clear();
    DialogAnswers::push(transfer_prompts::AnswerGoOn);
    answers = {QString::fromLatin1(SampleRestaurant::RightsWaiterCode), "2"};
    clickTable(Salon, "2");
    EXPECT_EQ(modes, (QList<int>{CodeMode::AnyUserCode, PadMode::TransferQuantity}));
    ASSERT_EQ(DialogAnswers::shown().size(), 1);
    EXPECT_EQ(DialogAnswers::lastShown().title, "URUN TRANSFER");
    EXPECT_EQ(DialogAnswers::lastShown().content, "Çay... İsimli Ürünü Transfer Etmek istiyormusunuz?");

    EXPECT_EQ(lines(Salon, "1"), (QStringList{"Izgara Köfte 1", "Çay 1"}));
    EXPECT_EQ(lines(Salon, "2"), QStringList{"Çay 2"});
    const TableHeader target = readHeader(db(), {Salon, "2"});
    EXPECT_EQ(target.waiter, "Veli Garson");
    EXPECT_EQ(target.total, 40);
    EXPECT_EQ(readHeader(db(), {Salon, "1"}).total, 120);
    EXPECT_TRUE(context().edtumasa.isEmpty());
    EXPECT_TRUE(context().edtpos.isEmpty());
}

// What ends a pending transfer without moving anything, and what keeps it pending.
TEST_F(TransferWindow, RefusalsAndCancellations) {
    occupy(Salon, "1", 160);
    addLine(Salon, "1", "Çay", 3, 20);
    addLine(Salon, "1", "Izgara Köfte", 1, 100);
    const QStringList before = lines(Salon, "1");
    struct Case {
        const char *what;
        const char *button;
        const char *target;
        int answer;          // the task dialog's answer: the confirmation's, or "Tamam" of a refusal
        QStringList answers; // the code dialog's and the pad's
        const char *told;    // the refusal told, if any
        bool pending;        // the transfer is still pending afterwards
    } cases[] = {
        {"table onto itself", "btn_hes_trans", "1", AnswerTamam, {}, "Masa Transferinde Aynı Masa Olamaz", false},
        {"table transfer cancelled", "btn_hes_trans", "2", transfer_prompts::AnswerCancel, {}, nullptr, false},
        {"item onto its own table", "btn_trans", "1", AnswerTamam, {}, "Transfer Edilecek Masa Aynı Olamaz", false},
        {"item transfer cancelled", "btn_trans", "2", transfer_prompts::AnswerCancel, {}, nullptr, false},
        {"no waiter for the free table", "btn_trans", "2", transfer_prompts::AnswerGoOn, {""}, nullptr, true},
        {"no quantity", "btn_trans", "2", transfer_prompts::AnswerGoOn, {"4444", ""}, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        context().edtmasa.clear();
        context().edtumasa.clear();
        clickTable(Salon, "1");
        selectLine("Çay");
        press(w, c.button);
        DialogAnswers::clear();
        DialogAnswers::push(c.answer);
        answers = c.answers;
        clickTable(Salon, QString::fromLatin1(c.target));
        EXPECT_FALSE(DialogAnswers::hasPending());
        if (c.told) {
            EXPECT_EQ(DialogAnswers::lastShown().instruction, QString::fromUtf8(c.told));
        }
        EXPECT_EQ(!context().edtmasa.isEmpty() || !context().edtumasa.isEmpty(), c.pending);
        EXPECT_EQ(lines(Salon, "1"), before);
        EXPECT_TRUE(lines(Salon, "2").isEmpty());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")).toInt(), 0);
    }
}

} // namespace
