#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace molvet {

class Db;
class TaskDialog;
struct Context;

// The new-table window: a table number typed on its keys (digits and letters) or picked from the numbers
// of the bill journal becomes a free table of the current hall. The caller reads Tag after it returns:
// Created (17) with the number in masa, or NotCreated (31).
class Tyenimasa_frm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    static constexpr int Created = 17;
    static constexpr int NotCreated = 31;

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
    void showEvent(QShowEvent *event) override;

public:
    QLabel *Label1 = nullptr;
    QLineEdit *masa = nullptr;
    QPushButton *AdvGlassButton36 = nullptr; // backspace
    QPushButton *AdvGlassButton1 = nullptr;  // "Yeni Masa Aç"
    QListWidget *AdvListView1 = nullptr;
    TaskDialog *TaskDialog1 = nullptr;

private:
    void FormCreate();
    void FormShow();
    void refuse(const QString &instruction, const QString &content);

    Db &m_db;
    Context &m_context;
    int m_tag = NotCreated;
};

} // namespace molvet
