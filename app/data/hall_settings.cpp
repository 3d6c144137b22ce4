/*
 * Loads the settings of one hall from Q_Admin into a struct of switches, figures and texts.
 * readHall() runs a query at each call and keeps no cache, so a changed setting is seen at the
 * next read, while a struct already handed out stays as it was.
 */
#include "hall_settings.h"

#include "app/data/columns.h"
#include "app/db/db.h"

namespace molvet {

using namespace record;

// Pure mapping without database access, so it also works on a record obtained elsewhere, provided
// that it carries these column names.
HallSettings HallSettings::from(const QSqlRecord &r) {
    HallSettings h;
    // No columns means that the hall was not found. The early return leaves the defaults of the
    // struct, so callers who must tell an unknown hall from one with everything switched off have
    // to test exists.
    h.exists = !r.isEmpty();
    if (!h.exists)
        return h;
    h.hall_id = number(r, "hall_id");
    h.hall_name = text(r, "hall_name");
    h.hall_pwd = text(r, "hall_pwd");
    h.view_table = flag(r, "view_table");
    h.caption1 = text(r, "caption1");
    h.caption2 = text(r, "caption2");
    h.caption3 = text(r, "caption3");
    h.auto_print = flag(r, "auto_print");
    h.ask_del = flag(r, "ask_del");
    h.ask_back = flag(r, "ask_back");
    h.ask_disc = flag(r, "ask_disc");
    h.ask_ser = flag(r, "ask_ser");
    h.ask_mrs = flag(r, "ask_mrs");
    h.ask_bill_trnsfer = flag(r, "ask_bill_trnsfer");
    h.ask_item_trnsfer = flag(r, "ask_item_trnsfer");
    h.ask_waiter_pwd = flag(r, "ask_waiter_pwd");
    h.auto_cust_ind = flag(r, "auto_cust_ind");
    h.which_port = text(r, "which_port");
    // The bill format keeps "not set" apart from 0: NULL, blank or non-numeric content leaves it
    // empty, while a stored 0 becomes 0. A fraction is cut off, so 2.7 becomes 2, and the range is
    // not checked here.
    if (const std::optional<double> format = maybeNumber(r, "which_prnt"))
        h.which_prnt = int(*format);
    // Converted to a whole number by dropping the fraction; most other figures in this row stay
    // double as read.
    h.table_count = int(number(r, "table_count"));
    h.waiter_prim_percent = number(r, "waiter_prim_percent");
    h.add_service_percent = number(r, "add_service_percent");
    h.fiyat_degisim = flag(r, "fiyat_degisim");
    h.fiyat_degisim_askpwd = flag(r, "fiyat_degisim_askpwd");
    h.odenmez_ikram = flag(r, "odenmez_ikram");
    h.takeaway = flag(r, "takeaway");
    h.DVZ = flag(r, "DVZ");
    h.kuversor = flag(r, "kuversor");
    h.cariadres = flag(r, "cariadres");
    h.otel = flag(r, "otel");
    h.adisyonyaz = flag(r, "adisyonyaz");
    h.masaac = flag(r, "masaac");
    h.odenmezcari = flag(r, "odenmezcari");
    h.urunind = flag(r, "urunind");
    // A second printer name, separate from which_port above; the two columns differ only in their
    // ending, so they are easily swapped.
    h.which_portad = text(r, "which_portad");
    h.sure = number(r, "sure");
    h.RNK = text(r, "RNK");
    h.pdahesapkapat = flag(r, "pdahesapkapat");
    h.pdakasa = text(r, "pdakasa");
    h.kuverfiyat = number(r, "kuverfiyat");
    h.hesapkapanis = flag(r, "hesapkapanis");
    h.servisac = flag(r, "servisac");
    h.serviskota = number(r, "serviskota");
    h.dcolumn = number(r, "dcolumn");
    h.drow = number(r, "drow");
    h.malifis = flag(r, "malifis");
    h.harfsize = number(r, "harfsize");
    h.harffontsize = number(r, "harffontsize");
    h.onodeme = flag(r, "onodeme");
    h.aqua = flag(r, "aqua");
    h.fiyattipi = number(r, "fiyattipi");
    h.azyuzde = number(r, "azyuzde");
    h.dubleyuzde = number(r, "dubleyuzde");
    return h;
}

HallSettings readHall(Db &db, const QString &hall) {
    // There is no ORDER BY, because the query relies on one row per hall. The name is bound as a
    // parameter, so quotes in it need no escaping.
    return HallSettings::from(firstRow(db.rows(QStringLiteral("SELECT * FROM Q_Admin WHERE hall_name = ?"), {hall})));
}

} // namespace molvet
