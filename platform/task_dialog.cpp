/*
 * Puts a modal question on screen from stored values and returns the id of the answer chosen. Most
 * setters only store a value; exec() records the dialog, returns at once if DialogAnswers has an
 * answer queued, and otherwise has build() copy the values into the widgets before the modal loop
 * runs. A button click and the time-out both end that loop through done() with an answer id.
 * runTask and runInputTask reset the caller's dialog before filling it, so one object can serve
 * many questions in turn.
 */
#include "task_dialog.h"

#include "dialog_answers.h"
#include "touch_keyboard.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

namespace {

QIcon standardIcon(const QWidget *w, TaskDialog::Icon icon) {
    switch (icon) {
    case TaskDialog::Icon::Question:
        return w->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TaskDialog::Icon::Warning:
        return w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case TaskDialog::Icon::Information:
        return w->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case TaskDialog::Icon::Error:
        return w->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case TaskDialog::Icon::None:
        break;
    }
    return {};
}

// A null icon (Icon::None) clears the pixmap and hides the label, so a reused dialog does not keep
// the icon of its previous question.
void setIconLabel(QLabel *label, TaskDialog::Icon icon, int size) {
    const QIcon i = standardIcon(label, icon);
    label->setPixmap(i.isNull() ? QPixmap() : i.pixmap(size, size));
    label->setVisible(!i.isNull());
}

void setTextLabel(QLabel *label, const QString &text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

TaskDialog::TaskDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_collapsedCaption(QStringLiteral("Click to see more")), m_expandedCaption(QStringLiteral("Click to hide")),
      m_iconLabel(new QLabel(this)), m_instructionLabel(new QLabel(this)), m_contentLabel(new QLabel(this)),
      m_inputEdit(new QLineEdit(this)), m_expander(new QPushButton(this)), m_expandedLabel(new QLabel(this)),
      m_footerIconLabel(new QLabel), m_footerLabel(new QLabel), m_footerRow(new QWidget(this)),
      m_buttonArea(new QWidget(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("taskDialog"));
    setModal(true);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    m_instructionLabel->setObjectName(QStringLiteral("instruction"));
    m_contentLabel->setObjectName(QStringLiteral("content"));
    m_inputEdit->setObjectName(QStringLiteral("input"));
    m_expander->setObjectName(QStringLiteral("expander"));
    m_expandedLabel->setObjectName(QStringLiteral("expandedText"));
    m_footerIconLabel->setObjectName(QStringLiteral("footerIcon"));
    m_footerLabel->setObjectName(QStringLiteral("footer"));
    m_footerRow->setObjectName(QStringLiteral("footerRow"));
    m_buttonArea->setObjectName(QStringLiteral("buttons"));

    QFont big = m_instructionLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_instructionLabel->setFont(big);
    // Plain text shows a "<" in a message as it stands, where QLabel might otherwise take the text
    // for rich text.
    for (QLabel *l : {m_instructionLabel, m_contentLabel, m_expandedLabel, m_footerLabel}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
    }
    m_iconLabel->setAlignment(Qt::AlignTop);
    m_expander->setFlat(true);
    m_expander->setCursor(Qt::PointingHandCursor);
    // Buttons in a QDialog are auto-default unless told otherwise; the expander would then answer
    // Enter while it has the focus.
    m_expander->setAutoDefault(false);
    connect(m_expander, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });

    // Kept as a member because build() later inserts the keyboard into it.
    m_texts = new QVBoxLayout;
    m_texts->addWidget(m_instructionLabel);
    m_texts->addWidget(m_contentLabel);
    m_texts->addWidget(m_inputEdit);
    auto *top = new QHBoxLayout;
    top->addWidget(m_iconLabel);
    top->addLayout(m_texts, 1);

    // The two footer labels are created without a parent; this layout hands them to m_footerRow,
    // so hiding the row hides both.
    auto *footer = new QHBoxLayout(m_footerRow);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(m_footerIconLabel);
    footer->addWidget(m_footerLabel, 1);

    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(m_buttonArea);
    all->addWidget(m_expander, 0, Qt::AlignLeft);
    all->addWidget(m_expandedLabel);
    all->addWidget(m_footerRow);
    // The dialog always takes the size its layout asks for, so it grows and shrinks as
    // setExpanded() shows and hides the text.
    all->setSizeConstraint(QLayout::SetFixedSize);

    m_timer->setSingleShot(true);
    // The default is looked up when the time runs out, not when the timer starts.
    connect(m_timer, &QTimer::timeout, this, [this] { done(defaultAnswer()); });
    connect(this, &QDialog::finished, m_timer, &QTimer::stop);
}

void TaskDialog::setExpandControlTexts(const QString &collapsed, const QString &expanded) {
    m_collapsedCaption = collapsed;
    m_expandedCaption = expanded;
}

void TaskDialog::setFooter(const QString &text, Icon icon) {
    m_footer = text;
    m_footerIcon = icon;
}

void TaskDialog::addButton(int id, const QString &caption) {
    m_buttons.append({id, caption});
}

// A default set with setDefaultAnswer() stays in force; reset() is what drops it.
void TaskDialog::clearButtons() {
    m_buttons.clear();
}

// The separate flag lets any id, 0 and negative ones included, be a default.
void TaskDialog::setDefaultAnswer(int id) {
    m_hasDefault = true;
    m_default = id;
}

// With buttons 6 and 7 and no default set, this gives 6; with no buttons it gives AnswerOk, the id
// build() puts on its single "OK". A default that was set is returned without a check that some
// button has it.
int TaskDialog::defaultAnswer() const {
    if (m_hasDefault)
        return m_default;
    return m_buttons.isEmpty() ? AnswerOk : m_buttons.first().first;
}

void TaskDialog::setInputEnabled(bool enabled, bool masked) {
    m_input = enabled;
    m_masked = masked;
}

// The text goes straight into the widget, not into a field that build() copies, so it has to be
// set after reset(), which clears the entry.
void TaskDialog::setInputText(const QString &text) {
    m_inputEdit->setText(text);
}

QString TaskDialog::inputText() const {
    return m_inputEdit->text();
}

// The expander captions stay as well as the time-out. A keyboard already made is kept too; build()
// hides it while m_keyboardShown is false.
void TaskDialog::reset() {
    m_title.clear();
    m_icon = Icon::None;
    m_instruction.clear();
    m_content.clear();
    m_expandedText.clear();
    m_footer.clear();
    m_footerIcon = Icon::None;
    m_buttons.clear();
    m_commandLinks = true;
    m_hasDefault = false;
    m_input = false;
    m_masked = false;
    m_inputMaxLength = 0;
    m_keyboardShown = false;
    m_inputEdit->clear();
}

void TaskDialog::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_expander->setText(expanded ? m_expandedCaption : m_collapsedCaption);
    m_expandedLabel->setVisible(expanded);
}

