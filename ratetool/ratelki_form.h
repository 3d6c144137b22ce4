#pragma once
// RatelkiForm: Ratelki's one window. It connects to the database ayar.INI names, fetches the central
// bank's daily rates document 100 ms after it is up, shows its currencies, stores the day's rates in
// `kur` and ends; a failed fetch leaves it open with the error and "Getir" ready.
#include "app/dorek_data_frm.h"
#include "platform/window_base.h"
#include "ratetool/rates_document.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace molvet {

class TRequest;

class TRatelkiForm : public MolvetWindow {
    Q_OBJECT
public:
    struct Options {
        // The current directory: ayar.INI, and Today.xml.
        QString dir;
        // A transfer that makes no progress for this long fails.
        int idleTimeoutMs = 30000;
        // Started by Molvet's login: the window keeps below the other windows and never takes the
        // focus, and an error is shown in the window instead of a box that would come up over them.
        bool companion = false;
    };

    // Set in the environment of the programs the login starts, to "1".
    static constexpr const char *CompanionVariable = "MOLVET_COMPANION";
    // Whether this process was started by the login (the variable above).
    static bool startedAsCompanion();

    explicit TRatelkiForm(const Options &options, QWidget *parent = nullptr);
    ~TRatelkiForm() override;

    // False when the program must end: no ayar.INI (said so, by a box or, for a companion, in the
    // window's error line), or no connection (said on standard error only). Otherwise the session is
    // open and LoaderTimer runs.
    bool FormCreate();
    // The error the window shows, empty while there is none.
    QString shownError() const;
    // The rates were stored: the window has ended with Accepted.
    bool stored() const { return m_stored; }
    // Shows the window as the companion shows it: mapped below every other window, not activated.
    void showBelow();

    // The address of the rates document when the installation names none (Q_kurulum "kur_adresi").
    static constexpr const char *DefaultURL = "https://www.tcmb.gov.tr/kurlar/today.xml";
    static constexpr const char *URLSetting = "kur_adresi";
    static constexpr const char *TodayFile = "Today.xml";

public Q_SLOTS:
    void ButtonFetchClick();
    void LoaderTimerTimer();
    // Closing the window aborts a fetch that is running.
    void reject() override;

private:
    // The standard error box, and the same line on standard error for the unattended start.
    void fail(const QString &text);
    void fillGrid(const QList<RateRow> &rows);

    Options m_options;
    std::unique_ptr<Tdorek_data_frm> m_data;
    TRequest *m_request = nullptr;
    bool m_closing = false;
    bool m_stored = false;

    QLabel *Label1 = nullptr;
    // The last error of a companion run (hidden while there is none).
    QLabel *LabelError = nullptr;
    QLineEdit *EditURL = nullptr;
    QPushButton *ButtonFetch = nullptr;
    QTableView *DBGridKurlar = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QStandardItemModel *CDSKurlar = nullptr;
    QTimer *LoaderTimer = nullptr;
};

} // namespace molvet
