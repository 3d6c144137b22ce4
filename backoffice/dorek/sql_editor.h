#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QCompleter;

namespace molvet {

// A plain-text editor for SQL: keywords, texts and comments coloured, and a completion list of the
// given words that opens once two letters of one are typed.
class SqlEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    SqlEditor(const QStringList &completionWords, QWidget *parent = nullptr);

    QCompleter *completer() const { return m_completer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString wordBeforeCursor() const;
    void insertCompletion(const QString &word);

    QCompleter *m_completer = nullptr;
};

} // namespace molvet
