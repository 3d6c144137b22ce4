#include "hizlihesap_frm.h"

#include "app/context.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/hesap/close_dialogs.h"
#include "platform/style.h"
#include "tableservice/anamenu/main_window_ops.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace molvet {

Thizlihesap_frm::Thizlihesap_frm(Db &db, MainWindowOps &main, QWidget *parent)
    : MolvetWindow(QStringLiteral("hizlihesap_frm"), QStringLiteral("Hızlı Hesap"),
                   {.translated = false, .escapeCloses = true, .taskDialog = true}, parent),
      m_db(db), m_main(main) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Thizlihesap_frm::buildContents() {
    resize(213, 649);
    fitToScreen(this, ScreenFit::Centred);
    DBAdvCardList1 = new QListWidget(this);
    DBAdvCardList1->setObjectName(QStringLiteral("DBAdvCardList1"));
    DBAdvCardList1->setSpacing(4);
    QFont f = DBAdvCardList1->font();
    f.setPointSize(14);
    f.setBold(true);
    DBAdvCardList1->setFont(f);
    connect(DBAdvCardList1, &QListWidget::itemClicked, this, &Thizlihesap_frm::DBAdvCardList1Click);
    // Leaving without a choice, as Escape and the title bar's close do: the table stays as it is.
    btnKapat = new TouchButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    connect(btnKapat, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBAdvCardList1, 1);
    layout->addWidget(btnKapat);
    translationDone();
}

void Thizlihesap_frm::FormShow() {
    // The bill the window closes: the table as it stands when the window opens.
    m_basis = ClosingBasis::read(m_db, m_main.context().currentTable());
    DBAdvCardList1->clear();
    for (const QString &type : Closing::quickCloseTypes(m_db)) {
        auto *card = new QListWidgetItem(type, DBAdvCardList1);
        card->setTextAlignment(Qt::AlignCenter);
        card->setSizeHint(QSize(180, 2 * TouchTargetHeight));
    }
}

void Thizlihesap_frm::DBAdvCardList1Click(QListWidgetItem *card) {
    if (!card)
        return;
    Context &context = m_main.context();
    WindowClosePrompts prompts(this, TaskDialog1, nullptr, nullptr);
    HallClosingPrints prints(m_db, bills::billRequest(context), prompts);
    Closing closing(m_db, closeRequest(context), prompts, prints.prints);
    const CloseResult result =
        closeAndKeep(context, prints.prints, [&] { return closing.closeQuick(m_basis, card->text()); });
    if (result.stop == CloseStop::SumMismatch) {
        // Told; the panel shows the table as it stands now, and the next card closes that.
        m_basis = ClosingBasis::read(m_db, context.currentTable());
        m_main.masa_yenile();
    }
    if (result.closedElsewhere) {
        context.masano.clear();
        m_main.masa_yenile();
        done(QDialog::Rejected);
        return;
    }
    if (!result.closed())
        return;
    m_main.masa_yenile();
    done(QDialog::Accepted);
}

} // namespace molvet
