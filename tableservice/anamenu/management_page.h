#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace molvet {

struct Gauges;

// The management page of the main window (component `syonet`): the best-sellers bar, the management
// entries and the gauges. The main window connects the entries to its handlers.
class ManagementPage : public QWidget {
    Q_OBJECT
public:
    explicit ManagementPage(QWidget *parent = nullptr);

    // Shows the figures that were read; a failed read sets the occupancy gauge to 0.
    void showGauges(const Gauges &gauges);

private:
    static constexpr int EntriesPerRow = 3;
    QProgressBar *mybar = nullptr;
    QProgressBar *gosterge = nullptr, *gosterge2 = nullptr, *gosterge3 = nullptr;
};

} // namespace molvet
