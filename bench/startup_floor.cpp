// The floor of the start-up benchmark: a bare widgets program that shows one window, writes "shown"
// on standard output at its first paint and ends.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        if (m_shown)
            return;
        m_shown = true;
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_shown = false;
};
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
