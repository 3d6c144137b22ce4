#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace molvet::test {

// Closes a modal window as its own "Close" would (a dialog is rejected).
inline void closeModal(QWidget *modal) {
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// The watch that whenModalShown returns: it looks for the modal window until the modal came, the time
// ran out or the watch goes. A watch that goes (at the latest with its test case) without its modal
// having come fails the case, unless it was cancelled; its timer never outlives it, so a case's
// function never runs in a later case.
class [[nodiscard]] ModalWatch {
public:
    ModalWatch() = default;
    ModalWatch(std::function<void(QWidget *)> fn, int timeoutMs) : m_state(std::make_shared<State>()) {
        m_state->timer = new QTimer;
        m_state->timeoutMs = timeoutMs;
        QObject::connect(m_state->timer, &QTimer::timeout, [state = std::weak_ptr<State>(m_state), fn = std::move(fn)] {
            const std::shared_ptr<State> s = state.lock();
            if (!s)
                return;
            s->waitedMs += s->timer->interval();
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                s->timer->stop();
                s->shown = true;
                runInModal(modal, fn);
            } else if (s->waitedMs > s->timeoutMs) {
                s->timer->stop();
            }
        });
        m_state->timer->start(20);
    }
    ModalWatch(ModalWatch &&other) noexcept : m_state(std::move(other.m_state)) {}
    ModalWatch &operator=(ModalWatch &&other) noexcept {
        if (this != &other) {
            finish();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;
    ~ModalWatch() { finish(); }

    // Whether the modal came (its function has been called or is running).
    bool shown() const { return m_state && m_state->shown; }
    // Stops looking; a modal that never came is then no failure.
    void cancel() {
        if (m_state) {
            m_state->timer->stop();
            m_state.reset();
        }
    }

private:
    struct State {
        // Deleted later: the state may go while its timer's own signal runs the function.
        ~State() {
            timer->stop();
            timer->deleteLater();
        }
        QTimer *timer = nullptr;
        int timeoutMs = 0;
        int waitedMs = 0;
        bool shown = false;
    };
    void finish() {
        if (!m_state)
            return;
        m_state->timer->stop();
        if (!m_state->shown)
            ADD_FAILURE() << "the modal window that the test waited for was never shown";
        m_state.reset();
    }

    // A failure that stops fn (test::child finding nothing) must not leave through the modal's event
    // loop: it fails the case and the modal is closed, so that the call that opened it returns.
    static void runInModal(QWidget *modal, const std::function<void(QWidget *)> &fn) {
        try {
            fn(modal);
            return;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "in the modal window " << modal->objectName().toStdString() << ": " << e.what();
        }
        closeModal(modal);
    }

    std::shared_ptr<State> m_state;
};

// Runs fn once the next modal window is shown (from inside its event loop), so a test can click in a
// dialog that blocks the call that opened it. Gives up after timeoutMs; keep the watch for as long as
// the modal may come (a watch set up in fn for a later modal is kept outside fn).
inline ModalWatch whenModalShown(std::function<void(QWidget *)> fn, int timeoutMs = 5000) {
    return ModalWatch(std::move(fn), timeoutMs);
}

} // namespace molvet::test
