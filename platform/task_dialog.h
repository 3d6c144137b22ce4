#pragma once

#include "platform/task_text.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace molvet {

// A modal question or refusal: title, icon, instruction, content, expandable text, footer, an optional
// text entry and command buttons; it answers itself with its default answer after timeoutMs().
class TaskDialog : public QDialog {
    Q_OBJECT
public:
    using Icon = TaskIcon;

    explicit TaskDialog(QWidget *parent = nullptr);

    void setTitle(const QString &title) { m_title = title; }
    void setIcon(Icon icon) { m_icon = icon; }
    void setInstruction(const QString &text) { m_instruction = text; }
    void setContent(const QString &text) { m_content = text; }
    void setExpandedText(const QString &text) { m_expandedText = text; }
    // The captions of the expander link while the text is hidden and while it is shown.
    void setExpandControlTexts(const QString &collapsed, const QString &expanded);
    void setFooter(const QString &text, Icon icon = Icon::None);

    // Command buttons in the order added; without any, the dialog shows one "OK" that answers AnswerOk.
    void addButton(int id, const QString &caption);
    void clearButtons();
    // Large command links (the default) or a row of plain buttons.
    void setCommandLinks(bool commandLinks) { m_commandLinks = commandLinks; }
    // The answer given by Enter and by the time-out; without one, the first button's.
    void setDefaultAnswer(int id);
    int defaultAnswer() const;
    // Milliseconds after which an unanswered dialog answers with its default; 0 = never.
    void setTimeoutMs(int ms) { m_timeoutMs = ms < 0 ? 0 : ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // One text entry under the content (input dialogs); masked shows the typed characters as dots.
    void setInputEnabled(bool enabled, bool masked = false);
    void setInputMaxLength(int length) { m_inputMaxLength = length; }
    // An on-screen keyboard under the entry that types into it (touch terminals without a keyboard).
    void setInputKeyboard(bool shown) { m_keyboardShown = shown; }
    void setInputText(const QString &text);
    QString inputText() const;

    // Forgets every text, the buttons and their form, the default and the entry; keeps the time-out.
    void reset();

    // Shows the dialog and returns the id of the answer (taken from DialogAnswers when one is queued).
    int exec() override;

    bool isExpanded() const { return m_expanded; }

public Q_SLOTS:
    // Closing the window or Escape does not answer: only the buttons and the time-out do.
    void reject() override {}

private:
    void build();
    void setExpanded(bool expanded);

    QString m_title;
    Icon m_icon = Icon::None;
    QString m_instruction;
    QString m_content;
    QString m_expandedText;
    QString m_collapsedCaption;
    QString m_expandedCaption;
    QString m_footer;
    Icon m_footerIcon = Icon::None;
    QList<QPair<int, QString>> m_buttons;
    bool m_commandLinks = true;
    bool m_hasDefault = false;
    int m_default = 0;
    int m_timeoutMs = 0;
    bool m_input = false;
    bool m_masked = false;
    int m_inputMaxLength = 0;
    bool m_keyboardShown = false;
    bool m_expanded = false;

    QVBoxLayout *m_texts;
    QLabel *m_iconLabel;
    QLabel *m_instructionLabel;
    QLabel *m_contentLabel;
    QLineEdit *m_inputEdit;
    QWidget *m_keyboard = nullptr;
    QPushButton *m_expander;
    QLabel *m_expandedLabel;
    QLabel *m_footerIconLabel;
    QLabel *m_footerLabel;
    QWidget *m_footerRow;
    QWidget *m_buttonArea;
    QTimer *m_timer;
};

// Sets dialog up with text and answers (none: its single "OK") and shows it; returns the answer's id.
// defaultId < 0 keeps the first button as the default. The dialog's time-out is left as it is.
int runTask(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers = {}, int defaultId = -1);
// As runTask with one text entry under the content, empty at first and at most maxLength characters
// (0: no limit), and its single "OK"; returns the text entered. keyboard shows the on-screen keyboard
// under the entry.
QString runInputTask(TaskDialog &dialog, const TaskText &text, int maxLength = 0, bool keyboard = false);

} // namespace molvet
