/*
 * Cuts SQL text into statements in a single pass from left to right, without a full parser. Quoted
 * parts are copied whole and comments become a blank, so a ';' inside them is not seen as an end.
 * Words are read as units, because the first ones tell whether a statement has a body and BEGIN,
 * CASE and END then move the depth. A ';' or a GO line counts only at depth 0, and flush() then
 * stores the statement and resets the state for the next.
 */
#include "sql_statements.h"

#include <QRegularExpression>

namespace molvet::maintenance {

namespace {

// Letters of any alphabet count, so a Turkish name stays one word; '$' does not count.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// True when only blanks lie between position `from` (inclusive) and the line's end, going in `step`.
bool blankToLineEnd(const QString &text, qsizetype from, int step) {
    // Running off either end of the text counts as a line end: for a GO at position 0 the backward
    // check starts at -1 and is true at once.
    for (qsizetype i = from; i >= 0 && i < text.size(); i += step) {
        const QChar c = text.at(i);
        // The line break is tested first because isSpace() is true for it as well.
        if (c == QLatin1Char('\n'))
            return true;
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Keeps a reference to the text, which must outlive the object, and is meant for one run() since
// the output list is not cleared.
class Splitter {
public:
    explicit Splitter(const QString &text) : m_text(text) {}

    QStringList run() {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            // A null character stands in at the end, so the last position needs no bounds check of
            // its own.
            const QChar next = i + 1 < n ? m_text.at(i + 1) : QChar();
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                // Up to the line's end; the line break stays.
                while (i < n && m_text.at(i) != QLatin1Char('\n'))
                    ++i;
                m_current += QLatin1Char(' ');
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), i + 2);
                i = end < 0 ? n : end + 2;
                m_current += QLatin1Char(' ');
            } else if (c == QLatin1Char('\'')) {
                // escapeString() is evaluated before the quote is copied, while m_current still
                // ends with the possible E.
                i = copyQuoted(i, QLatin1Char('\''), escapeString());
            } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
                i = copyQuoted(i, c, false);
            } else if (c == QLatin1Char('[')) {
                i = copyQuoted(i, QLatin1Char(']'), false);
            } else if (c == QLatin1Char('$') && !endsWithWordChar()) {
                // A '$' directly after a word character belongs to a name such as a$b and opens
                // nothing.
                i = copyDollarQuoted(i);
            } else if (isWordChar(c) && !endsWithWordChar()) {
                i = word(i);
            } else if (c == QLatin1Char(';') && m_depth == 0) {
                flush();
                ++i;
            } else {
                m_current += c;
                ++i;
            }
        }
        // The last statement needs no ';'.
        flush();
        return m_out;
    }

private:
    bool endsWithWordChar() const { return !m_current.isEmpty() && isWordChar(m_current.back()); }

    // A quote right after a lone E is a PostgreSQL escape string, where a backslash escapes.
    bool escapeString() const {
        if (m_current.isEmpty() || m_current.back().toUpper() != QLatin1Char('E'))
            return false;
        // The E must stand alone: in LIKE'x' a word character comes before it, so a backslash
        // there is ordinary.
        return m_current.size() == 1 || !isWordChar(m_current.at(m_current.size() - 2));
    }

    // Copies a quoted text from its opening at `at`; a doubled closing character stands for itself.
    qsizetype copyQuoted(qsizetype at, QChar close, bool backslash) {
        const qsizetype n = m_text.size();
        m_current += m_text.at(at);
        qsizetype i = at + 1;
        while (i < n) {
            const QChar c = m_text.at(i);
            m_current += c;
            ++i;
            // The escaped character is copied together with its backslash, so the quote in \' does
            // not close the text.
            if (backslash && c == QLatin1Char('\\') && i < n) {
                m_current += m_text.at(i);
                ++i;
            } else if (c == close) {
                // In 'it''s' the second quote is followed by another and the text goes on. A
                // bracketed name ends at its first ']'.
                if (close != QLatin1Char(']') && i < n && m_text.at(i) == close) {
                    m_current += close;
                    ++i;
                } else {
                    break;
                }
            }
        }
        return i;
    }

    // $$ ... $$ or $tag$ ... $tag$; a '$' that opens no tag ($1) is copied as it is.
    qsizetype copyDollarQuoted(qsizetype at) {
        static const QRegularExpression tag(QStringLiteral(R"(\$([A-Za-z_][A-Za-z0-9_]*)?\$)"));
        // The match is tied to this position; otherwise a tag further on would be found for a lone
        // '$'.
        const auto m =
            tag.match(m_text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            m_current += m_text.at(at);
            return at + 1;
        }
        const QString delimiter = m.captured(0);
        const qsizetype bodyStart = at + delimiter.size();
        // Without a closing delimiter the rest of the text belongs to the quoted part.
        const qsizetype close = m_text.indexOf(delimiter, bodyStart);
        const qsizetype end = close < 0 ? m_text.size() : close + delimiter.size();
        m_current += m_text.mid(at, end - at);
        return end;
    }

    qsizetype word(qsizetype at) {
        qsizetype i = at;
        while (i < m_text.size() && isWordChar(m_text.at(i)))
            ++i;
        const QString w = m_text.mid(at, i - at);
        const QString upper = w.toUpper();
        // GO is a separator for the console and not SQL, so it is dropped. The check looks at the
        // original text, so GO in SELECT 1 GO stays an ordinary word.
        if (upper == QLatin1String("GO") && m_depth == 0 && blankToLineEnd(m_text, at - 1, -1) &&
            blankToLineEnd(m_text, i, 1)) {
            flush();
            return i;
        }
        // Four words are enough for CREATE OR REPLACE TRIGGER, where the deciding word is the
        // fourth.
        if (m_head.size() < 4)
            m_head << upper;
        // In a trigger body BEGIN gives depth 1, a CASE 2, its END 1 and the last END 0, after
        // which the next ';' ends the statement.
        if (isBlockStatement()) {
            if (upper == QLatin1String("BEGIN") || upper == QLatin1String("CASE"))
                ++m_depth;
            else if (upper == QLatin1String("END") && m_depth > 0)
                --m_depth;
        }
        m_current += w;
        return i;
    }

    // CREATE [OR REPLACE] [TEMP] TRIGGER / FUNCTION / PROCEDURE: its body's ';' do not end it.
    bool isBlockStatement() const {
        // A typed BEGIN; that opens a transaction does not start with CREATE, so it changes no
        // depth and is a statement of its own.
        if (m_head.isEmpty() || m_head.first() != QLatin1String("CREATE"))
            return false;
        for (qsizetype k = 1; k < m_head.size(); ++k)
            if (m_head.at(k) == QLatin1String("TRIGGER") || m_head.at(k) == QLatin1String("FUNCTION") ||
                m_head.at(k) == QLatin1String("PROCEDURE"))
                return true;
        return false;
    }

    // Text such as ;; gives only blanks between the ends, and nothing is stored for it.
    void flush() {
        const QString statement = m_current.trimmed();
        if (!statement.isEmpty())
            m_out << statement;
        m_current.clear();
        m_head.clear();
        m_depth = 0;
    }

    const QString &m_text;
    QString m_current;
    QStringList m_head;
    int m_depth = 0;
    QStringList m_out;
};

} // namespace

QStringList splitStatements(const QString &text) {
    return Splitter(text).run();
}

} // namespace molvet::maintenance
