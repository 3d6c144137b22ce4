/*
 * Adds SQL colouring and word completion to a plain-text edit. The highlighter paints one line at
 * a time, and a later format replaces an earlier one, so the order of its passes decides what
 * wins. A key normally goes into the text first; then the word left of the cursor is looked up in
 * the completion list. A chosen entry comes back through insertCompletion, which replaces that
 * same word.
 */
#include "sql_editor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace molvet {

namespace {

// Each line is judged alone, since no block state is passed from one line to the next.
class SqlHighlighter : public QSyntaxHighlighter {
public:
    explicit SqlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {
        m_keyword.setForeground(QColor(0, 0, 160));
        m_keyword.setFontWeight(QFont::Bold);
        m_text.setForeground(QColor(160, 0, 0));
        m_comment.setForeground(QColor(110, 110, 110));
        m_comment.setFontItalic(true);
    }

protected:
    void highlightBlock(const QString &line) override {
        static const QRegularExpression keywords(
            QStringLiteral("\\b(SELECT|FROM|WHERE|AND|OR|NOT|NULL|IS|IN|LIKE|BETWEEN|CASE|WHEN|THEN|ELSE|END|BEGIN|"
                           "INSERT|INTO|VALUES|UPDATE|SET|DELETE|CREATE|ALTER|DROP|TABLE|VIEW|INDEX|TRIGGER|ON|AS|"
                           "ORDER|GROUP|BY|HAVING|JOIN|LEFT|INNER|UNION|ALL|DISTINCT|GO|VACUUM|PRAGMA|CHECKPOINT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // A doubled quote stays inside the text, so 'it''s' is one match. The closing quote is
        // optional, which colours a text still being typed up to the line's end.
        static const QRegularExpression texts(QStringLiteral("'([^']|'')*'?"));
        for (auto it = keywords.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_keyword);
        }
        // This runs after the keywords, so a word such as FROM inside quotes loses its keyword
        // colour.
        for (auto it = texts.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_text);
        }
        // The format already set at the dashes tells whether they are inside a text: in 'a--b'
        // they carry m_text, and nothing is repainted.
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        if (comment >= 0 && format(int(comment)) != m_text)
            setFormat(int(comment), int(line.size() - comment), m_comment);
    }

private:
    QTextCharFormat m_keyword;
    QTextCharFormat m_text;
    QTextCharFormat m_comment;
};

} // namespace

SqlEditor::SqlEditor(const QStringList &completionWords, QWidget *parent) : QPlainTextEdit(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new SqlHighlighter(document());
    // The editor owns both the word model and the completer.
    m_completer = new QCompleter(new QStringListModel(completionWords, this), this);
    m_completer->setWidget(this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // activated has an overload for a model index too, so the string one is named explicitly.
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &SqlEditor::insertCompletion);
}

// The movement happens on a copy of the cursor, so the visible cursor and selection stay put.
QString SqlEditor::wordBeforeCursor() const {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The typed part is selected and overwritten, so the list's spelling wins: "sel" becomes "SELECT"
// if the list has it so.
void SqlEditor::insertCompletion(const QString &word) {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    cursor.insertText(word);
    setTextCursor(cursor);
}

void SqlEditor::keyPressEvent(QKeyEvent *event) {
    // This has to come before the base class gets the key, or Enter would break the line instead
    // of choosing an entry.
    if (m_completer->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Tab:
        case Qt::Key_Escape:
            // The completion list takes them.
            event->ignore();
            return;
        default:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    const QString prefix = wordBeforeCursor();
    // Arrow and modifier keys carry no text and close the list. Backspace does carry a character,
    // so the list is matched again with the shorter word.
    if (event->text().isEmpty() || prefix.size() < 2) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(prefix);
    // A list opened for an earlier prefix must not stay when nothing matches any more.
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    // With the first row preselected, Enter takes the best match without an arrow key.
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    // The cursor's rectangle is very narrow, so it is widened to the longest entry plus the scroll
    // bar.
    QRect at = cursorRect();
    at.setWidth(m_completer->popup()->sizeHintForColumn(0) +
                m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(at);
}

} // namespace molvet
