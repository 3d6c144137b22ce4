// molvet-kurulum: sets the installation's settings in the database that ./ayar.INI names.
//   molvet-kurulum servis-kodu          the 10-digit service code (read from standard input)
//   molvet-kurulum ilk-yonetici-kodu    the 3-digit first administrator's code (standard input)
//   molvet-kurulum destek-telefonu NO   the support telephone number shown at login
// Codes are read from standard input so that they never appear in a process list or shell history.
#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

using namespace molvet;

namespace {
int fail(const QString &text) {
    QTextStream(stderr) << text << Qt::endl;
    return 2;
}

QString readCode() {
    QTextStream in(stdin);
    return in.readLine().trimmed();
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return fail(QStringLiteral("Kullanım: molvet-kurulum servis-kodu | ilk-yonetici-kodu | destek-telefonu NO"));
    Tdorek_data_frm dm;
    switch (dm.DataModuleCreate(QDir::currentPath())) {
    case Tdorek_data_frm::Result::FileMissing:
        return fail(QStringLiteral("File ayar.INI  BULUNAMADI"));
    case Tdorek_data_frm::Result::ConnectFailed:
        return fail(QStringLiteral("Veritabanına bağlanılamadı."));
    case Tdorek_data_frm::Result::Connected:
        break;
    }
    Db &db = dm.data();
    try {
        const QString what = args.first();
        if (what == QLatin1String("servis-kodu")) {
            const QString code = readCode();
            if (!QRegularExpression(QStringLiteral("^\\d{10}$")).match(code).hasMatch())
                return fail(QStringLiteral("Servis kodu 10 haneli bir sayı olmalıdır."));
            Installation::setServiceCode(db, code);
        } else if (what == QLatin1String("ilk-yonetici-kodu")) {
            const QString code = readCode();
            if (!QRegularExpression(QStringLiteral("^\\d{3}$")).match(code).hasMatch())
                return fail(QStringLiteral("İlk yönetici kodu 3 haneli bir sayı olmalıdır."));
            const QString old = Installation::firstAdminCode(db);
            db.transaction([&] {
                Installation::setFirstAdminCode(db, code);
                // The administrator created with the old code takes the new one.
                db.exec(QStringLiteral("UPDATE Q_userkontrol SET pwd = ? WHERE username = ? AND pwd = ?"),
                        {code, QString::fromLatin1(Installation::FirstAdminName), old});
            });
        } else if (what == QLatin1String("destek-telefonu") && args.size() == 2) {
            Installation::setSetting(db, QStringLiteral("destek_telefonu"), args.at(1));
        } else {
            return fail(QStringLiteral("Bilinmeyen ayar: %1").arg(what));
        }
    } catch (const DbError &e) {
        return fail(e.message());
    }
    QTextStream(stdout) << "Kaydedildi." << Qt::endl;
    return 0;
}
