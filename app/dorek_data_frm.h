#pragma once

#include "app/ayar_ini.h"
#include "app/db/db.h"
#include "schema/schema.h"

#include <QObject>
#include <QString>

#include <memory>

namespace molvet {

// The data module: reads ayar.INI, opens the point-of-sale connection `data` (creating any missing
// table and the installation rows), and holds the second connection `ibmdata` to the external
// back-office database, which is connected only when the main window asks for it.
class Tdorek_data_frm : public QObject {
    Q_OBJECT
public:
    enum class Result { Connected, FileMissing, ConnectFailed };

    explicit Tdorek_data_frm(QObject *parent = nullptr);
    ~Tdorek_data_frm() override;

    // Reads ayar.INI from `dir` (the current directory) and connects `data`. A connection that fails
    // is told in one line on standard error.
    Result DataModuleCreate(const QString &dir);
    // The unique keys the database's rows did not allow on connecting (see Schema::ensure).
    const QList<DuplicateKey> &duplicateKeys() const { return m_duplicateKeys; }

    Db &data() { return *m_data; }
    bool isConnected() const { return m_data != nullptr; }
    const QString &FServer() const { return m_ini.FServer; }
    const QString &FDataBase() const { return m_ini.FDataBase; }

    // Name of the external back-office connection; its driver and server are set when it is connected.
    static constexpr const char *IbmConnectionName = "ibmdata";
    static constexpr const char *DataConnectionName = "data";

    // Statements of the datasets that run on the two connections.
    static constexpr const char *ibmal = "SELECT * FROM Q_IBM_ENT";
    static constexpr const char *stkart = "SELECT * FROM STOCK_CARD";
    static constexpr const char *sbar = "SELECT * FROM STOCK_BARCODE WHERE FK_STOCK_CARD = :ff";
    static constexpr const char *svat = "SELECT * FROM VAT";
    static constexpr const char *sfiy = "SELECT * FROM STOCK_PRICE";
    static constexpr const char *satisdurbak =
        "SELECT FK_STOCK_CARD, ACTIVE FROM STOCK_CARD_EXTENSION WHERE FK_STOCK_CARD = :pmr";
    static constexpr const char *massa = "CHECK_HEADER";
    static constexpr const char *urruns = "CHECK_LINE";
    static constexpr const char *masabak = "SELECT TABLE_NUM FROM CHECK_HEADER WHERE TABLE_NUM <> 0 AND "
                                           "FK_TRANSACTION_HEADER IS NOT NULL ORDER BY TABLE_NUM";
    static constexpr const char *masabak2 = "SELECT TABLE_NUM FROM CHECK_HEADER ORDER BY TABLE_NUM DESC";

private:
    AyarIni m_ini;
    std::unique_ptr<Db> m_data;
    QList<DuplicateKey> m_duplicateKeys;
};

} // namespace molvet
