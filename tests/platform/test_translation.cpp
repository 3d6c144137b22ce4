/*
 * Checks how window texts are replaced from a language file, from raw bytes to the finished
 * widgets. MainWindow supplies a window in its design texts, and the Translation fixture points
 * the language folder at a temporary directory where the tests write lang.ini. Most tests then
 * open the file and pass it with their windows to ApplyLanguage(), while one goes through
 * TranslateWindow(), which keeps a shared reading in LanguageIni. That reading, the language
 * folder and the current directory are process-wide, so the fixture resets them after each test.
 */
#include "folder_probe_run.h"

#include "platform/inilang2.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace molvet;

namespace {

// The object name set here is the middle part of a key such as anamenu_frm.btn5.Caption. A parent
// without a layout still becomes the owner; the widget is just not arranged.
template <typename T> T *add(QWidget *parent, const char *name) {
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    if (parent->layout())
        parent->layout()->addWidget(w);
    return w;
}

// A main window with one component of each kind, in its design texts.
struct MainWindow {
    // The window owns everything built below, directly or through a nested parent, so the raw
    // pointers are valid for as long as this struct lives.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton *btn5;
    QLabel *lbl1, *lblAd;
    QLineEdit *edtAd;
    QPlainTextEdit *mmo1;
    QComboBox *cmb1;
    QListWidget *lst1;
    QTableView *grd1;
    QStandardItemModel *grdModel;
    QTabWidget *tabs;
    QWidget *tabSheet2;
    QTableWidget *vle1;
    QGroupBox *grp1;
    QAction *actKapat;
    QLabel *lblScrolled;

    MainWindow() {
        window->setObjectName(QStringLiteral("anamenu_frm"));
        window->setWindowTitle(QStringLiteral("Ana Menü"));
        // The layout must exist before the first add(), which looks for it on the parent.
        new QVBoxLayout(window.get());
        btn5 = add<QPushButton>(window.get(), "btn5");
        btn5->setText(QStringLiteral("Çıkış"));
        btn5->setToolTip(QStringLiteral("Programdan çık"));
        lbl1 = add<QLabel>(window.get(), "lbl1");
        lbl1->setText(QStringLiteral("Masa"));
        lblAd = new QLabel(QStringLiteral("Adı"), window.get()); // unnamed label of a labelled edit
        edtAd = add<QLineEdit>(window.get(), "edtAd");
        edtAd->setText(QStringLiteral("yok"));
        // The buddy link is what ties the unnamed label to its edit, so the key
        // edtAd.EditLabel.Caption can reach it.
        lblAd->setBuddy(edtAd);
        mmo1 = add<QPlainTextEdit>(window.get(), "mmo1");
        mmo1->setPlainText(QStringLiteral("bir\niki\nüç"));
        cmb1 = add<QComboBox>(window.get(), "cmb1");
        cmb1->addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi")});
        lst1 = add<QListWidget>(window.get(), "lst1");
        lst1->addItems({QStringLiteral("Salon"), QStringLiteral("Bahçe")});
        grd1 = add<QTableView>(window.get(), "grd1");
        grdModel = new QStandardItemModel(0, 2, grd1);
        grdModel->setHorizontalHeaderLabels({QStringLiteral("Ürün"), QStringLiteral("Fiyat")});
        grd1->setModel(grdModel);
        tabs = add<QTabWidget>(window.get(), "tabs");
        // The first page has no object name and is reachable only through tabs.items[0]. The
        // second has one, so its tab text can be set through tabSheet2.Caption.
        tabs->addTab(new QWidget, QStringLiteral("Genel"));
        tabSheet2 = new QWidget;
        tabSheet2->setObjectName(QStringLiteral("tabSheet2"));
        tabs->addTab(tabSheet2, QStringLiteral("Yazıcı"));
        vle1 = add<QTableWidget>(window.get(), "vle1");
        // This property marks the table as a list of keys and values: strings[n] names the key in
        // column 0 of row n, and TitleCaptions[n] names a column heading.
        vle1->setProperty("valueListEditor", true);
        vle1->setColumnCount(2);
        // Row 1 is left without items, so translating strings[1] has to create the cell.
        vle1->setRowCount(2);
        vle1->setHorizontalHeaderLabels({QStringLiteral("Anahtar"), QStringLiteral("Değer")});
        vle1->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Sunucu")));
        vle1->setItem(0, 1, new QTableWidgetItem(QStringLiteral("localhost")));
        grp1 = add<QGroupBox>(window.get(), "grp1");
        grp1->setTitle(QStringLiteral("Ödeme"));
        actKapat = new QAction(QStringLiteral("Kapat"), window.get());
        actKapat->setObjectName(QStringLiteral("actKapat"));
        auto *scroll = add<QScrollArea>(window.get(), "scroll1");
        auto *inner = new QWidget;
        lblScrolled = new QLabel(QStringLiteral("Kaydırılan"), inner);
        lblScrolled->setObjectName(QStringLiteral("lblScrolled"));
        // The scroll area takes over the inner widget, so the label ends up several levels below
        // the window. A search of direct children would miss it.
        scroll->setWidget(inner);
    }
};

// The program folder and the current folder are two different temporary directories, so a file
// picked up from the wrong one shows in the result.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(currentDir.isValid());
        previousCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(currentDir.path()));
        SetLanguageFolder(programDir.path());
    }
    // Runs before the members are destroyed, so the current directory is moved away before its
    // temporary folder is removed. Dropping LanguageIni keeps one test's reading from reaching the
    // next.
    void TearDown() override {
        SetLanguageFolder(QString());
        QDir::setCurrent(previousCurrent);
        LanguageIni.reset();
    }

    // The file is closed when the function returns, so the bytes are on disk for the next reader.
    // A failed ASSERT leaves only this helper, not the test that called it.
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeLang(const QString &utf8Text) { write(programDir.filePath("lang.ini"), utf8Text.toUtf8()); }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    std::shared_ptr<const LanguageFile> open() {
        auto file = OpenLanguageFile(QStringLiteral("lang.ini"));
        EXPECT_TRUE(file);
        return file;
    }

    QTemporaryDir programDir;
    QTemporaryDir currentDir;
    QString previousCurrent;
};

