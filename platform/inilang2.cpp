/*
 * Replaces the design texts of windows with those of an INI translation file. TranslateWindow
 * reads the file once into the shared LanguageIni, and ApplyLanguage makes a WindowTranslator for
 * a window whose name has a section. The translator sets the title, lists the named objects below
 * the window, then looks up keys for each of them, such as "frm.list1.items[0]". LanguageFile
 * keeps the decoded text in hashes with case-folded names, so each lookup must fold its section
 * and key the same way.
 */
#include "platform/inilang2.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>

namespace molvet {

// Null both before the first reading and when there was no file to read; g_languageRead tells the
// two apart.
std::shared_ptr<const LanguageFile> LanguageIni;

namespace {

QString g_languageFolder;
// Whether "lang.ini" has been read (into LanguageIni) for this run and folder.
bool g_languageRead = false;
int g_languageReads = 0;

// The marker a memo line lookup uses to tell a missing key from an empty value.
const QString MissingKey = QStringLiteral("fsdef");

QString decodeText(const QByteArray &bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // drops the byte-order mark
        return decoder(bytes);
    }
    // Without a mark: UTF-8 when the bytes are valid UTF-8. Windows-1254 letters outside ASCII are single
    // bytes from 0x80 up, which UTF-8 never has alone, so a Turkish ANSI file does not pass for UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8);
    // Storing into a QString makes the decoding happen here. The decoder's call operator returns a
    // lazy result, so with auto the error check below would run before any byte was decoded.
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder ansi("windows-1254");
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

// Memo lines as the memo counts them: an empty memo has none, and a final line break ends the last line
// rather than starting another.
QStringList memoLines(const QString &text, bool *finalBreak) {
    *finalBreak = false;
    if (text.isEmpty())
        return {};
    // "a\nb\n" splits into a, b and an empty piece; the empty piece is dropped and finalBreak set,
    // so the memo has two lines. A lone line break gives one empty line.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) {
        lines.removeLast();
        *finalBreak = true;
    }
    return lines;
}

bool isSeparateWindow(const QObject *object) {
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget || !widget->isWindow())
        return false;
    // isWindow() is also true for popups such as a QMenu. Only the plain window and dialog types
    // count as separate, so a named menu stays a component of the window that holds it.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The components of a window: named objects below it, depth first in creation order, without Qt's inner
// parts and without other windows parented to it.
void collectComponents(const QObject *parent, QList<QObject *> &out) {
    for (QObject *child : parent->children()) {
        if (isSeparateWindow(child))
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            out.append(child);
        collectComponents(child, out); // a scroll area's or tab widget's inner parts hold named widgets
    }
}

QTabWidget *tabWidgetOfPage(QWidget *page) {
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. The indexOf check rejects a widget that sits there without being a tab's page.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

bool setCaption(QObject *component, const QString &value) {
    if (auto *button = qobject_cast<QAbstractButton *>(component)) {
        button->setText(value);
    } else if (auto *label = qobject_cast<QLabel *>(component)) {
        label->setText(value);
    } else if (auto *group = qobject_cast<QGroupBox *>(component)) {
        group->setTitle(value);
    } else if (auto *action = qobject_cast<QAction *>(component)) {
        action->setText(value);
    } else if (auto *menu = qobject_cast<QMenu *>(component)) {
        menu->setTitle(value);
    } else if (auto *page = qobject_cast<QWidget *>(component); page && tabWidgetOfPage(page)) {
        // This case comes last, so a page that is itself a button, label or group box gets its own
        // text changed and its tab keeps its title.
        QTabWidget *tabs = tabWidgetOfPage(page);
        tabs->setTabText(tabs->indexOf(page), value);
    } else {
        return false;
    }
    return true;
}

bool setHint(QObject *component, const QString &value) {
    if (auto *widget = qobject_cast<QWidget *>(component)) {
        widget->setToolTip(value);
    } else if (auto *action = qobject_cast<QAction *>(component)) {
        action->setToolTip(value);
    } else {
        return false;
    }
    return true;
}

bool setText(QObject *component, const QString &value) {
    if (auto *edit = qobject_cast<QLineEdit *>(component)) {
        edit->setText(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(component)) {
        combo->setCurrentText(value);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(component)) {
        plain->setPlainText(value);
    } else if (auto *rich = qobject_cast<QTextEdit *>(component)) {
        rich->setPlainText(value);
    } else {
        return false;
    }
    return true;
}

QString memoText(const QObject *component) {
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(component))
        return plain->toPlainText();
    return qobject_cast<const QTextEdit *>(component)->toPlainText();
}

void setMemoText(QObject *component, const QString &text) {
    if (auto *plain = qobject_cast<QPlainTextEdit *>(component))
        plain->setPlainText(text);
    else
        qobject_cast<QTextEdit *>(component)->setPlainText(text);
}

bool isValueListEditor(const QObject *component) {
    return qobject_cast<const QTableWidget *>(component) && component->property("valueListEditor").toBool();
}

class WindowTranslator {
public:
    WindowTranslator(QWidget *window, const LanguageFile &file)
        : m_window(window), m_file(file), m_section(window->objectName()) {}

    void apply() {
        // The window's name is both the section and the first part of the key: window
        // "anamenu_frm" reads "anamenu_frm.Caption" in [anamenu_frm].
        const QString caption = read(m_section + QLatin1String(".Caption"));
        if (!caption.isEmpty())
            m_window->setWindowTitle(caption);

        // The list is complete before the first component changes, so objects created while texts
        // are being set are not visited. Parents come before their children, which decides who has
        // the last word on a tab title.
        QList<QObject *> components;
        collectComponents(m_window, components);
        for (QObject *component : components)
            applyComponent(component);
    }

private:
    // With the default def a missing key and an empty value both come back empty, which callers
    // take as keeping the design text; applyMemo passes a marker to tell them apart.
    QString read(const QString &key, const QString &def = QString()) const {
        return m_file.readString(m_section, key, def);
    }

    // Indexes count from 0: prefix "frm.list1.", list "items" and i 2 give "frm.list1.items[2]".
    static QString indexed(const QString &prefix, const char *list, int i) {
        return prefix + QLatin1String(list) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    }

    // Looks through the labels of the whole window, since a buddy may sit under another parent
    // than the edit. The first match wins; null means the edit has no label.
    QLabel *labelOf(const QWidget *edit) const {
        const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->buddy() == edit)
                return label;
        }
        return nullptr;
    }

