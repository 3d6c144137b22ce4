#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace molvet::test {

// Thrown by child() when a window lacks the widget a test reaches for. GoogleTest reports an exception
// that leaves a test's body or fixture as a failure of the case and goes on with the next case.
class MissingChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The child of window with this objectName and type. A missing one stops the case (MissingChild),
// so that test::child<QPushButton>(w, "x")->click() fails the case instead of crashing the program.
template <class T> T *child(const QObject *window, const QString &name) {
    T *c = window ? window->findChild<T *>(name) : nullptr;
    if (!c)
        throw MissingChild("no " + name.toStdString() + " in " +
                           (window ? window->objectName().toStdString() : std::string("a null window")));
    return c;
}

} // namespace molvet::test
