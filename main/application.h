#pragma once

#include <QApplication>

namespace molvet {

// The program's application object. A database error that reaches the event loop from a window's
// handler is shown in the standard error box, and the program goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace molvet
