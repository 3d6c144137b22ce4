#pragma once

// Translation of the windows' design texts from a translator's file ("lang.ini" in the program's folder).
//
// The file is INI text: "[section]" lines and "key=value" lines; whitespace around keys and values is
// trimmed, sections and keys are matched case-insensitively, lines starting with ';' are comments, lines
// before the first section or without '=' are ignored, and the first of repeated keys wins (a repeated
// section adds its keys to the first one). A value is taken as it stands (quotes are kept).
// Encoding: a UTF-8, UTF-16 or UTF-32 byte-order mark decides; without one, text that is valid UTF-8 is
// read as UTF-8 (Windows-1254 text with Turkish letters never is), anything else as Windows-1254.
//
// How the file's terms map onto Qt widgets. Every window follows these conventions:
//  - A window is a QWidget whose objectName is the window's name ("anamenu_frm"); its caption is its
//    windowTitle. Its section in the file has the same name.
//  - Its components are the QObjects below it with a non-empty objectName, widgets and non-widgets alike
//    (QAction, models), in depth-first creation order. Qt's own inner parts (names starting "qt_") are
//    not components, and another window parented to this one (a QWidget that is a Qt::Window or
//    Qt::Dialog) is its own window: neither it nor anything below it belongs to this one.
//  - "Caption": the text of a QAbstractButton, QLabel or QAction; the title of a QGroupBox or QMenu; for
//    a page of a QTabWidget, the text of its tab.
//  - "Hint": the toolTip of any widget or QAction.
//  - "Text": the text of a QLineEdit; the current text of a QComboBox (an editable one takes it as its
//    edit text, a fixed list selects the item with that text if there is one); the whole plain text of
//    a QPlainTextEdit or QTextEdit.
//  - Labelled edit: a QLineEdit that a QLabel of the window names as its buddy; "EditLabel.Caption" is
//    that label's text.
//  - Memo: a QPlainTextEdit or QTextEdit; its lines are its plain text split on line breaks (a final
//    line break does not start another line, an empty memo has none).
//  - Combo box: a QComboBox; list box: a QListWidget; items by index. (A list bound to a database model
//    is not a list box: its rows are data, not design texts.)
//  - Data grid with columns: a QTableView or QTreeView (QTableWidget, QTreeWidget too); column i's title
//    is the horizontal header data of its model's column i.
//  - Tab control: a QTabWidget or QTabBar, tabs by index.
//  - Value-list editor: a QTableWidget with the dynamic property "valueListEditor" set to true. Row i is
//    the key text in column 0 of row i (the value beside it is kept); title i is horizontal header i.

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QObject;
class QWidget;

namespace molvet {

// A translation file read whole into memory.
class LanguageFile {
public:
    LanguageFile() = default;
    // Parses INI text from raw file bytes (decoded as described above).
    static LanguageFile fromBytes(const QByteArray &bytes);

    // The value of key in section, or def when the key is not there. A key that is present with an empty
    // value gives the empty text, not def.
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    bool hasSection(const QString &section) const;
    int sectionCount() const { return int(m_sections.size()); }

private:
    // Case-folded section name -> case-folded key -> value.
    QHash<QString, QHash<QString, QString>> m_sections;
};

// "lang.ini" as read for this run: read by the first translated window, shared by every later one.
extern std::shared_ptr<const LanguageFile> LanguageIni;

// The file fileName in the program's folder (never the current directory); none when there is no such
// file. A file that exists but cannot be read gives a file without sections.
std::shared_ptr<const LanguageFile> OpenLanguageFile(const QString &fileName);

// Applies the file to each window and to every component it owns: its caption, the components' Caption,
// Hint and Text, labelled edits' labels, memo lines, combo and list items, grid column titles, tabs, and
// value-list rows and titles. A missing key or an empty value leaves the design text, except for a memo
// line, where only a missing key does and an empty value empties the line.
void ApplyLanguage(const QList<QWidget *> &windows, const LanguageFile &file);

// Sets the text property "Caption", "Hint" or "Text" (names as above, case-insensitive) of component when
// it has that property and value is not empty. Returns whether it was set.
bool SetStringProperty(QObject *component, const QString &propertyName, const QString &value);

// What a translated window does when it is created: applies "lang.ini", when there is one, to that window
// alone. The file is read once per run, by the first window, into LanguageIni (a missing file is not
// looked for again); every later window is translated from that reading.
void TranslateWindow(QWidget *window);

// How many times OpenLanguageFile has read a file this run.
int LanguageFileReads();

// The folder OpenLanguageFile looks in: the executable's folder, unless set here (tests). An empty folder
// restores the executable's folder. Setting it forgets the reading of "lang.ini", so the next translated
// window reads the file of the new folder.
void SetLanguageFolder(const QString &folder);
QString LanguageFolder();

} // namespace molvet
