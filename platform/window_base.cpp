/*
 * Provides the common life cycle of the program's dialogs. A derived constructor calls
 * buildContentsOrDefer(), which builds at once or, while a ContentsAtFirstShow lives, leaves the
 * work to the first setVisible(true) or ensureContents(). Contents are therefore in place before
 * the show event leads to FormShow().
 */
#include "window_base.h"

#include "platform/inilang2.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QShowEvent>

namespace molvet {

namespace {
// How many ContentsAtFirstShow live (windows are built on the GUI thread only).
int g_contentsAtFirstShow = 0;
} // namespace

MolvetWindow::ContentsAtFirstShow::ContentsAtFirstShow() {
    // A count rather than a flag, so that with nested objects the end of the inner one leaves the
    // deferral on.
    ++g_contentsAtFirstShow;
}

MolvetWindow::ContentsAtFirstShow::~ContentsAtFirstShow() {
    --g_contentsAtFirstShow;
}

MolvetWindow::MolvetWindow(const QString &objectName, const QString &title, const Traits &traits, QWidget *parent)
    : QDialog(parent), m_traits(traits) {
    setObjectName(objectName);
    setWindowTitle(title);
    keepOnScreen(this);
    if (traits.taskDialog) {
        TaskDialog1 = new TaskDialog(this);
        TaskDialog1->setObjectName(QStringLiteral("TaskDialog1"));
    }
}

void MolvetWindow::buildContentsOrDefer() {
    // Without this mark ensureContents() does nothing, which is right for windows that build
    // everything in their constructors.
    m_buildsContents = true;
    if (g_contentsAtFirstShow == 0)
        ensureContents();
}

void MolvetWindow::ensureContents() {
    if (!m_buildsContents || m_contentsBuilt)
        return;
    // Set first: the building may show a part of the window or ask for its controls.
    m_contentsBuilt = true;
    buildContents();
}

void MolvetWindow::setVisible(bool visible) {
    // Must come before the base call, which delivers the show event and with it FormShow().
    if (visible)
        ensureContents();
    QDialog::setVisible(visible);
}

void MolvetWindow::reject() {
    // QDialog sends both Escape and the title bar's close through reject(), so ignoring it here
    // keeps the window open in both cases.
    if (m_traits.escapeCloses)
        QDialog::reject();
}

void MolvetWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void MolvetWindow::translationDone() {
    if (m_traits.translated)
        TranslateWindow(this);
}

void MolvetWindow::tell(const TaskText &text) {
    // Needs the taskDialog trait, as ask() does: without it TaskDialog1 stays null.
    runTask(*TaskDialog1, text, {{AnswerTamam, QStringLiteral("Tamam")}});
}

int MolvetWindow::ask(const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    return runTask(*TaskDialog1, text, answers, defaultId);
}

QString conversionErrorText(const QString &entry) {
    return QStringLiteral("'%1' geçerli bir sayı değil").arg(entry);
}

void MolvetWindow::conversionError(const QString &entry) {
    showWarning(this, QStringLiteral("Hata"), conversionErrorText(entry));
}

} // namespace molvet
