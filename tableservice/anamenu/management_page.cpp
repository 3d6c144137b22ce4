/*
 * Builds the management page and paints the figures handed to it. The constructor stacks the
 * best-sellers bar, a grid of entry buttons and three labelled gauges; a press on a button leaves
 * the page as a signal carrying the button's object name, so no entry is run here. showGauges
 * later updates the same four bars from a Gauges value and may be called repeatedly, each call
 * changing only the figures that were read.
 */
#include "management_page.h"

#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/touch_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace molvet {

ManagementPage::ManagementPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("syonet"));
    mybar = new QProgressBar(this);
    mybar->setObjectName(QStringLiteral("mybar"));
    mybar->setTextVisible(true);
    // A range of 0 to 0 would make Qt draw a busy indicator, so the empty bar spans 0 to 1.
    mybar->setRange(0, 1);
    mybar->setValue(0);
    mybar->setFormat(QString());
    // Room for the best sellers on two lines, where three names do not fit on one.
    mybar->setMinimumHeight(2 * mybar->fontMetrics().lineSpacing() + 6);

    const struct {
        const char *name;
        const char *caption;
    } entries[] = {{"AdvGlowButton8", "Yeni Cari "},
                   {"AdvGlowButton5", "Cari Işlem"},
                   {"barsay", "Bar Sayım"},
                   {"AdvGlowButton9", "Ayarlar"},
                   {"subesip", "Şube Sipariş"},
                   {"AdvGlowButton15", "Ürün - Grup Listesi"},
                   {"AdvGlowButton7", "Kullanıcı Tanımları"},
                   {"AdvGlowButton12", "Loglar"},
                   {"AdvGlowButton14", "Kasa Işlemleri"},
                   {"AdvGlowButton3", "Adisyon Kontrol"},
                   {"AdvGlowButton10", "Günsonu Raporları"},
                   {"AdvGlowButton13", "Grafikler"},
                   {"AdvGlowButton11", "Cari Data Güncelle"},
                   {"clayar", "Client Setup"},
                   {"subeayar", "Şube Ayarları"},
                   {"AdvGlowButton16", "Admin"}};
    // Three entries a row, "Kur Girisi" and "Rezervasyon" after the others, the gauges below them: every
    // entry stays on an 800 x 600 screen.
    auto *grid = new QGridLayout;
    grid->setSpacing(3);
    int i = 0;
    // The lambda keeps the bare pointer to the name, not a copy of the text. This holds because
    // the names passed are string literals, which outlive the page; a temporary string's buffer
    // would dangle by the time of the click.
    auto entry = [this](const char *name, const QString &caption) {
        QPushButton *button = makeTouchButton(this, name, caption);
        connect(button, &QPushButton::clicked, this, [this, name] { Q_EMIT entryClicked(QString::fromLatin1(name)); });
        return button;
    };
    // The running index gives the cell: 7 goes to row 2, column 1. The list order is therefore the
    // order on screen.
    for (const auto &e : entries) {
        grid->addWidget(entry(e.name, QString::fromUtf8(e.caption)), i / EntriesPerRow, i % EntriesPerRow);
        ++i;
    }
    for (int c = 0; c < EntriesPerRow; ++c)
        grid->setColumnStretch(c, 1);

    // The maximum limits only the length of the bar; the text is set separately and can show a
    // larger figure.
    auto gauge = [this](const char *name, int maximum) {
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(0, maximum);
        bar->setValue(0);
        bar->setTextVisible(true);
        return bar;
    };
    gosterge3 = gauge("gosterge3", 10000);
    gosterge = gauge("gosterge", 100);
    gosterge2 = gauge("gosterge2", 50000);
    gosterge3->setFormat(formatGauge(0));
    gosterge->setFormat(QStringLiteral("0%"));
    gosterge2->setFormat(formatGauge(0));

    // Each bar beside its caption's label, the label named after the bar.
    auto *bars = new QGridLayout;
    bars->setSpacing(4);
    bars->setColumnStretch(1, 1);
    auto labelled = [this, bars](QProgressBar *bar, const char *caption) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(bar->objectName() + QStringLiteral("_lbl"));
        label->setBuddy(bar);
        // Read once before either widget is added: adding the label makes the grid grow, and a
        // second call would put the bar one row lower than its label.
        const int row = bars->rowCount();
        bars->addWidget(label, row, 0);
        bars->addWidget(bar, row, 1);
    };
    // The sixteen entries above leave i at 16, so these two buttons take columns 1 and 2 of row 5
    // and complete that row. Adding an entry to the list shifts both.
    grid->addWidget(entry("yazarkasa", QStringLiteral("Kur Girisi")), i / EntriesPerRow, i % EntriesPerRow);
    ++i;
    grid->addWidget(entry("btnrezerve", QStringLiteral("Rezervasyon")), i / EntriesPerRow, i % EntriesPerRow);

    // The best sellers need the page's whole width: their label stands above the bar.
    auto *best = new QVBoxLayout;
    best->setSpacing(1);
    auto *bestLabel = new QLabel(QStringLiteral("En Çok Satanlar"), this);
    bestLabel->setObjectName(QStringLiteral("mybar_lbl"));
    bestLabel->setBuddy(mybar);
    best->addWidget(bestLabel);
    best->addWidget(mybar);
    labelled(gosterge3, "Ortalama Masa");
    labelled(gosterge, "Doluluk");
    labelled(gosterge2, "Açık Toplam");

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(4);
    v->addLayout(best);
    v->addLayout(grid);
    v->addLayout(bars);
    // The stretch takes the spare height, which keeps the three blocks together at the top.
    v->addStretch(1);
}

// An empty figure leaves its bar as it was, so after a partial read older values can stand beside
// new ones.
void ManagementPage::showGauges(const Gauges &g) {
    auto show = [](QProgressBar *bar, double value, const QString &text) {
        // Clamped while still a double, since converting an out-of-range double to int is
        // undefined, and because QProgressBar ignores a value outside its range. A total of
        // 62340.5 fills the bar at 50000 while its text reads "62340,50".
        bar->setValue(int(std::clamp(std::round(value), double(bar->minimum()), double(bar->maximum()))));
        bar->setFormat(text);
    };
    if (g.total)
        show(gosterge2, *g.total, formatGauge(*g.total));
    if (g.average)
        show(gosterge3, *g.average, formatGauge(*g.average));
    if (g.occupancy)
        show(gosterge, *g.occupancy, QString::number(qRound(*g.occupancy)) + QLatin1Char('%'));
    if (g.bestSellers) {
        double total = 0;
        QStringList parts;
        for (const auto &[name, quantity] : *g.bestSellers) {
            total += quantity;
            // Whole quantities lose their decimals: 12 shows as "12", while 2.5 stays "2,50".
            parts << name + QStringLiteral(": ") + formatGauge(quantity).remove(QStringLiteral(",00"));
        }
        // The range comes first, because setValue would ignore a value above the old maximum.
        // Quantities 12, 2.5 and 3 sum to 17.5 and give 18 of 18, a full bar. An empty list gives
        // 0 of 1, an empty bar without text, and the lower limit of 1 avoids the busy indicator.
        mybar->setRange(0, std::max(1, int(std::round(total))));
        mybar->setValue(int(std::round(total)));
        mybar->setFormat(parts.join(QStringLiteral("   ")));
    }
    // Comes last so that it overrides an occupancy shown above; the other bars keep what they
    // have.
    if (g.failed)
        show(gosterge, 0, QStringLiteral("0%"));
}

} // namespace molvet
