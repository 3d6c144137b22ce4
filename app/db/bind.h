#pragma once

#include <QVariant>

// Values bound with the type of the column they go into, the same on both databases. A caller that
// holds a value as text (a grid cell, a setting, an imported field) passes it through the helper of
// its column's kind; the handle then binds flags as 0/1, numbers as numbers, days as "yyyy-MM-dd"
// and times of day as "HH:mm:ss" text.
namespace molvet::bind {

// 1 or 0: a bool, a number (not 0 is 1), or the texts "True"/"False", "1"/"0" (any case, blanks
// around allowed); an empty text and null are 0. Any other text throws DbError.
QVariant flag(const QVariant &value);

// A number: an int or double as it is; a text with "." or "," as its decimal separator; an empty
// text and null are 0. Any other text throws DbError.
QVariant number(const QVariant &value);

// A day (QDate): a QDate, the day of a QDateTime, or the text "dd.MM.yyyy" or "yyyy-MM-dd"; an empty
// text and null are NULL. Any other text throws DbError.
QVariant day(const QVariant &value);

// A time of day as "HH:mm:ss" text: a QTime, the time of a QDateTime, or the text "H:mm" or
// "H:mm:ss"; an empty text and null are the empty text. Any other text throws DbError.
QVariant timeOfDay(const QVariant &value);

} // namespace molvet::bind
