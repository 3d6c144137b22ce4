// molvet-ornek: loads the sample restaurant into the database that ./ayar.INI names (a new embedded
// database is created), with the printer files under ./yazici, and says which code logs in.
#include "sample_restaurant.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "platform/terminal_key.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace molvet;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Tdorek_data_frm dm;
    if (dm.DataModuleCreate(QDir::currentPath()) != Tdorek_data_frm::Result::Connected) {
        QTextStream(stderr) << "Veritabanına bağlanılamadı (ayar.INI)." << Qt::endl;
        return 1;
    }
    Db &db = dm.data();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Admin")).toInt() > 0) {
        out << "Veritabanında salon tanımları var; örnek restoran yüklenmedi." << Qt::endl;
        return 0;
    }
    QDir().mkpath(QStringLiteral("yazici"));
    try {
        SampleRestaurant::load(db, QStringLiteral("yazici"), terminalKey());
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    out << "Örnek restoran yüklendi. Giriş için kasiyer kodu: " << SampleRestaurant::CashierCode << " ("
        << QString::fromUtf8(SampleRestaurant::CashierName) << "). Yazıcı çıktıları: ./yazici" << Qt::endl;
    return 0;
}
