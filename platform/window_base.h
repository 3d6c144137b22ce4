#pragma once

#include "platform/task_dialog.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <initializer_list>

class QShowEvent;

namespace molvet {

// The base of every window of the program. It gives the window its name (the instance name, which is
// its objectName and its section in lang.ini) and its caption, applies the translation when the window
// is one of the translated ones, calls FormShow() when the program shows the window (a show that the
// system makes on its own, such as restoring a minimised window, does not count), keeps Escape and the
// title bar's close from closing the window unless it says so, and asks and tells through the window's
// task dialog TaskDialog1 with texts given as TaskText constants.
class MolvetWindow : public QDialog {
    Q_OBJECT
public:
    struct Traits {
        // lang.ini applies to this window (see translationDone()).
        bool translated = false;
        // Escape and the title bar's close close the window as "Close" would; otherwise only the
        // window's own buttons do.
        bool escapeCloses = false;
        // The window has the component TaskDialog1 (created with the window).
        bool taskDialog = true;
    };

    MolvetWindow(const QString &objectName, const QString &title, const Traits &traits, QWidget *parent = nullptr);

    TaskDialog *taskDialog() const { return TaskDialog1; }

    // Builds the window's contents now, when they wait for the first show (see buildContents()).
    void ensureContents();
    bool contentsBuilt() const { return !m_buildsContents || m_contentsBuilt; }
    // Every show builds the contents first, when they are not built yet.
    void setVisible(bool visible) override;

    // While one lives, the windows created build their contents at their first show (or at
    // ensureContents()) instead of in their constructors: the program's start-up does no work for a
    // window the user has not opened. Without one, a window is whole when its constructor returns.
    class ContentsAtFirstShow {
    public:
        ContentsAtFirstShow();
        ~ContentsAtFirstShow();
        ContentsAtFirstShow(const ContentsAtFirstShow &) = delete;
        ContentsAtFirstShow &operator=(const ContentsAtFirstShow &) = delete;
    };

public Q_SLOTS:
    void reject() override;

protected:
    // Called when the program shows the window; the window reads its data here.
    virtual void FormShow() {}
    // The window's components (grids, charts, pages, their datasets), built once. A window that builds
    // them here ends its constructor with buildContentsOrDefer(); its methods that others call before
    // the window is shown begin with ensureContents().
    virtual void buildContents() {}
    // Builds the contents now, or leaves them for the first show while a ContentsAtFirstShow lives.
    void buildContentsOrDefer();
    void showEvent(QShowEvent *event) override;

    // Applies lang.ini to the window when it is a translated one. A window calls it once, when every
    // component exists (the end of its constructor or of its FormCreate).
    void translationDone();

    // A notice with the single button "Tamam" (answer AnswerTamam).
    void tell(const TaskText &text);
    // A question with these answers; returns the id of the answer given.
    int ask(const TaskText &text, const QList<TaskAnswer> &answers, int defaultId = -1);
    // The error box of an entry that is not a number.
    void conversionError(const QString &entry);

    TaskDialog *TaskDialog1 = nullptr;

private:
    Traits m_traits;
    bool m_contentsBuilt = false;
    bool m_buildsContents = false;
};

// One component of a static form, as its window declares it: the member that keeps it, its objectName
// and its caption (empty for a component without one).
template <class T> struct Component {
    T **member;
    const char *name;
    QString caption;
};

// Creates a static form's components of one kind from the window's table of them, in the table's
// order, each a child of parent with its name and caption; returns them in that order for the layout.
template <class T> QList<T *> makeComponents(QWidget *parent, std::initializer_list<Component<T>> table) {
    QList<T *> made;
    for (const Component<T> &c : table) {
        T *w = new T(parent);
        w->setObjectName(QString::fromLatin1(c.name));
        if (!c.caption.isEmpty())
            w->setText(c.caption);
        *c.member = w;
        made << w;
    }
    return made;
}

// The answer id of the single "Tamam" button of tell().
inline constexpr int AnswerTamam = 100;

// The text of the error box of an entry that is not a number.
QString conversionErrorText(const QString &entry);

} // namespace molvet
