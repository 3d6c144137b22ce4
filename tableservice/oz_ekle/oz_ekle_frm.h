#pragma once

#include "platform/window_base.h"
#include "tableservice/oz_ekle/line_options.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace molvet {

class Db;
class Tsifresor_frm;
struct Context;

// The options window: options, a free note and the menu component of the line being added in order
// entry, or the item on the house. Order entry hands over the product, shows the window modally, and
// reads the answer: the marker `pnldeger` ("0" = no note; any other text = the note in `mmo1` applies;
// "RESERVE" is set by the course-call add), the note, and the extra price per unit `edttop`.
class Toz_ekle_frm : public MolvetWindow {
    Q_OBJECT
public:
    Toz_ekle_frm(Db &db, Context &context, QWidget *parent = nullptr);
    void setCodeDialog(Tsifresor_frm *dialog) { m_code = dialog; }

    // What order entry hands over before showing the window.
    struct Input {
        QString edt_grup;    // the chosen group
        QString edt_urun;    // the product name
        QString productCode; // the price look-up's KODU (empty: the product has no options of its own)
        double fiy = 0;      // the unit price carrier
        double quantity = 0; // the quantity (pnlSonuc)
    };
    void setInput(const Input &input) { m_input = input; }

    // The answer, kept between showings until order entry resets it.
    QString pnldeger() const;
    void setPnldeger(const QString &marker);
    QString note() const;
    void setNote(const QString &note);
    void clearNote();
    double edttop() const;
    // Any extra price set from outside ends an item on the house.
    void setEdttop(double value);
    // "Ikram Işle" was given on a product whose price is asked: the line is added on the house without
    // asking its price. Kept until the extra price is set again.
    bool complimentary() const { return m_complimentary; }

public Q_SLOTS:
    void salonlisteSelectItem();
    void AdvGlowButton1Click(); // "Temizle"
    void AdvGlowButton2Click(); // "Ikram Işle"
    void AdvGlowButton3Click(); // "Tamam"

protected:
    void FormShow() override;
    void buildContents() override;

private:
    void showEdttop();
    void typeKey(const QString &text);
    void eraseKey();

    // The logic on the context's request as it stands.
    LineOptions logic() const;

    Db &m_db;
    Context &m_context;

    QListWidget *salonliste = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    QLineEdit *edttop_ed = nullptr; // the extra price per unit, shown
    QLineEdit *pnldeger_ed = nullptr;
    QComboBox *altreceteADI = nullptr;
    QPushButton *AdvGlowButton1 = nullptr, *AdvGlowButton2 = nullptr, *AdvGlowButton3 = nullptr;
    QWidget *TouchKeyboard1 = nullptr;
    Tsifresor_frm *m_code = nullptr;
    Input m_input;
    double m_edttop = 0;
    bool m_complimentary = false;
    QString m_pnldeger = QStringLiteral("-");
    QString m_waiter;
};

} // namespace molvet
