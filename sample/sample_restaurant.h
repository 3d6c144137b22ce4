#pragma once

#include <QString>

namespace molvet {

class Db;

// A small restaurant to work with: two halls and a take-away hall with their tables, the kitchen and
// bar departments with their printers (files under printerDir), product groups and products, payment
// types, users of the three roles with their rights and cash boxes, a customer account, and one
// terminal settings row. Used by the tests and loaded into a new database by molvet-ornek.
struct SampleRestaurant {
    static constexpr const char *CashierCode = "1111"; // "Ayşe Kasiyer", every right
    static constexpr const char *CashierName = "Ayşe Kasiyer";
    static constexpr const char *PlainCashierCode = "1212"; // "Kemal Kasiyer", no right
    static constexpr const char *AdminCode = "2222";        // "Mehmet Müdür", every right
    static constexpr const char *WaiterCode = "3333";       // "Ali Garson", no right
    static constexpr const char *RightsWaiterCode = "4444"; // "Veli Garson", discount and service
    static constexpr const char *Hall = "SALON";
    static constexpr const char *Garden = "BAHÇE";
    static constexpr const char *TakeAway = "PAKET";

    // printerDir: the folder of the printer files (kept short: paths are at most 50 characters).
    static void load(Db &db, const QString &printerDir, const QString &terminalKey);
    // The printer file of a hall's bill printer or of a department ("MUTFAK", "BAR").
    static QString printerPath(const QString &printerDir, const QString &name);
};

} // namespace molvet
