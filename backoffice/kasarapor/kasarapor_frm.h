#pragma once

#include "backoffice/raporlar/period_report_window.h"

class QPushButton;

namespace molvet {

// The cash reports: five reports over the cash book for a period, shown by "Listele".
class Tkasarapor_frm : public PeriodReportWindow {
    Q_OBJECT
public:
    Tkasarapor_frm(Db &db, QWidget *parent = nullptr);

public Q_SLOTS:
    void btnlisteleClick();

private:
    void buildContents() override;
    QPushButton *btnlistele = nullptr;
};

} // namespace molvet
