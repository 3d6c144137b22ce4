/*
 * Holds the fixed table that ties each back-office button or menu item to its code question, its
 * window and its effect on the refresh timer, and looks rows up by object name. The code here only
 * describes: asking the code, opening the window and stopping the timer are left to the caller
 * that reads the row. Both functions return references to static objects, so callers may keep
 * them.
 */
#include "management.h"

#include "app/rights.h"

#include <QStringList>

namespace molvet {

namespace management {

const QList<ManagementEntry> &entries() {
    using T = RefreshTimer;
    // Built once, on the first call, and const from then on; entry() hands out references into it,
    // so it must stay static and unchanged. The values are positional: control, caption, guard,
    // window, timer. A guard of 0 opens without a question, as for "btnrezerve". Two controls may
    // share a window: "clayar" and "ClientAyarlar1" both name clayar_frm.
    static const QList<ManagementEntry> list = {
        {QStringLiteral("AdvGlowButton5"), QStringLiteral("Cari Işlem"), CodeMode::AccountRight,
         QStringLiteral("cariislemdetay_frm"), T::OffWhileOpen},
        {QStringLiteral("barsay"), QStringLiteral("Bar Sayım"), CodeMode::AccountRight, QStringLiteral("sayim_frm"),
         T::Runs},
        {QStringLiteral("AdvGlowButton9"), QStringLiteral("Ayarlar"), CodeMode::ManagementRight,
         QStringLiteral("ayarlar_frm"), T::OffWhileOpen},
        {QStringLiteral("subesip"), QStringLiteral("Şube Sipariş"), CodeMode::AccountRight,
         QStringLiteral("siparis_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton15"), QStringLiteral("Ürün - Grup Listesi"), CodeMode::AccountRight,
         QStringLiteral("urunler_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton7"), QStringLiteral("Kullanıcı Tanımları"), CodeMode::ManagementRight,
         QStringLiteral("useredit_frm1"), T::Runs},
        {QStringLiteral("AdvGlowButton12"), QStringLiteral("Loglar"), CodeMode::ManagementRight,
         QStringLiteral("bugs_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton14"), QStringLiteral("Kasa Işlemleri"), CodeMode::AccountRight,
         QStringLiteral("kasaislem_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton3"), QStringLiteral("Adisyon Kontrol"), CodeMode::ClosedBillsCheck, QString(),
         T::Runs},
        {QStringLiteral("AdvGlowButton10"), QStringLiteral("Günsonu Raporları"), CodeMode::ManagementRight,
         QStringLiteral("raporlar_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton13"), QStringLiteral("Grafikler"), CodeMode::ManagementRight,
         QStringLiteral("costwaste_frm"), T::OffWhileOpen},
        {QStringLiteral("AdvGlowButton11"), QStringLiteral("Cari Data Güncelle"), 0, QString(), T::OffWhileOpen},
        {QStringLiteral("clayar"), QStringLiteral("Client Setup"), CodeMode::ServiceCodePrompt,
         QStringLiteral("clayar_frm"), T::Runs},
        {QStringLiteral("subeayar"), QStringLiteral("Şube Ayarları"), CodeMode::ServiceCodePrompt,
         QStringLiteral("merkez_frm"), T::Runs},
        {QStringLiteral("AdvGlowButton16"), QStringLiteral("Admin"), CodeMode::ServiceCodePrompt,
         QStringLiteral("dorek_frm"), T::OffForGood},
        {QStringLiteral("yazarkasa"), QStringLiteral("Kur Girisi"), 0, QStringLiteral("yazarkasa_frm"),
         T::OffWhileOpen},
        {QStringLiteral("btnrezerve"), QStringLiteral("Rezervasyon"), 0, QStringLiteral("dash_frm"), T::Runs},
        {QStringLiteral("AdvGlowButton6"), QStringLiteral("Masraf Girisi"), CodeMode::AccountRight,
         QStringLiteral("harcama_frm"), T::Runs},
        {QStringLiteral("AdvGlowButton4"), QStringLiteral("Kasa Raporu"), CodeMode::CashierReportCheck, QString(),
         T::Runs},
        {QStringLiteral("ClientAyarlar1"), QStringLiteral("Client Ayarları"), CodeMode::ServiceCodePrompt,
         QStringLiteral("clayar_frm"), T::Runs},
    };
    return list;
}

// A linear search with an exact, case-sensitive comparison, so a control name must match the
// button's object name letter for letter. With duplicate names the first row would win.
const ManagementEntry &entry(const QString &control) {
    // Static because it is returned by reference and must outlive the call.
    static const ManagementEntry none;
    for (const ManagementEntry &e : entries())
        if (e.control == control)
            return e;
    // An unknown name gives empty strings, guard 0 and RefreshTimer::Runs, never a null. Callers
    // can recognise this by the empty control; an empty window alone proves nothing, since
    // "AdvGlowButton3" has one too.
    return none;
}

} // namespace management

} // namespace molvet
