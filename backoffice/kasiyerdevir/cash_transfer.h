#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace molvet {

class Db;

// Transfers between two cash boxes: a pair of cash-book rows sharing a link number in DOVIZ_ID, the
// receiving box's collection and the giving box's payment.
namespace cashtransfer {

inline const QString DefaultDetail = QStringLiteral("Kasa Devir");
inline const QString MissingCaption = QStringLiteral("D I K K A T ...");
inline const QString MissingText = QStringLiteral("Gerekli Alanları Boş Bırakmayınız !!!");
inline const QString SameBoxText = QStringLiteral("Her iki Kasada Aynı Olamaz");
inline const QString DeleteCaption = QStringLiteral("D I K K A T !!!");
inline const QString DeleteText = QStringLiteral("Kayıt Silinsinmi ?");
inline const QString BadAmountText = QStringLiteral("Tutar bir sayı olmalı: %1");
inline const QString BadTimeText = QStringLiteral("'Saat' geçerli bir saat değil (SS:dd:ss)");
inline const QString BadDayText = QStringLiteral("'İşlem Tarihi' geçerli bir tarih değil (gg.aa.yyyy)");
// The day as the window shows and reads it.
inline const QString DayFormat = QStringLiteral("dd.MM.yyyy");
inline const QString DayPlaceholder = QStringLiteral("gg.aa.yyyy");

struct Transfer {
    QString to;   // the receiving box ("Kasa ya")
    QString from; // the giving box ("Kasa dan")
    QString paymentType;
    QDate day;    // empty: today
    QString time; // "00:00:00" or empty: now; otherwise "H:mm" or "H:mm:ss", stored as "HH:mm:ss"
    QString amount;
    QString detail; // empty: "Kasa Devir"
};

enum class TransferStop { None, Missing, SameBox, BadAmount, OutOfRule, BadTime };

// The checks of a transfer in their order: both boxes and the amount given, the boxes different, the
// amount a number (BadAmount), within the amount rule of app/numbers.h (OutOfRule: amountRefusal()
// says why), the time a time of day (BadTime).
TransferStop check(const Transfer &t);

// The notice of an amount that is OutOfRule, naming the field "Tutar".
QString amountRefusal(const Transfer &t);

// Checks and stores a transfer in one transaction, the receiving row first; returns its link number
// (the receiving row's own KAYIT_NO, which no other terminal can get), 0 when a check stops it.
qint64 save(Db &db, const Transfer &t, TransferStop *stop = nullptr);

// Deletes both halves of a transfer.
void remove(Db &db, qint64 link);

} // namespace cashtransfer

} // namespace molvet