TEST_F(Translation, ReplacesTheTextsOfEveryKindOfComponent) {
    MainWindow m;
    // A key repeats the window's name inside the section of that name, followed by the component
    // and the property. Indexes in brackets count from 0.
    writeLang(QStringLiteral("[anamenu_frm]\n"
                             "anamenu_frm.Caption=Main menu\n"
                             "anamenu_frm.btn5.Caption=Exit\n"
                             "anamenu_frm.btn5.Hint=Leave the program\n"
                             "anamenu_frm.lbl1.Caption=Table\n"
                             "anamenu_frm.edtAd.EditLabel.Caption=Name\n"
                             "anamenu_frm.edtAd.Text=none\n"
                             "anamenu_frm.mmo1.lines[0]=one\n"
                             "anamenu_frm.mmo1.lines[1]=\n"
                             "anamenu_frm.cmb1.items[0]=Cash\n"
                             "anamenu_frm.cmb1.items[1]=\n"
                             "anamenu_frm.lst1.items[1]=Garden\n"
                             "anamenu_frm.grd1.items[1]=Price\n"
                             "anamenu_frm.tabs.items[0]=General\n"
                             "anamenu_frm.tabSheet2.Caption=Printer\n"
                             "anamenu_frm.vle1.strings[0]=Server\n"
                             "anamenu_frm.vle1.strings[1]=Database\n"
                             "anamenu_frm.vle1.TitleCaptions[1]=Value\n"
                             "anamenu_frm.grp1.Caption=Payment\n"
                             "anamenu_frm.actKapat.Caption=Close\n"
                             "anamenu_frm.actKapat.Hint=Close the table\n"
                             "anamenu_frm.lblScrolled.Caption=Scrolled\n"));
    ApplyLanguage({m.window.get()}, *open());

    EXPECT_EQ(m.window->windowTitle(), "Main menu");
    EXPECT_EQ(m.btn5->text(), "Exit");
    EXPECT_EQ(m.btn5->toolTip(), "Leave the program");
    EXPECT_EQ(m.lbl1->text(), "Table");
    EXPECT_EQ(m.lblAd->text(), "Name");
    EXPECT_EQ(m.edtAd->text(), "none");
    // Line 1's key is there with an empty value: the line is emptied. Line 2 has no key: it stays.
    EXPECT_EQ(m.mmo1->toPlainText(), QStringLiteral("one\n\nüç"));
    // An empty item value leaves the item.
    EXPECT_EQ(m.cmb1->itemText(0), "Cash");
    EXPECT_EQ(m.cmb1->itemText(1), "Kredi");
    // items[0] has no key in the file, so the first entry keeps its design text while the second
    // changes.
    EXPECT_EQ(m.lst1->item(0)->text(), "Salon");
    EXPECT_EQ(m.lst1->item(1)->text(), "Garden");
    EXPECT_EQ(m.grdModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ürün"));
    EXPECT_EQ(m.grdModel->headerData(1, Qt::Horizontal).toString(), "Price");
    EXPECT_EQ(m.tabs->tabText(0), "General");
    EXPECT_EQ(m.tabs->tabText(1), "Printer");
    EXPECT_EQ(m.vle1->item(0, 0)->text(), "Server");
    EXPECT_EQ(m.vle1->item(0, 1)->text(), "localhost"); // the value beside the key is kept
    // The cell did not exist before, so it is checked for null before its text is read.
    ASSERT_TRUE(m.vle1->item(1, 0));
    EXPECT_EQ(m.vle1->item(1, 0)->text(), "Database");
    EXPECT_EQ(m.vle1->horizontalHeaderItem(0)->text(), "Anahtar");
    EXPECT_EQ(m.vle1->horizontalHeaderItem(1)->text(), "Value");
    EXPECT_EQ(m.grp1->title(), "Payment");
    EXPECT_EQ(m.actKapat->text(), "Close");
    EXPECT_EQ(m.actKapat->toolTip(), "Close the table");
    EXPECT_EQ(m.lblScrolled->text(), "Scrolled");
}

// Both the section and the first part of the key must match the window, and the property must suit
// the kind of component. Nearly every line in this file breaks one of these rules, so the design
// texts should survive.
TEST_F(Translation, OnlyTheWindowsOwnSectionAndNameApply) {
    MainWindow m;
    // The dialog is a child object of the main window but a window of its own. A search through
    // all children must stop at it, or the main window's section would rename its button.
    auto *dialog = new QDialog(m.window.get()); // another window parented to the main window
    dialog->setObjectName(QStringLiteral("ekle_frm"));
    auto *dialogButton = new QPushButton(QStringLiteral("Ekle"), dialog);
    dialogButton->setObjectName(QStringLiteral("btnEkle"));
    QWidget other;
    other.setObjectName(QStringLiteral("indt_frm"));
    auto *otherButton = new QPushButton(QStringLiteral("İndirim"), &other);
    // Both windows have a btn5, so the component name alone cannot decide which text applies.
    otherButton->setObjectName(QStringLiteral("btn5"));

    // For the second window's btn5 three lines compete: one has the right section but the wrong
    // window name, one the reverse, and the one with both right gives "Discount". In the main
    // window's section, the empty Caption and Hint values leave the title and the tooltip as they
    // were.
    writeLang(QStringLiteral("[indt_frm]\n"
                             "anamenu_frm.btn5.Caption=Wrong section\n"
                             "indt_frm.btn5.Caption=Discount\n"
                             "[anamenu_frm]\n"
                             "indt_frm.btn5.Caption=Wrong window name\n"
                             "anamenu_frm.btnEkle.Caption=Not this window's button\n"
                             "anamenu_frm.Caption=\n"
                             "anamenu_frm.btn5.Hint=\n"
                             "anamenu_frm.btn5.Text=Buttons have no Text\n"
                             "anamenu_frm.lbl1.Text=Labels have no Text\n"
                             "anamenu_frm.edtAd.Caption=Edits have no Caption\n"
                             "anamenu_frm.lbl1.EditLabel.Caption=A label is no labelled edit\n"));
    ApplyLanguage({m.window.get(), &other}, *open());

    EXPECT_EQ(m.btn5->text(), QStringLiteral("Çıkış"));
    EXPECT_EQ(m.btn5->toolTip(), QStringLiteral("Programdan çık"));
    EXPECT_EQ(m.window->windowTitle(), QStringLiteral("Ana Menü"));
    EXPECT_EQ(m.lbl1->text(), "Masa");
    EXPECT_EQ(m.lblAd->text(), QStringLiteral("Adı"));
    EXPECT_EQ(m.edtAd->text(), "yok");
    EXPECT_EQ(dialogButton->text(), "Ekle");
    EXPECT_EQ(otherButton->text(), "Discount");
}

TEST_F(Translation, IndexesBeyondTheComponentsCountsAreIgnored) {
    MainWindow m;
    writeLang(QStringLiteral("[anamenu_frm]\n"
                             "anamenu_frm.mmo1.lines[3]=four\n"
                             "anamenu_frm.cmb1.items[2]=Cheque\n"
                             "anamenu_frm.lst1.items[2]=Terrace\n"
                             "anamenu_frm.grd1.items[2]=VAT\n"
                             "anamenu_frm.tabs.items[2]=Third\n"
                             "anamenu_frm.vle1.strings[2]=Port\n"
                             "anamenu_frm.vle1.TitleCaptions[2]=Note\n"));
    ApplyLanguage({m.window.get()}, *open());

    EXPECT_EQ(m.mmo1->toPlainText(), QStringLiteral("bir\niki\nüç"));
    EXPECT_EQ(m.cmb1->count(), 2);
    EXPECT_EQ(m.lst1->count(), 2);
    EXPECT_EQ(m.grdModel->columnCount(), 2);
    EXPECT_EQ(m.tabs->count(), 2);
    EXPECT_EQ(m.vle1->rowCount(), 2);
    EXPECT_EQ(m.vle1->columnCount(), 2);
}

TEST_F(Translation, MemoLinesFollowTheMemosOwnCount) {
    // A final line break ends the last line; it does not start one that a key could fill.
    QWidget window;
    window.setObjectName(QStringLiteral("w"));
    auto *memo = add<QPlainTextEdit>(&window, "mmo");
    auto *empty = add<QPlainTextEdit>(&window, "bos");
    memo->setPlainText(QStringLiteral("a\nb\n"));
    writeLang(QStringLiteral("[w]\nw.mmo.lines[1]=B\nw.mmo.lines[2]=C\nw.bos.lines[0]=X\n"));
    ApplyLanguage({&window}, *open());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nB\n"));
    EXPECT_EQ(empty->toPlainText(), QString());
}

TEST_F(Translation, TheFileIsLookedForInTheProgramsFolderOnly) {
    // The current folder holds a usable file while the program folder has none, so finding
    // anything here would mean the wrong folder was searched.
    write(currentDir.filePath("lang.ini"), "[anamenu_frm]\nanamenu_frm.Caption=From the current folder\n");
    EXPECT_FALSE(OpenLanguageFile(QStringLiteral("lang.ini")));

    // Without an override the program's folder is the executable's: a copy of a program run from a
    // folder of its own finds the file there once it is written.
    SetLanguageFolder(QString());
    EXPECT_EQ(LanguageFolder(), QCoreApplication::applicationDirPath());
    QTemporaryDir exeFolder;
    ASSERT_TRUE(exeFolder.isValid());
    // The same look-up runs before and after the file is written, so the file alone explains the
    // change from "none" to "Found".
    const QStringList lookUp = {"lang", "lang.ini", "w", "w.Caption"};
    EXPECT_EQ(test::runFolderProbe(exeFolder.path(), lookUp), "none");
    write(QDir(exeFolder.path()).filePath("lang.ini"), "[w]\nw.Caption=Found\n");
    EXPECT_EQ(test::runFolderProbe(exeFolder.path(), lookUp), "Found");

    // A folder of that name is no file.
    SetLanguageFolder(programDir.path());
    // This test has put no lang.ini into the program folder, so the name is free for a directory.
    // An existence check alone would accept it.
    ASSERT_TRUE(QDir(programDir.path()).mkdir("lang.ini"));
    EXPECT_FALSE(OpenLanguageFile(QStringLiteral("lang.ini")));
}

// The file is read once per run, by the first translated window; every later window is translated from
// that reading, and a missing file is not looked for again. A new folder is read afresh.
TEST_F(Translation, TranslateWindowReadsTheFileOncePerRun) {
    const struct {
        bool fileAtStart;
        const char *caption; // of both windows
    } cases[] = {{true, "Exit"}, {false, "Çıkış"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileAtStart ? "file" : "no file");
        // Both rounds share one folder, and the first leaves its "Later" file behind. The second
        // has to start without it.
        QFile::remove(programDir.filePath("lang.ini"));
        if (c.fileAtStart)
            writeLang(QStringLiteral("[anamenu_frm]\nanamenu_frm.btn5.Caption=Exit\n"));
        // Setting the folder drops the earlier reading even when the path is the same. Otherwise
        // the second round would still get "Exit" from the first.
        SetLanguageFolder(programDir.path());
        // The counter runs on for the whole process, so only the difference from here is compared.
        const int reads = LanguageFileReads();
        MainWindow first, second;
        TranslateWindow(first.window.get());
        // Keeping this pointer holds the first reading alive, so a new one could not appear at the
        // same address and pass as equal.
        const std::shared_ptr<const LanguageFile> reading = LanguageIni;
        // A file that changes or appears after the first window is not read again.
        writeLang(QStringLiteral("[anamenu_frm]\nanamenu_frm.btn5.Caption=Later\n"));
        TranslateWindow(second.window.get());
        // A missing file adds nothing to the count, and the file written in between must not add
        // anything for the second window either.
        EXPECT_EQ(LanguageFileReads() - reads, c.fileAtStart ? 1 : 0);
        EXPECT_EQ(LanguageIni, reading);
        EXPECT_EQ(first.btn5->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(second.btn5->text(), QString::fromUtf8(c.caption));
    }

    // Another folder is another file.
    QTemporaryDir other;
    QFile f(QDir(other.path()).filePath("lang.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[anamenu_frm]\nanamenu_frm.btn5.Caption=Other\n");
    // Unlike in write(), the file object is still in scope when the window is translated, so it is
    // closed by hand to get the bytes onto the disk.
    f.close();
    SetLanguageFolder(other.path());
    MainWindow third;
    TranslateWindow(third.window.get());
    EXPECT_EQ(third.btn5->text(), "Other");
}

// One text is stored in four ways and must come out the same. It uses letters such as ş, ğ and ı,
// which a Western code page would get wrong.
TEST_F(Translation, EncodingsAreDecoded) {
    const QString expected = QStringLiteral("Şişli ğİı üöç");
    // In Windows-1254 each letter is a single byte: Ş is DE here, but C5 9E in UTF-8.
    const QByteArray ansi = "[w]\nw.Caption=\xDE\x69\xFEli \xF0\xDD\xFD \xFC\xF6\xE7\n";
    const QString text = QStringLiteral("[w]\nw.Caption=") + expected + QLatin1Char('\n');
    QByteArray utf16le("\xFF\xFE", 2);
    // Little-endian order puts the low byte first: Ş is U+015E, so 5E is appended and then 01.
    for (QChar c : text)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // Two of the files have no byte order mark and must be told apart by content. The Windows-1254
    // one begins its value with DE 69, which is not valid UTF-8 because 69 cannot continue a
    // sequence.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1254", ansi},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16LE with BOM", utf16le},
        {"UTF-8 without BOM", text.toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening for writing truncates, so nothing of the previous case remains.
        // OpenLanguageFile() is called anew for each one and must see the new bytes.
        write(programDir.filePath("lang.ini"), c.bytes);
        QWidget window;
        window.setObjectName(QStringLiteral("w"));
        ApplyLanguage({&window}, *open());
        EXPECT_EQ(window.windowTitle(), expected);
    }
}

TEST_F(Translation, IniTextIsReadAsWindowsReadsIt) {
    // The text mixes line endings, letter case and stray spaces on purpose. Names and values lose
    // the spaces around them, the first of two equal keys wins, and a line is split at its first
    // equals sign, so a=b stays whole.
    const LanguageFile file = LanguageFile::fromBytes("before=section\n"
                                                      "  [ Anamenu_FRM ]  \r\n"
                                                      "; anamenu_frm.btn1.Caption=comment\n"
                                                      "  ANAMENU_frm.BTN1.caption  =  Exit  \r\n"
                                                      "anamenu_frm.btn1.Caption=second\n"
                                                      "no equals sign\n"
                                                      "anamenu_frm.x.Hint=a=b\n"
                                                      "anamenu_frm.y.Hint=\n"
                                                      "[other]\n"
                                                      "[anamenu_frm]\n"
                                                      "anamenu_frm.z.Hint=continued\n");
    // There are three headings but two sections: the last one repeats the first in other letter
    // case and continues it, which is why its z key is found there.
    EXPECT_EQ(file.sectionCount(), 2);
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"anamenu_frm", "anamenu_frm.btn1.Caption", "Exit"},    {"ANAMENU_FRM", "anamenu_frm.BTN1.CAPTION", "Exit"},
        {"anamenu_frm", "anamenu_frm.x.Hint", "a=b"},           {"anamenu_frm", "anamenu_frm.y.Hint", ""},
        {"anamenu_frm", "anamenu_frm.z.Hint", "continued"},     {"anamenu_frm", "before", "fsdef"},
        {"anamenu_frm", "; anamenu_frm.btn1.Caption", "fsdef"}, {"other", "anamenu_frm.btn1.Caption", "fsdef"},
    };
    // "fsdef" is the fallback and comes back when the key is absent, as for the line before any
    // heading, the comment line, and a key asked for in the wrong section. The y key exists
    // without a value and gives an empty string, not the fallback.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(file.readString(c.section, c.key, "fsdef"), QString::fromUtf8(c.value));
    }
}

