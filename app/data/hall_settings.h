#pragma once

// The settings row of a hall (Q_Admin): one per hall, read by every subsystem for the current hall.

#include <QSqlRecord>
#include <QString>

#include <optional>

namespace molvet {

class Db;

struct HallSettings {
    bool exists = false; // the hall has a settings row; every switch is off and every figure 0 when not

    double hall_id = 0;
    QString hall_name;
    QString hall_pwd; // compared by the code dialog; never shown
    bool view_table = false;
    QString caption1, caption2, caption3;
    bool auto_print = false;
    bool ask_del = false, ask_back = false, ask_disc = false, ask_ser = false, ask_mrs = false;
    bool ask_bill_trnsfer = false, ask_item_trnsfer = false, ask_waiter_pwd = false;
    bool auto_cust_ind = false;
    QString which_port;            // the bill printer
    std::optional<int> which_prnt; // the bill format 1 to 9; empty when NULL
    int table_count = 0;
    double waiter_prim_percent = 0;
    double add_service_percent = 0;
    bool fiyat_degisim = false, fiyat_degisim_askpwd = false;
    bool odenmez_ikram = false;
    bool takeaway = false;
    bool DVZ = false;
    bool kuversor = false;
    bool cariadres = false;
    bool otel = false;
    bool adisyonyaz = false;
    bool masaac = false;
    bool odenmezcari = false;
    bool urunind = false;
    QString which_portad; // the official-bill printer
    double sure = 0;      // minutes after the last order after which a table shows as idle
    QString RNK;          // the idle table's colour number
    bool pdahesapkapat = false;
    QString pdakasa;
    double kuverfiyat = 0; // cover price
    bool hesapkapanis = false;
    bool servisac = false;
    double serviskota = 0;
    double dcolumn = 0, drow = 0; // the map's column width and row height
    bool malifis = false;
    double harfsize = 0, harffontsize = 0;
    bool onodeme = false;
    bool aqua = false;
    double fiyattipi = 0; // price level 1 to 4
    double azyuzde = 0, dubleyuzde = 0;

    static HallSettings from(const QSqlRecord &row);
};

// The settings row of the hall, read fresh.
HallSettings readHall(Db &db, const QString &hall);

} // namespace molvet