    void applyComponent(QObject *component) {
        const QString prefix = m_section + QLatin1Char('.') + component->objectName() + QLatin1Char('.');
        // Text is set before the item and line keys below are read. A fixed-list combo box
        // therefore matches Text against its design items, and a memo's line indexes count the
        // lines of the new Text. Missing keys need no check here, as SetStringProperty ignores an
        // empty value.
        for (const char *property : {"Caption", "Hint", "Text"})
            SetStringProperty(component, QLatin1String(property), read(prefix + QLatin1String(property)));

        const QString editLabel = read(prefix + QLatin1String("EditLabel.Caption"));
        if (!editLabel.isEmpty()) {
            if (auto *edit = qobject_cast<QLineEdit *>(component)) {
                if (QLabel *label = labelOf(edit))
                    label->setText(editLabel);
            }
        }

        if (qobject_cast<QPlainTextEdit *>(component) || qobject_cast<QTextEdit *>(component)) {
            applyMemo(component, prefix);
        } else if (auto *combo = qobject_cast<QComboBox *>(component)) {
            for (int i = 0; i < combo->count(); ++i) {
                const QString v = read(indexed(prefix, "items", i));
                if (!v.isEmpty())
                    combo->setItemText(i, v);
            }
        } else if (auto *list = qobject_cast<QListWidget *>(component)) {
            for (int i = 0; i < list->count(); ++i) {
                const QString v = read(indexed(prefix, "items", i));
                if (!v.isEmpty())
                    list->item(i)->setText(v);
            }
        } else if (isValueListEditor(component)) {
            // Tested before the grid branch, because a QTableWidget is also a QTableView and would
            // otherwise have only its headers translated, under the items keys.
            applyValueList(static_cast<QTableWidget *>(component), prefix);
        } else if (qobject_cast<QTableView *>(component) || qobject_cast<QTreeView *>(component)) {
            // The titles go into the model, so other views on the same model show them too.
            QAbstractItemModel *model = static_cast<QAbstractItemView *>(component)->model();
            const int columns = model ? model->columnCount() : 0;
            for (int i = 0; i < columns; ++i) {
                const QString v = read(indexed(prefix, "items", i));
                if (!v.isEmpty())
                    model->setHeaderData(i, Qt::Horizontal, v, Qt::DisplayRole);
            }
        } else if (auto *tabs = qobject_cast<QTabWidget *>(component)) {
            // A named page's own Caption is applied after this, as pages follow their tab widget
            // in the component list, and replaces the title set here.
            for (int i = 0; i < tabs->count(); ++i) {
                const QString v = read(indexed(prefix, "items", i));
                if (!v.isEmpty())
                    tabs->setTabText(i, v);
            }
        } else if (auto *bar = qobject_cast<QTabBar *>(component)) {
            // Reached by a stand-alone tab bar; the one inside a QTabWidget has a "qt_" name and
            // is not a component.
            for (int i = 0; i < bar->count(); ++i) {
                const QString v = read(indexed(prefix, "items", i));
                if (!v.isEmpty())
                    bar->setTabText(i, v);
            }
        }
    }

