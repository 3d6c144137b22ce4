#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace molvet {

class Db;

// The stock-count sheets: one sheet per department, made from the stock left of its stock products.
namespace sayim {

inline const QString AlreadyCountedText = QStringLiteral("Depo Sayım İşlemi Girilmiş Yönetimden İptal Ediniz");
inline const QString CancelQuestion = QStringLiteral("D I K K A T . . . . . ?");

// The departments (Q_Department), by name.
QStringList departments(Db &db);

// Starting the count of a department: a department that already has a sheet is refused; otherwise one
// sheet row per product that is not a sold item (URUN 0) and has stock movements in the department,
// with the stock left (giren - cikan - zayi, a missing quantity counted as 0), made at `now`. The check
// and the rows are one transaction under the sheets' lock, so two terminals never both make a sheet.
struct Started {
    bool refused = false; // the department already has a sheet
    int rows = 0;         // sheet rows made
};
Started startCount(Db &db, const QString &department, const QDateTime &now);

// Deletes every sheet row of a department (the empty text: the rows whose department is empty).
void cancelCount(Db &db, const QString &department);

} // namespace sayim
} // namespace molvet
