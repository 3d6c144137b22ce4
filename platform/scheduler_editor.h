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
class QLabel;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;

namespace molvet {

class TouchKeyboard;

// The calendar's event editor: times, caption, location, message, resources, label colour, state,
// reminder and (for a single event or a series) the recurrence. It refuses a finish before the start
// and an end date before the start, and keeps the editor open.
//
// Resources (page "Kaynaklar"): one check box per resource; an event may have several. Ids the
// resources do not have are offered checked under their id, so saving keeps them unless unchecked.
//
// The on-screen keyboard types into the caption, the location and the note: a touch on one of them
// opens it for that field, "Klavye" opens and closes it. While it is open the page shows only those
// three fields, so the editor keeps to the smallest screen; it is placed again when it grows or shrinks.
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

    // Opens the keyboard for a text field (edtCaption, edtLocation or edtMessage; nullptr: the one typed
    // into last) or closes it.
    void showKeyboard(QWidget *target);
    void hideKeyboard();
    bool keyboardShown() const;

    // The label colours offered (X11 names) with their 0xRRGGBB values; the first, "Yok", is none.
    static QList<QPair<QString, int>> labelColors();

public Q_SLOTS:
    void btnKaydetClick();
    void btnSilClick();
    void btnVazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const SchedulerEvent &event, const QList<SchedulerResource> &resources);
    void loadResources(const SchedulerEvent &event, const QList<SchedulerResource> &resources);
    // The checked resources, as ResourceID holds them ("" when none).
    QString checkedResources() const;
    void showResourceSummary();
    void type(const QString &text);
    void erase();
    // Size and place on the screen again once the keyboard opened or closed.
    void refit();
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
    QLabel *lblResources = nullptr;
    QPushButton *btnKaynaklar = nullptr;
    QWidget *resourcePage = nullptr;
    QScrollArea *resourceList = nullptr;
    QList<QCheckBox *> chkResources;
    // The stored ids the event had when it was opened (kept as written when the set is not changed).
    QString m_openedResources;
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
    QPushButton *btnKlavye = nullptr;
    TouchKeyboard *klavye = nullptr;
    QWidget *m_keyboardTarget = nullptr;
    // The rows of the page "Randevu" hidden while the keyboard is open.
    QList<QWidget *> m_untypedRows;
    QWidget *recurrencePage = nullptr;
};

} // namespace molvet
