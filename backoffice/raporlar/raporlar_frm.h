#pragma once

#include "backoffice/raporlar/period_report_window.h"

class QPushButton;

namespace molvet {

// The report selector: 28 sales, stock and bill reports for a period, one chosen by its option button,
// shown by " Seçili Raporu Göster".
class Traporlar_frm : public PeriodReportWindow {
    Q_OBJECT
public:
    Traporlar_frm(Db &db, QWidget *parent = nullptr);

public Q_SLOTS:
    void btn1Click();

protected:
    void buildContents() override;
    void done(int result) override;

private:
    QPushButton *btn1 = nullptr;
    QPushButton *btnKapat = nullptr;
};

} // namespace molvet
