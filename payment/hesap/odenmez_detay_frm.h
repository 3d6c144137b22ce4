#pragma once

#include "platform/window_base.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace molvet {

class TouchKeyboard;

// The reason window of the complimentary and unpaid closes: the reason typed on its touch keyboard,
// read from reason() when the window closes (possibly empty). Enter closes it.
class Todenmez_detay_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Todenmez_detay_frm(QWidget *parent = nullptr);

    QString reason() const;
    // Emptied by the clean-up at the end of every close.
    void clearReason();

protected:
    void buildContents() override;
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormKeyPress(QKeyEvent *event);

    QLineEdit *edt = nullptr;
    TouchKeyboard *AdvTouchKeyboard1 = nullptr;
    QPushButton *btnEnter = nullptr;
};

} // namespace molvet
