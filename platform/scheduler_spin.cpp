/*
 * Lets a number be changed by touch, both as a control of its own and as an in-place grid editor.
 * The arrow keys and Page Up/Page Down go through the spin box's setValue(), which clamps to the
 * range and emits valueChanged only when the number differs. In a grid that signal marks the
 * editor as changed and commits at once, so the cell is written while the editor stays open. Two
 * properties set on the editor keep loading a value apart from changing it.
 */
#include "scheduler_spin.h"

#include "platform/style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace molvet {

namespace {

// Set on an editor once its number was changed; until then the cell keeps its text.
const char *const Changed = "molvetChanged";

} // namespace

void LargeStepSpinBox::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // setValue() clamps: from 95, with a large step of 10 and a maximum of 100, Page Up lands
        // on 100.
        setValue(value() + (event->key() == Qt::Key_PageUp ? m_largeStep : -m_largeStep));
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

TouchSpin::TouchSpin(const QString &name, int minimum, int maximum, int largeStep, QWidget *parent) : QWidget(parent) {
    setObjectName(name + QStringLiteral("Panel"));
    m_spin = new LargeStepSpinBox(this);
    m_spin->setObjectName(name);
    m_spin->setRange(minimum, maximum);
    m_spin->setSingleStep(1);
    // Without large-step keys Page Up and Page Down still work, moving by 10.
    m_spin->setLargeStep(largeStep > 0 ? largeStep : 10);
    m_spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spin->setAlignment(Qt::AlignCenter);
    m_spin->setMinimumHeight(TouchTargetHeight);
    m_spin->setMinimumWidth(m_spin->fontMetrics().horizontalAdvance(QString::number(maximum)) + 24);
    setFocusProxy(m_spin);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString big = QString::number(largeStep);
    if (largeStep > 0)
        row->addWidget(key(name + QStringLiteral("EksiBuyuk"), QStringLiteral("−") + big, -largeStep));
    row->addWidget(key(name + QStringLiteral("Eksi"), QStringLiteral("−"), -1));
    row->addWidget(m_spin, 1);
    row->addWidget(key(name + QStringLiteral("Arti"), QStringLiteral("+"), 1));
    if (largeStep > 0)
        row->addWidget(key(name + QStringLiteral("ArtiBuyuk"), QStringLiteral("+") + big, largeStep));
}

QPushButton *TouchSpin::key(const QString &name, const QString &caption, int steps) {
    QPushButton *b = touchButton(this, name, caption);
    b->setMinimumWidth(TouchTargetHeight);
    // Holding a key repeats clicked, so the number keeps running until the key is released or the
    // range ends.
    b->setAutoRepeat(true);
    connect(b, &QPushButton::clicked, this, [this, steps] { m_spin->setValue(m_spin->value() + steps); });
    return b;
}

int TouchSpin::value() const {
    return m_spin->value();
}

void TouchSpin::setValue(int value) {
    m_spin->setValue(value);
}

TouchSpinDelegate::TouchSpinDelegate(int minimum, int maximum, int largeStep, QObject *parent)
    : QStyledItemDelegate(parent), m_minimum(minimum), m_maximum(maximum), m_largeStep(largeStep) {}

QWidget *TouchSpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const {
    auto *editor = new TouchSpin(QStringLiteral("spinEditor"), m_minimum, m_maximum, m_largeStep, parent);
    editor->setAutoFillBackground(true);
    connect(editor->spin(), &QSpinBox::valueChanged, editor, [this, editor] {
        // setEditorData() triggers this signal too; without the check, merely opening a cell would
        // count as a change and overwrite its text.
        if (editor->property("molvetLoading").toBool())
            return;
        editor->setProperty(Changed, true);
        Q_EMIT const_cast<TouchSpinDelegate *>(this)->commitData(editor);
    });
    return editor;
}

void TouchSpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *spin = static_cast<TouchSpin *>(editor);
    // A commit changes the model, which makes the view load the editor again; the number being
    // edited must win over that reload.
    if (spin->property(Changed).toBool())
        return;
    bool number = false;
    const int value = index.data(Qt::EditRole).toString().trimmed().toInt(&number);
    spin->setProperty("molvetLoading", true);
    // Text such as "A3" shows the minimum, and 500 shows 100 when that is the maximum; neither
    // reaches the model, because Changed stays unset.
    spin->setValue(number ? value : m_minimum);
    spin->setProperty("molvetLoading", false);
}

void TouchSpinDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    auto *spin = static_cast<TouchSpin *>(editor);
    if (!spin->property(Changed).toBool())
        return;
    const QString text = QString::number(spin->value());
    // Compared trimmed, so a cell holding " 7 " is not rewritten when the number comes back to 7.
    if (index.data(Qt::EditRole).toString().trimmed() != text)
        model->setData(index, text, Qt::EditRole);
}

void TouchSpinDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const {
    QRect r = option.rect;
    r.setWidth(std::max(r.width(), editor->minimumSizeHint().width()));
    r.setHeight(std::max(r.height(), TouchTargetHeight));
    // Over the cell, kept inside the grid's viewport.
    if (const QWidget *area = editor->parentWidget()) {
        // An editor past the right edge is pulled left: 100 wide at x 250 in a viewport of 300, it
        // moves to x 200. One wider than the viewport starts at 0, so its left end stays visible.
        if (r.right() > area->width() - 1)
            r.moveRight(std::max(r.width() - 1, area->width() - 1));
        if (r.bottom() > area->height() - 1)
            r.moveBottom(std::max(r.height() - 1, area->height() - 1));
    }
    editor->setGeometry(r);
}

} // namespace molvet
