#pragma once

#include "platform/window_base.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace molvet {

class Db;
struct Context;

// The new-table window: a table number typed on its keys (digits and letters) or picked from the numbers
// of the bill journal becomes a free table of the current hall. The caller reads Tag after it returns:
// Created (17) with the number in masa, or NotCreated (31).
class Tyenimasa_frm : public MolvetWindow {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    static constexpr int Created = 17;
    static constexpr int NotCreated = 31;

    // The refusals of "Yeni Masa Aç", answered by AnswerNewNumber.
    static const TaskText NumberMissing;
    static const TaskText NumberInUse;
    static constexpr int AnswerNewNumber = 100;

    Tyenimasa_frm(Db &db, Context &context, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The number of the table created (the entry, trimmed).
    QString tableNumber() const;

public Q_SLOTS:
    void buton1Click();
    void AdvGlassButton36Click();
    void AdvGlassButton1Click();
    void AdvListView1SelectItem(QListWidgetItem *item);

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void FormCreate();
    void refuse(const TaskText &text);

    Db &m_db;
    Context &m_context;
    int m_tag = NotCreated;

    QLabel *Label1 = nullptr;
    QLineEdit *masa = nullptr;
    QPushButton *AdvGlassButton36 = nullptr; // backspace
    QPushButton *AdvGlassButton1 = nullptr;  // "Yeni Masa Aç"
    QListWidget *AdvListView1 = nullptr;
};

} // namespace molvet