    void applyMemo(QObject *memo, const QString &prefix) {
        bool finalBreak = false;
        QStringList lines = memoLines(memoText(memo), &finalBreak);
        bool changed = false;
        for (int i = 0; i < lines.size(); ++i) {
            // An empty value has to blank the line, so absence is told by the marker and not by an
            // empty result. The memo fixes the line count: keys past its last line are not read.
            const QString v = read(indexed(prefix, "lines", i), MissingKey);
            if (v != MissingKey && v != lines[i]) {
                lines[i] = v;
                changed = true;
            }
        }
        // Rewritten only when a line changed, so an untouched memo keeps its formatting.
        if (changed)
            setMemoText(memo, lines.join(QLatin1Char('\n')) + (finalBreak ? QStringLiteral("\n") : QString()));
    }

    void applyValueList(QTableWidget *editor, const QString &prefix) {
        for (int i = 0; i < editor->rowCount(); ++i) {
            const QString v = read(indexed(prefix, "strings", i));
            if (v.isEmpty())
                continue;
            if (QTableWidgetItem *key = editor->item(i, 0))
                key->setText(v);
            else
                editor->setItem(i, 0, new QTableWidgetItem(v));
        }
        for (int i = 0; i < editor->columnCount(); ++i) {
            const QString v = read(indexed(prefix, "TitleCaptions", i));
            if (v.isEmpty())
                continue;
            if (QTableWidgetItem *title = editor->horizontalHeaderItem(i))
                title->setText(v);
            else
                editor->setHorizontalHeaderItem(i, new QTableWidgetItem(v));
        }
    }

    QWidget *m_window;
    const LanguageFile &m_file;
    QString m_section;
};

} // namespace

LanguageFile LanguageFile::fromBytes(const QByteArray &bytes) {
    LanguageFile file;
    // Points into file.m_sections. It stays valid because that outer hash grows only on a section
    // line, where the pointer is set anew; inserting sections anywhere else could leave it
    // dangling.
    QHash<QString, QString> *section = nullptr;
    const QStringList lines = decodeText(bytes).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Trimming also takes off the carriage return that splitting a CRLF file at line feeds
        // leaves behind.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated section continues the first one.
            section = &file.m_sections[line.mid(1, line.size() - 2).trimmed().toCaseFolded()];
            continue;
        }
        // Only the first '=' separates: "a=b=c" gives key a with value "b=c". A line starting with
        // '=' has no key and is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toCaseFolded();
        if (!key.isEmpty() && !section->contains(key)) // the first of repeated keys holds
            section->insert(key, line.mid(eq + 1).trimmed());
    }
    return file;
}

QString LanguageFile::readString(const QString &section, const QString &key, const QString &def) const {
    const auto s = m_sections.constFind(section.toCaseFolded());
    if (s == m_sections.constEnd())
        return def;
    const auto v = s->constFind(key.toCaseFolded());
    return v == s->constEnd() ? def : *v;
}

bool LanguageFile::hasSection(const QString &section) const {
    return m_sections.contains(section.toCaseFolded());
}

void SetLanguageFolder(const QString &folder) {
    g_languageFolder = folder;
    g_languageRead = false;
    LanguageIni.reset();
}

int LanguageFileReads() {
    return g_languageReads;
}

QString LanguageFolder() {
    return g_languageFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_languageFolder;
}

std::shared_ptr<const LanguageFile> OpenLanguageFile(const QString &fileName) {
    const QString path = QDir(LanguageFolder()).filePath(fileName);
    // Null tells the caller there is no file, while a file that fails to open gives an empty
    // object. The counter goes up only after a successful open.
    if (!QFileInfo(path).isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::make_shared<const LanguageFile>();
    ++g_languageReads;
    return std::make_shared<const LanguageFile>(LanguageFile::fromBytes(file.readAll()));
}

void ApplyLanguage(const QList<QWidget *> &windows, const LanguageFile &file) {
    for (QWidget *window : windows) {
        if (window && !window->objectName().isEmpty() && file.hasSection(window->objectName()))
            WindowTranslator(window, file).apply();
    }
}

bool SetStringProperty(QObject *component, const QString &propertyName, const QString &value) {
    // An empty value is refused for every property, so a translation cannot blank a caption, hint
    // or text this way.
    if (!component || value.isEmpty())
        return false;
    if (propertyName.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return setCaption(component, value);
    if (propertyName.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        return setHint(component, value);
    if (propertyName.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return setText(component, value);
    return false;
}

void TranslateWindow(QWidget *window) {
    if (!g_languageRead) {
        LanguageIni = OpenLanguageFile(QStringLiteral("lang.ini"));
        g_languageRead = true;
    }
    if (LanguageIni)
        ApplyLanguage({window}, *LanguageIni);
}

} // namespace molvet
