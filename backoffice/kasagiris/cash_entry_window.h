#pragma once

#include "backoffice/kasagiris/cash_entry.h"
#include "platform/window_base.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace molvet {

class Db;
struct Context;

// The layout, lookups and saving that the two cash-entry windows share ("Kasa Işlem"): a collection or a
// payment of a cash box against a customer account. The simple window books for the logged-in cashier
// and says nothing on missing input; the full one takes any box, date and time, says what is missing,
// corrects and deletes.
class CashEntryWindow : public MolvetWindow {
    Q_OBJECT
public:
    enum class Variant { Simple, Full };

    CashEntryWindow(Db &db, Context &context, Variant variant, const QString &objectName, QWidget *parent);

public Q_SLOTS:
    void btn1Click();

protected:
    void buildContents() override;
    void FormShow() override;

    // Empties the entry fields (box, account, payment type, date, description; time "00:00:00",
    // amount "0").
    void clearFields();
    // Fills the fields from a stored entry.
    void fill(const StoredCashEntry &stored);
    void setReadOnly(bool readOnly);
    // The amount typed in "Tutar", read by the rule of every typed amount; a refused one is told and
    // gives nothing.
    std::optional<double> typedAmount();
    // Called after a save.
    virtual void saved() = 0;

    Db &m_db;
    Context &m_context;
    Variant m_variant;
    QComboBox *kasa = nullptr;
    QComboBox *acari = nullptr;
    QComboBox *odetip = nullptr;
    QDateEdit *tar = nullptr;
    QTimeEdit *saat = nullptr;
    QLineEdit *borc = nullptr;
    QLineEdit *detay = nullptr;
    QRadioButton *Tahsilat = nullptr;
    QRadioButton *Tediye = nullptr;
    QLineEdit *K_ID = nullptr;
    QLineEdit *dbedt1 = nullptr;
    QLineEdit *dbedt2 = nullptr;
    QDateEdit *tarih = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *closeButton = nullptr;
    // The row of the buttons.
    QHBoxLayout *buttonRow = nullptr;
    bool m_readOnly = false;

private:
    void reopenLookups();
};

} // namespace molvet
