#pragma once

#include "platform/window_base.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace molvet {

class Db;
class SqlEditor;

namespace report {
class Report;
}

// "Admin": the service technician's console. It runs the SQL typed into its editor after the
// question and the service code, the two housekeeping statements the same way, backs the database
// up, opens the report designer on the main window's report, and clears the sales, the handheld
// tables, the hotel's counter or the whole installation.
class Tdorek_frm : public MolvetWindow {
    Q_OBJECT
public:
    // dorek: the main window's report, which "Rapor Tasarım " opens in the designer.
    Tdorek_frm(Db &db, report::Report *dorek, QWidget *parent = nullptr);

    // What "Yeni Kurulum" opens once the installation is reset: the users window, where the other users
    // are entered.
    void setUsersWindow(std::function<void()> open) { m_usersWindow = std::move(open); }

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void SpeedButton1Click();
    void btn4Click();
    void btn3Click();
    void btnkurClick();
    void btn5Click();
    void btn6Click();
    void btn7Click();

protected:
    void buildContents() override;
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;

private:
    // The question, the service code, then the editor's statements; tells how the run ended.
    void runEditor();
    // Runs work with the hourglass cursor; a database error is shown in the error box. True when it ran.
    bool perform(const std::function<void()> &work);
    void DateLabel1Tick();

    Db &m_db;
    report::Report *m_report = nullptr;
    std::function<void()> m_usersWindow;

    QTabWidget *pager = nullptr;
    SqlEditor *mmo1 = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btn4 = nullptr;
    QLabel *DateLabel1 = nullptr;
    QTimer *DateLabel1Timer = nullptr;
    QPushButton *btn3 = nullptr;
    QPushButton *btnkur = nullptr;
    QPushButton *btn5 = nullptr;
    QPushButton *btn6 = nullptr;
    QPushButton *btn7 = nullptr;
};

} // namespace molvet
