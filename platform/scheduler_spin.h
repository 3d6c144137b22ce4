#pragma once

#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QWidget>

class QPushButton;

namespace molvet {

// A spin box whose Page Up and Page Down step by its large step (not ten small ones).
class LargeStepSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    void setLargeStep(int step) { m_largeStep = step; }
    int largeStep() const { return m_largeStep; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_largeStep = 10;
};

// A spin edit for the touch screen (the calendar's event editor, the reservations window): the number between
// touch-sized arrow keys, "−" and "+" stepping by the small step and, where a large step is given, "−N" and "+N" on the
// outer sides stepping by it. The spin box carries the edit's name; the keys are <name>Eksi, <name>Arti,
// <name>EksiBuyuk, <name>ArtiBuyuk.
class TouchSpin : public QWidget {
public:
    // largeStep 0: no large-step keys.
    TouchSpin(const QString &name, int minimum, int maximum, int largeStep, QWidget *parent);

    LargeStepSpinBox *spin() const { return m_spin; }
    int value() const;
    void setValue(int value);

private:
    QPushButton *key(const QString &name, const QString &caption, int steps);

    LargeStepSpinBox *m_spin = nullptr;
};

// The in-place editor of a grid column that holds a number as text (a resource id): a TouchSpin
// laid over the cell, at least touch high. A cell whose text is no number is left as it is until the
// number is changed; each change is handed to the grid at once.
class TouchSpinDelegate : public QStyledItemDelegate {
public:
    TouchSpinDelegate(int minimum, int maximum, int largeStep, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    int m_minimum;
    int m_maximum;
    int m_largeStep;
};

} // namespace molvet