TEST_F(Translation, AnOddFileChangesNothing) {
    MainWindow m;
    write(programDir.filePath("lang.ini"), QByteArray("\x00\x01\xFF\xFE\x00[\x00]\x00=\x00", 13));
    // A file without a single usable section still opens. It is an object with nothing in it, not
    // the null that stands for a missing file.
    const auto file = open();
    EXPECT_EQ(file->sectionCount(), 0);
    ApplyLanguage({m.window.get()}, *file);
    EXPECT_EQ(m.window->windowTitle(), QStringLiteral("Ana Menü"));
    EXPECT_EQ(m.btn5->text(), QStringLiteral("Çıkış"));
}

TEST_F(Translation, SetStringPropertySetsOnlyAPropertyTheComponentHasAndOnlyANonEmptyValue) {
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Tamam"), &window);
    auto *edit = new QLineEdit(QStringLiteral("metin"), &window);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi")});
    QAction action(QStringLiteral("Kapat"));
    // The rows run in order on the same objects, so later ones build on earlier ones: the button
    // goes from "OK" to "Ok", and the empty value then leaves it there. Caption is the text of
    // buttons and actions, Text that of edits and combo boxes, and the other pairing is refused. A
    // null component and an unknown property give false.
    const struct {
        QObject *component;
        const char *property, *value;
        bool set;
    } cases[] = {
        {button, "Caption", "OK", true},  {button, "caption", "Ok", true}, {button, "Caption", "", false},
        {button, "Text", "x", false},     {edit, "Caption", "x", false},   {edit, "Text", "text", true},
        {edit, "Hint", "tip", true},      {&action, "Hint", "tip", true},  {&action, "Text", "x", false},
        {combo, "Text", "Kredi", true},   {combo, "Text", "Çek", true},    {button, "Color", "red", false},
        {nullptr, "Caption", "x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.property) + "=" + c.value);
        EXPECT_EQ(SetStringProperty(c.component, c.property, QString::fromUtf8(c.value)), c.set);
    }
    EXPECT_EQ(button->text(), "Ok");
    EXPECT_EQ(edit->text(), "text");
    EXPECT_EQ(edit->toolTip(), "tip");
    EXPECT_EQ(action.toolTip(), "tip");
    EXPECT_EQ(action.text(), "Kapat");
    // A fixed list takes a text only as the choice of an item it has.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->count(), 2);
}

} // namespace
