#pragma once

#include "platform/window_base.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace molvet {

class Db;

// The new customer card "Yeni Müşteri Kaydı": a name, a telephone (which is the account number and,
// with "Cari Kodu" ticked, the accounting code), an address and the tax office and number. "Ekle" adds
// the card and closes; a missing name or a name already on a card puts the focus on the name, a missing
// telephone or one that is another card's account number is refused with a message.
class Tyenimusteri_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tyenimusteri_frm(Db &db, QWidget *parent = nullptr);

public Q_SLOTS:
    void btn1Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void buildLayout();

    Db &m_db;
    QLineEdit *kod = nullptr, *unv = nullptr, *tel = nullptr, *ad1 = nullptr, *verd = nullptr, *vno = nullptr,
              *grp = nullptr, *fax = nullptr;
    QCheckBox *chk1 = nullptr;
    QPushButton *btn1 = nullptr, *AdvGlowButton1 = nullptr;
};

} // namespace molvet
