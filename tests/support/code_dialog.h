#pragma once

#include "app/sifresor/sifresor_frm.h"
#include "support/dialogs.h"
#include "support/keypad_typing.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <optional>

namespace molvet::test {

// Answers the code dialog each time it is shown, from the codes queued: with answerCodeDialog, at most
// perShowing of them a showing (0: as many as the dialog stays open for); a dialog still open after
// them, or shown with none queued, is closed with "Close". Codes not typed wait for the next showing.
class CodeDialogAnswerer : public QObject {
public:
    explicit CodeDialogAnswerer(Tsifresor_frm *dialog, int perShowing = 0)
        : m_dialog(dialog), m_perShowing(perShowing) {
        dialog->installEventFilter(this);
    }
    std::deque<QString> codes;
    // The dialog's mode (Tag) at each showing, oldest first.
    QList<int> shownModes;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            shownModes.append(m_dialog->Tag());
            QTimer::singleShot(0, m_dialog, [this] { answer(); });
        }
        return false;
    }

private:
    void answer() {
        int typed = 0;
        try {
            answerCodeDialog(m_dialog, [this, &typed]() -> std::optional<QString> {
                if (codes.empty() || (m_perShowing > 0 && typed == m_perShowing))
                    return std::nullopt;
                ++typed;
                QString code = codes.front();
                codes.pop_front();
                return code;
            });
        } catch (const std::exception &e) {
            ADD_FAILURE() << "answering the code dialog: " << e.what();
            closeModal(m_dialog);
        }
    }
    Tsifresor_frm *m_dialog;
    int m_perShowing;
};

} // namespace molvet::test
