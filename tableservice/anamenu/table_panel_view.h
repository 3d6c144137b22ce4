#pragma once

#include "tableservice/anamenu/name_grid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace molvet {

struct StageButtons;
struct TableHeader;
struct TablePanel;

// The page "Detay" of the main window (component `mssdetya`): the adjustment and transfer buttons, the
// inner pager with the current table's lines, its totals per product and its header, the amount due,
// and the stage buttons. The main window connects the buttons to its handlers; the page fills its
// grids from a TablePanel and sets its stage buttons.
class TablePanelView : public QWidget {
    Q_OBJECT
public:
    explicit TablePanelView(QWidget *parent = nullptr);

    // The lines, the totals per product, the header grid and the amount due of a table. Rows already
    // shown are kept; only the cells that differ change.
    void showTablePanel(const TablePanel &panel);
    // Lines added to the table shown (those after lastLine()) and its header: the lines are appended,
    // their products' totals grow, the header grid and the amount due follow the header.
    void appendLines(const TablePanel &added);
    // The highest QD_ID shown (0 when none).
    qlonglong lastLine() const { return m_lastLine; }
    // Empties the lines grid.
    void clearLines();
    // Makes the first line the current one (the line the page's handlers work on).
    void selectFirstLine();
    // Names the table shown ("SALON - Masa 5"); an empty table empties the name.
    void showTableName(const QString &hall, const QString &table);
    // Sizes the grids' columns to their contents and the page's width: the product name keeps the width
    // of the longest name, the other columns give way.
    void fitColumns();
    // Brings the lines page ("Ürünler") to the front.
    void showLinesPage();
    // Replaces the grids' captions that words translates.
    void translateCaptions(const QHash<QString, QString> &words);

    // The stage buttons: "Gönder" and "Adisyon", and the payment buttons when the stage decides them.
    void setStage(const StageButtons &stage);
    void setSendEnabled(bool enabled);
    // "Hesap", "Nakit" and "Hızlı Hesap".
    void setPaymentEnabled(bool enabled);
    // "Hesap" and "Nakit".
    void setBillButtonsEnabled(bool enabled);
    void setSplitEnabled(bool enabled);
    // The timed item's price preview.
    void setPreview(const QString &text);
    // The cash button's caption (the terminal's odemebutonu).
    void setCashCaption(const QString &caption);

    // Presses the hidden "Marş" (btn18), as a double-click on a line does.
    void clickCourseCall();

    // The lines grid; a line's QD_ID is the Qt::UserRole data of its first column.
    NameGrid *cxGrid1 = nullptr;

Q_SIGNALS:
    // One signal per button, emitted when it is pressed; the main window connects them to its handlers.
    // "S.Tutar" (AdvGlowButton1) presses btn11, "Servis %" (sw2) btn15 and "Resmi Adisyon" (mayazz2) the
    // hidden "A" (btnresmiadisyon), so they have no signal of their own.
    void a34Clicked();
    void a35Clicked();
    void AdvGlowButton18Clicked();
    void btn9Clicked();
    void btnIadeClicked();
    void btn_transClicked();
    void btn_hes_transClicked();
    void btnurunikramClicked();
    void gdeClicked();
    void kvdgeClicked();
    void kftClicked();
    void AdvGlowButton17Clicked();
    void AdvSmoothToggleButton1Clicked();
    void btn1Clicked();
    void btnGonderClicked();
    void btnFisClicked();
    void btn5Clicked();
    void btnHesapKesClicked();
    void btnhesapbolClicked();
    void AdvGlowButton6Clicked();
    void AdvGlowButton4Clicked();
    void btncokhizliClicked();
    void masabotClicked();
    void btn15Clicked();
    void btn11Clicked();
    void btnresmiadisyonClicked();
    void btn13Clicked();
    void btn12Clicked();
    void btn18Clicked();
    void btn14Clicked();
    // A touch on the covers (pax) or the cover price (kuv_tut) of the table shown.
    void kuv_edClicked();
    void ktpClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int PanelKeysPerRow = 5;
    // A page of the inner pager whose contents take its whole area.
    static QVBoxLayout *fullPage(QWidget *page);
    QPushButton *reports(QPushButton *button, void (TablePanelView::*clicked)());
    void buildTopPanel();
    void buildLinesPage();
    void buildProductsPage(QWidget *page);
    void buildHeaderPage(QWidget *page);
    std::pair<QPushButton *, QPushButton *> buildExtraPage(QWidget *page);
    void buildDueLabels();
    void buildStagePanel(QPushButton *serviceAmount, QPushButton *servicePercent);

    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *lblmasa = nullptr;
    QTabWidget *AdvOfficePager1 = nullptr;
    QWidget *mssdetya1 = nullptr;
    NameGrid *cxGrid2 = nullptr;               // per product (detaytop)
    QTableWidget *cxDBVerticalGrid1 = nullptr; // the header row (masahar)
    QLabel *cxDBVerticalGrid2 = nullptr;       // the amount due
    QStandardItemModel *masadetay = nullptr;
    QStandardItemModel *detaytop = nullptr;
    QLineEdit *onizlebl = nullptr;
    // The covers and the cover price of the table shown.
    QLineEdit *kuv_ed = nullptr, *ktp = nullptr;
    QPushButton *btnGonder = nullptr, *btn18 = nullptr;
    void fitLines();
    void fitProducts();

    // The totals per product as shown, in order of their first line; a product without a name
    // (ReceteAdi NULL) has a row of its own.
    struct ProductSum {
        QString name;
        std::optional<double> miktar, mal, tutar;
    };
    QList<ProductSum> m_products;
    QHash<QString, int> m_productRows;
    int m_nullProductRow = -1;
    qlonglong m_lastLine = 0;

    void appendLine(const QSqlRecord &line);
    void setLine(int row, const QSqlRecord &line);
    void showProduct(int row);
    void showHeader(const TableHeader &header);
    QPushButton *btn1 = nullptr, *btnFis = nullptr, *btnHesapKes = nullptr, *btnhesapbol = nullptr,
                *btncokhizli = nullptr;
};

} // namespace molvet
