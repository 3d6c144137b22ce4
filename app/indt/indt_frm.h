#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace molvet {

class TaskDialog;
struct Context;

// The numeric pad: one amount, percentage or quantity, checked by the rule its caller writes into Tag
// (10 to 15). A refused value is told in a task dialog that closes itself and leaves the pad open. After
// it returns the caller reads result(): "0" when cancelled (or a zero entry), else the typed number.
class Tindt_frm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    explicit Tindt_frm(Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The entry as typed ("." as the decimal separator).
    QString result() const;
    // Callers set "0" before they ask; the split bill keeps its discount here between its handlers.
    void setResult(const QString &text);
    // The entry read as a number (0 when it is not one).
    double resultNumber() const;

    // The quantity of the main window's current order line, read when a transfer quantity is checked.
    void setLineQuantitySource(std::function<double()> source) { m_lineQuantity = std::move(source); }

    TaskDialog *taskDialog() const { return TaskDialog1; }

public Q_SLOTS:
    void btnBirClick();
    void btnSilClick();
    void btnGeriAlClick();
    void btnIptalClick();
    void btnGirisClick();
    // The title-bar close button and Escape cancel like "Close".
    void reject() override { btnIptalClick(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    Context &m_context;
    int m_tag = 0;
    std::function<double()> m_lineQuantity;

    QLabel *pnlSonuc;
    TaskDialog *TaskDialog1;
};

} // namespace molvet
