#pragma once

#include "app/context.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace molvet {

class Db;
class SplashScreen;
class TaskDialog;

// The main window: the hall map and the table panel, the current context of every window, and the
// exit. It runs modally inside the login window.
class Tanamenu_frm : public QDialog {
    Q_OBJECT
public:
    struct Options {
        // The fixed name of the single-instance lock and of the copies a second start ends.
        QString programName = QStringLiteral("Molvet");
        bool singleInstance = true;
        bool splash = true;
    };

    explicit Tanamenu_frm(const Options &options, QWidget *parent = nullptr);
    Tanamenu_frm() : Tanamenu_frm(Options()) {}

    // The data module connects after this window exists.
    void setData(Db *db) { m_db = db; }
    Db *data() const { return m_db; }

    Context &context() { return m_context; }
    TaskDialog *taskDialog() const { return TaskDialog1; }
    QTimer *timer() const { return tmr; }

    // The login hands over the cashier and the terminal key and shows this window modally.
    void showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall);

public Q_SLOTS:
    void btn5Click();
    // Only the exit button ends the main window; Escape does not.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();

    Options m_options;
    Db *m_db = nullptr;
    Context m_context;
    QString m_defaultHall;

    QPushButton *btn5;
    QLineEdit *cash_ed;
    QLabel *lblpcadi;
    QPlainTextEdit *mmo1;
    QTimer *tmr;
    TaskDialog *TaskDialog1;
    SplashScreen *AdvSmoothSplashScreen1;
};

} // namespace molvet
