#pragma once

// The settings row of a terminal (Q_admin_c), by the terminal key.

#include <QSqlRecord>
#include <QString>

#include <optional>

namespace molvet {

class Db;

struct TerminalRow {
    bool exists = false; // the terminal has a settings row; every switch is off and every text empty when not

    double ID_MS = 0;
    QString clnum; // the terminal key
    QString pcadi;
    QString dpos;                // the hall shown after login
    QString abiyer;              // the food-ticket printer
    QString odemebutonu;         // caption and payment type of the one-touch close
    std::optional<double> kolon; // columns of the table map; empty when NULL
    double grupfont = 0;         // columns of the group tiles
    double urunfont = 0;         // columns of the product tiles
    bool kritik = false;
    bool mixedmod = false, yonetim = false, urunikr = false, iade = false, ind = false, cari = false, transfer = false;
    bool ismemasa = false;
    bool hizlisatis = false;
    bool selfservis = false;
    bool iadenot = false;
    QString ortakdepo;
    bool zayi = false;
    double sorusure = 0; // milliseconds after which the questions answer themselves; 0 = never
    QString teraziport;  // the scale's serial port; not empty = the scale is active
    bool sifreliodeme = false;
    bool tektiklama = false;
    bool servisgoster = false;
    QString garsonkodu; // the terminal's fixed waiter code
    bool ibmaktar = false;
    bool callerid = false;
    double sipyazfont = 0, adsyazfont = 0;
    bool masayanot = false;
    QString selfmantik;

    static TerminalRow from(const QSqlRecord &row);
};

// The settings row of the terminal, read fresh.
TerminalRow readTerminal(Db &db, const QString &key);

} // namespace molvet
