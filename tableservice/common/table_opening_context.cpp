/*
 * Copies what was read of a table into the Context without touching the database.
 * resetTableSelection has to run first: loadOccupied leaves servis_yuz alone when the header has
 * no service percent, so the amount of the table before would otherwise stay on the panel.
 */
#include "table_opening_context.h"

#include <cmath>

namespace molvet {

void resetTableSelection(Context &c) {
    c.panel = {};
    c.onizlebl = 0;
    c.adi_ed = 0;
    c.ktp = 0;
    c.kuvtut_ed = 0;
    c.garsoncuk.clear();
    c.ser_man = 0;
}

void loadOccupied(Context &c, const TableHeader &h, double lineTotals) {
    // The amount as the panel shows it, to the cent.
    if (h.servpercent > 0)
        c.panel.servis_yuz = std::round(lineTotals * h.servpercent / 100.0 * 100.0) / 100.0;
    c.masahar = h;
    c.adi_ed = h.Adsno;
    c.ktp = h.kuv_tut;
    c.panel.kuv_ed = h.pax;
    c.panel.cari_ed = h.HESADI;
    c.garsoncuk = h.waiter;
    c.panel.saat = h.gelissaat;
    c.panel.indoran_ed = h.indpercent;
    c.panel.servis_ed = h.servpercent;
    c.garson = c.garsoncuk;
    c.ser_man = h.manser;
    c.panel.ind_ed = h.indtotal;
    c.panel.toplam_ed = h.subtotal;
}

void applyTimedItem(Context &c, const TableOpening::TimedItem &item, const QString &startTime, const QString &nowTime) {
    c.GameStartTime = startTime;
    c.GameNowTime = nowTime;
    const TimedElapsed e = timedElapsed(startTime, nowTime);
    if (e.readable) {
        c.GameElapsed = e.elapsedText;
        c.oyunekle = e.minutes;
    }
    c.zaman = c.GameElapsed;
    // After an unreadable time the preview is priced from the minutes oyunekle already held.
    c.onizlebl = timedPreview(item, c.oyunekle);
}

} // namespace molvet