// Runs before each showing, so it sets both the shown and the hidden state of the optional parts
// instead of relying on what the last question left.
void TaskDialog::build() {
    setWindowTitle(m_title);
    setIconLabel(m_iconLabel, m_icon, 32);
    setTextLabel(m_instructionLabel, m_instruction);
    setTextLabel(m_contentLabel, m_content);
    m_inputEdit->setVisible(m_input);
    // The keyboard is made the first time an entry asks for it.
    if (m_input && m_keyboardShown && !m_keyboard) {
        // insert() types at the cursor, replaces a selection and respects the entry's maximum
        // length.
        m_keyboard = new TouchKeyboard([this](const QString &text) { m_inputEdit->insert(text); },
                                       [this] { m_inputEdit->backspace(); }, this);
        m_keyboard->setObjectName(QStringLiteral("keyboard"));
        m_texts->insertWidget(m_texts->indexOf(m_inputEdit) + 1, m_keyboard);
    }
    if (m_keyboard)
        m_keyboard->setVisible(m_input && m_keyboardShown);
    m_inputEdit->setEchoMode(m_masked ? QLineEdit::Password : QLineEdit::Normal);
    // A maximum of 0 would let nothing be typed, so "no limit" becomes 32767, QLineEdit's own
    // default.
    m_inputEdit->setMaxLength(m_inputMaxLength > 0 ? m_inputMaxLength : 32767);
    m_expandedLabel->setText(m_expandedText);
    m_expander->setVisible(!m_expandedText.isEmpty());
    // Each showing starts collapsed. The call also puts the captions on the expander, since
    // setExpandControlTexts() only stores them.
    setExpanded(false);
    setTextLabel(m_footerLabel, m_footer);
    setIconLabel(m_footerIconLabel, m_footerIcon, 16);
    // The row depends on the text alone: a footer icon without text is not shown.
    m_footerRow->setVisible(!m_footer.isEmpty());

    // A widget takes a new layout only once the old one is gone. Deleting a layout leaves its
    // widgets alive, so the old buttons are deleted separately; command links are found too, being
    // QPushButtons.
    delete m_buttonArea->layout();
    qDeleteAll(m_buttonArea->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly));
    QBoxLayout *row = m_commandLinks ? static_cast<QBoxLayout *>(new QVBoxLayout(m_buttonArea))
                                     : static_cast<QBoxLayout *>(new QHBoxLayout(m_buttonArea));
    row->setContentsMargins(0, 0, 0, 0);
    if (!m_commandLinks)
        row->addStretch(1);
    // The fallback "OK" goes into a copy, so m_buttons stays empty and defaultAnswer() keeps
    // giving AnswerOk.
    QList<QPair<int, QString>> buttons = m_buttons;
    if (buttons.isEmpty())
        buttons.append({AnswerOk, QStringLiteral("OK")});
    const int def = defaultAnswer();
    for (const auto &[id, caption] : buttons) {
        QPushButton *b =
            m_commandLinks ? new QCommandLinkButton(caption, m_buttonArea) : new QPushButton(caption, m_buttonArea);
        b->setObjectName(QStringLiteral("answer_%1").arg(id));
        b->setDefault(id == def);
        // Without auto-default, Enter stays with the default button when the focus moves to
        // another one.
        b->setAutoDefault(false);
        // The id is copied into the lambda because the loop's pair is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, id = id] { done(id); });
        row->addWidget(b);
        if (id == def && !m_input)
            b->setFocus();
    }
    // The entry takes the focus in place of the default button, so typing can start at once.
    if (m_input)
        m_inputEdit->setFocus();
}

