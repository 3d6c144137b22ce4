#pragma once

#include "platform/window_base.h"

#include <QDate>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace molvet {

class Db;

// "Kasa Devir": a transfer between two cash boxes. Mode "s" (lbl12) records new transfers and stays
// open for the next one; "m" and "t" show the transfer of a collections or payments row of the cash-desk
// list, read-only but for "Sil".
class Tkasiyerdevir_frm : public MolvetWindow {
    Q_OBJECT
public:
    // The list's current row a transfer is shown from ("m": a collections row, "t": a payments row).
    struct ShownRow {
        QString box;   // HESADI
        QString other; // AADI
        QString paymentType;
        QDate day;
        QString time;
        double alacak = 0;
        double borc = 0;
        QString detail;
        qint64 link = 0; // DOVIZ_ID
    };

    explicit Tkasiyerdevir_frm(Db &db, QWidget *parent = nullptr);

    // What the opener writes before showing the window: the mode, and for "m"/"t" the row.
    void setMode(const QString &mode);
    void setMode(const QString &mode, const ShownRow &row);
    QString mode() const;
    // Called whenever the window closes (the list refreshes through it; it must cope with a closed list).
    void setClosed(std::function<void()> closed) { m_closed = std::move(closed); }

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void done(int result) override;

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void clearFields();
    void notifyClosed();

    Db &m_db;
    ShownRow m_row;
    std::function<void()> m_closed;
    QLineEdit *K_ID = nullptr;
    QComboBox *acari = nullptr;
    QComboBox *kasa = nullptr;
    QComboBox *odetip = nullptr;
    QLineEdit *tar = nullptr;
    QLineEdit *saat = nullptr;
    QLineEdit *borc = nullptr;
    QLineEdit *detay = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn3 = nullptr;
    QLabel *lbl12 = nullptr;
};

} // namespace molvet
