#pragma once

#include "backoffice/dash/reservations.h"
#include "platform/scheduler.h"
#include "platform/window_base.h"

#include <memory>

class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace molvet {

class AlertWindow;
class DataGrid;
class Db;
class EventStore;
class TableGrid;

namespace report {
class Report;
}

// "Rezervasyon": the reservations calendar over Q_Events with its resources from Q_Events2 (page
// "Rezervasyon"), the list of the events (page "Liste") and the resources' grid (page "Tablo Ayarları").
// The caption shows the clock; the reminders that come due while the window is open show as alerts.
class Tdash_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tdash_frm(Db &db, QWidget *parent = nullptr);
    ~Tdash_frm() override;

    // What "Liste" and "Yazdır" show in the preview.
    void listReport(report::Report &report) const;
    void schedulerReport(report::Report &report) const;

public Q_SLOTS:
    void rezyazClick();
    void AdvGlowButton1Click();
    void btn5Click();
    void RadioButton1Click();
    void rb1Click();
    void rb2Click();
    void rb3Click();
    void rb4Click();
    void rb5Click();
    void cxSpinEdit1Click();
    void tmr1Timer();

protected:
    void buildContents() override;
    void FormShow() override;
    void done(int result) override;

private:
    void FormClose();
    void reopenList();
    // The view choice of the view the calendar shows (also after a change inside the calendar).
    void showViewChoice(SchedulerView::View view);
    void checkReminders();

    Db &m_db;
    std::unique_ptr<EventStore> m_store;
    std::unique_ptr<TableGrid> m_resourceGrid;
    QTabWidget *cxPageControl1 = nullptr;
    SchedulerView *cxScheduler1 = nullptr;
    QPushButton *rezyaz = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *btn5 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QRadioButton *rb3 = nullptr;
    QRadioButton *rb4 = nullptr;
    QRadioButton *rb5 = nullptr;
    QSpinBox *cxSpinEdit1 = nullptr;
    DataGrid *cxGrid1 = nullptr;
    DataGrid *cxGrid2 = nullptr;
    QTimer *tmr1 = nullptr;
    AlertWindow *hatirlatma = nullptr;
    // The reminders the alert shows; dismissed together.
    QList<EventStore::DueReminder> m_reminders;
};

} // namespace molvet
