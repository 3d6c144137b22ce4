#pragma once

#include "platform/scheduler_data.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace molvet {

// The calendar's event editor: times, caption, location, message, resource, label colour, state,
// reminder and (for a single event or a series) the recurrence. It refuses a finish before the start
// and an end date before the start, and keeps the editor open.
class SchedulerEventEditor : public QDialog {
    Q_OBJECT
public:
    enum class Result { Cancelled, Saved, Deleted };

    explicit SchedulerEventEditor(QWidget *parent = nullptr);

    // Edits event (withRecurrence: the page "Tekrar" is offered; an occurrence has none); canDelete
    // shows "Sil". The edited event is event() afterwards.
    Result edit(const SchedulerEvent &event, const QList<SchedulerResource> &resources, bool withRecurrence,
                bool canDelete);
    const SchedulerEvent &event() const { return m_event; }

    // The label colours offered (X11 names) with their 0xRRGGBB values; the first, "Yok", is none.
    static QList<QPair<QString, int>> labelColors();

public Q_SLOTS:
    void btnKaydetClick();
    void btnSilClick();
    void btnVazgecClick();

private:
    void load(const SchedulerEvent &event, const QList<SchedulerResource> &resources);
    // The event from the fields; an empty text when they are fine, else the refusal.
    QString collect(SchedulerEvent &event) const;
    void showRecurrenceFields();

    SchedulerEvent m_event;
    Result m_result = Result::Cancelled;
    QTabWidget *pages = nullptr;
    QLineEdit *edtCaption = nullptr;
    QLineEdit *edtLocation = nullptr;
    QDateTimeEdit *edtStart = nullptr;
    QDateTimeEdit *edtFinish = nullptr;
    QCheckBox *chkAllDay = nullptr;
    QComboBox *cmbResource = nullptr;
    QComboBox *cmbColor = nullptr;
    QComboBox *cmbState = nullptr;
    QCheckBox *chkReminder = nullptr;
    QComboBox *cmbReminder = nullptr;
    QPlainTextEdit *edtMessage = nullptr;
    QComboBox *cmbRecurrence = nullptr;
    QSpinBox *spnEvery = nullptr;
    QList<QCheckBox *> chkDays;
    QSpinBox *spnMonthDay = nullptr;
    QRadioButton *rbNoEnd = nullptr;
    QRadioButton *rbCount = nullptr;
    QRadioButton *rbUntil = nullptr;
    QSpinBox *spnCount = nullptr;
    QDateEdit *edtUntil = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnVazgec = nullptr;
    QWidget *recurrencePage = nullptr;
};

} // namespace molvet
