#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace molvet {

struct Gauges;

// The management page of the main window (component `syonet`): the best-sellers bar, the management
// entries and the gauges. A press on an entry is reported by entryClicked with the entry's control name
// (the name of the menu table, management::entries()); the main window runs the entry's handler.
class ManagementPage : public QWidget {
    Q_OBJECT
public:
    explicit ManagementPage(QWidget *parent = nullptr);

    // Shows the figures that were read; a failed read sets the occupancy gauge to 0.
    void showGauges(const Gauges &gauges);

Q_SIGNALS:
    void entryClicked(const QString &control);

private:
    static constexpr int EntriesPerRow = 3;
    QProgressBar *mybar = nullptr;
    QProgressBar *gosterge = nullptr, *gosterge2 = nullptr, *gosterge3 = nullptr;
};

} // namespace molvet
