/*
 * Loads the settings row of one terminal from Q_admin_c into a plain struct. As with halls and
 * customers, a terminal without a row is no error but a result with exists false, and the row is
 * queried anew at each call.
 */
#include "terminal_row.h"

#include "app/data/columns.h"
#include "app/db/db.h"

namespace molvet {

using namespace record;

TerminalRow TerminalRow::from(const QSqlRecord &r) {
    TerminalRow t;
    // Tested before any column is read, so an unknown terminal keeps the defaults of the struct.
    t.exists = !r.isEmpty();
    if (!t.exists)
        return t;
    t.ID_MS = number(r, "ID_MS");
    t.clnum = text(r, "clnum");
    t.pcadi = text(r, "pcadi");
    t.dpos = text(r, "dpos");
    t.abiyer = text(r, "abiyer");
    t.odemebutonu = text(r, "odemebutonu");
    // The one figure here that can stay empty: NULL, blank or non-numeric content gives no value,
    // so the caller can tell it from a stored 0.
    t.kolon = maybeNumber(r, "kolon");
    t.grupfont = number(r, "grupfont");
    t.urunfont = number(r, "urunfont");
    t.kritik = flag(r, "kritik");
    t.mixedmod = flag(r, "mixedmod");
    t.yonetim = flag(r, "yonetim");
    t.urunikr = flag(r, "urunikr");
    t.iade = flag(r, "iade");
    t.ind = flag(r, "ind");
    t.cari = flag(r, "cari");
    t.transfer = flag(r, "transfer");
    t.ismemasa = flag(r, "ismemasa");
    t.hizlisatis = flag(r, "hizlisatis");
    t.selfservis = flag(r, "selfservis");
    t.iadenot = flag(r, "iadenot");
    t.ortakdepo = text(r, "ortakdepo");
    t.zayi = flag(r, "zayi");
    t.sorusure = number(r, "sorusure");
    t.teraziport = text(r, "teraziport");
    t.sifreliodeme = flag(r, "sifreliodeme");
    t.tektiklama = flag(r, "tektiklama");
    t.servisgoster = flag(r, "servisgoster");
    t.garsonkodu = text(r, "garsonkodu");
    t.ibmaktar = flag(r, "ibmaktar");
    t.callerid = flag(r, "callerid");
    t.sipyazfont = number(r, "sipyazfont");
    t.adsyazfont = number(r, "adsyazfont");
    t.masayanot = flag(r, "masayanot");
    t.selfmantik = text(r, "selfmantik");
    return t;
}

TerminalRow readTerminal(Db &db, const QString &key) {
    // The key is compared with clnum, not with pcadi, which is merely read along.
    return TerminalRow::from(firstRow(db.rows(QStringLiteral("SELECT * FROM Q_admin_c WHERE clnum = ?"), {key})));
}

} // namespace molvet
