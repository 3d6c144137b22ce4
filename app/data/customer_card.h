#pragma once

// A customer's card (Q_Customer), by account name.

#include "app/data/table_header.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

namespace molvet {

class Db;

struct CustomerCard {
    bool exists = false; // an account has this name; every field is empty or 0 when not

    double CARIHESAP_ID = 0;
    QString HESNO;  // account number
    QString HESADI; // account name
    double MUHHESAP_ID = 0;
    QString muhasebekodu;
    QString Grup;        // "Kasa" = a hall's own account
    double auto_ind = 0; // the account's own discount percentage
    QDate tarih;
    QString Telefon, Fax;
    QString Verda, Verno; // tax office and tax number
    QString Adres, Adres2, Adres3, Adres4, Adres5;
    QString mail;
    double ustlimit = 0;  // credit limit; -1 = none
    double usedkredi = 0; // credit used
    double Borc = 0, Alacak = 0, Bakiye = 0;
    double garson_maxodenmez = 0;  // complimentary and unpaid allowance; -1 = none
    double garson_maxodenmez1 = 0; // allowance used
    QString garson_primsure;
    double garson_kota = 0, garson_kotaprim = 0, garson_kotaaltiprim = 0, garson_yuzde = 0;
    double maas = 0;
    QDate bastar;
    QString borclandirma;
    bool fandbind = false;
    double ice = 0, yiye = 0;
    bool aktif = false;

    static CustomerCard from(const QSqlRecord &row);
};

// The first card (by CARIHESAP_ID) whose account name is the name, read fresh.
CustomerCard readCustomer(Db &db, const QString &name);

// The card of an account number (HESNO) locked, the second lock after the table's header, where the
// dialect locks rows.
void lockCustomer(Db &db, const QString &hesno);

// The first card (by CARIHESAP_ID) of an account number, read fresh; with RowLock::ForUpdate under its
// lock.
CustomerCard readCustomerByNumber(Db &db, const QString &hesno, RowLock lock = RowLock::None);

} // namespace molvet