int TaskDialog::exec() {
    ShownDialog shown;
    shown.kind = QStringLiteral("task");
    shown.title = m_title;
    shown.instruction = m_instruction;
    shown.content = m_content;
    shown.expandedText = m_expandedText;
    shown.footer = m_footer;
    for (const auto &b : m_buttons)
        shown.buttons.append(b.second);
    // Recorded before a queued answer is looked for, so scripted and shown dialogs are both noted.
    DialogAnswers::record(shown);

    DialogAnswers::Answer scripted;
    // A queued answer skips build(), the timer and the event loop. Its text goes into the entry,
    // where inputText() finds it; without an id of its own it gives the default answer.
    if (DialogAnswers::take(&scripted)) {
        if (scripted.hasText)
            m_inputEdit->setText(scripted.text);
        const int id = scripted.hasId ? scripted.id : defaultAnswer();
        // Keeps result() equal to the returned id, as done() does for a shown dialog.
        setResult(id);
        return id;
    }

    build();
    if (m_timeoutMs > 0)
        m_timer->start(m_timeoutMs);
    const int id = QDialog::exec();
    m_timer->stop();
    return id;
}

namespace {
// The reset comes first because it would wipe whatever was set before it. TaskText has no footer,
// so the dialog shows none.
void setUp(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    dialog.reset();
    dialog.setTitle(text.title);
    dialog.setIcon(text.icon);
    dialog.setInstruction(text.instruction);
    dialog.setContent(text.content);
    dialog.setExpandedText(text.expanded);
    dialog.setExpandControlTexts(ExpandCollapsedText, ExpandExpandedText);
    for (const TaskAnswer &a : answers)
        dialog.addButton(a.first, a.second);
    if (defaultId >= 0)
        dialog.setDefaultAnswer(defaultId);
}
} // namespace

int runTask(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    setUp(dialog, text, answers, defaultId);
    return dialog.exec();
}

// The answer's id is dropped: after a time-out the caller gets whatever text the entry holds by
// then. The entry's settings must follow setUp(), whose reset turns the entry off.
QString runInputTask(TaskDialog &dialog, const TaskText &text, int maxLength, bool keyboard) {
    setUp(dialog, text, {}, -1);
    dialog.setInputEnabled(true);
    dialog.setInputMaxLength(maxLength);
    dialog.setInputKeyboard(keyboard);
    dialog.exec();
    return dialog.inputText();
}

} // namespace molvet
