// molvet-kurulum: sets the installation's settings in the database that ./ayar.INI names.
//   molvet-kurulum servis-kodu          the 10-digit service code (read from standard input)
//   molvet-kurulum ilk-yonetici-kodu    the 3-digit first administrator's code (standard input)
//   molvet-kurulum destek-telefonu NO   the support telephone number shown at login
//   molvet-kurulum yedek-klasoru DIR    the folder the maintenance window's backups go into
// Codes are read from standard input so that they never appear in a process list or shell history;
// from a terminal, after a prompt and without being shown.
#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"
#include "backoffice/useredit/users.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

using namespace molvet;

namespace {

const QString Usage = QStringLiteral("Kullanım: molvet-kurulum servis-kodu | ilk-yonetici-kodu | destek-telefonu NO | "
                                     "yedek-klasoru KLASÖR\n"
                                     "  servis-kodu          10 haneli servis kodu (standart girişten okunur)\n"
                                     "  ilk-yonetici-kodu    3 haneli ilk yönetici kodu (standart girişten okunur)\n"
                                     "  destek-telefonu NO   girişte gösterilen destek telefonu\n"
                                     "  yedek-klasoru KLASÖR veritabanı yedeklerinin yazıldığı klasör\n"
                                     "ayar.INI dosyasının bulunduğu klasörde çalıştırılır.");

int fail(const QString &text) {
    QTextStream(stderr) << text << Qt::endl;
    return 2;
}

// One line of standard input. From a terminal the prompt is shown on standard error and the typed
// code is not echoed.
QString readCode(const QString &prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved = {};
    const bool quiet = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        silent.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    if (terminal)
        QTextStream(stderr) << prompt << Qt::flush;
    QTextStream in(stdin);
    const QString code = in.readLine().trimmed();
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return code;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        QTextStream(stdout) << Usage << Qt::endl;
        return 0;
    }
    const QString what = args.value(0);
    const bool known =
        (args.size() == 1 && (what == QLatin1String("servis-kodu") || what == QLatin1String("ilk-yonetici-kodu"))) ||
        (args.size() == 2 && (what == QLatin1String("destek-telefonu") || what == QLatin1String("yedek-klasoru")));
    if (!known)
        return fail(args.isEmpty() ? Usage : QStringLiteral("Bilinmeyen ayar: %1\n%2").arg(args.join(u' '), Usage));
    Tdorek_data_frm dm;
    switch (dm.DataModuleCreate(QDir::currentPath())) {
    case Tdorek_data_frm::Result::FileMissing:
        return fail(QStringLiteral("File ayar.INI  BULUNAMADI"));
    case Tdorek_data_frm::Result::ConnectFailed:
        return 2; // the data module has said why
    case Tdorek_data_frm::Result::Connected:
        break;
    }
    if (const QString text = Schema::duplicateKeysText(dm.duplicateKeys()); !text.isEmpty())
        QTextStream(stderr) << text << Qt::endl;
    Db &db = dm.data();
    try {
        if (what == QLatin1String("servis-kodu")) {
            const QString code = readCode(QStringLiteral("Servis kodu (10 hane): "));
            if (!QRegularExpression(QStringLiteral("^\\d{10}$")).match(code).hasMatch() || users::codeFormRefusal(code))
                return fail(QStringLiteral("Servis kodu 10 haneli bir sayı olmalı ve 0 ile Başlamamalıdır."));
            Installation::setServiceCode(db, code);
        } else if (what == QLatin1String("ilk-yonetici-kodu")) {
            const QString code = readCode(QStringLiteral("İlk yönetici kodu (3 hane): "));
            if (!QRegularExpression(QStringLiteral("^\\d{3}$")).match(code).hasMatch() || users::codeFormRefusal(code))
                return fail(QStringLiteral("İlk yönetici kodu 3 haneli bir sayı olmalı ve 0 ile Başlamamalıdır."));
            const QString old = Installation::firstAdminCode(db);
            db.transaction([&] {
                Installation::setFirstAdminCode(db, code);
                // The administrator created with the old code takes the new one.
                db.exec(QStringLiteral("UPDATE Q_userkontrol SET pwd = ? WHERE username = ? AND pwd = ?"),
                        {code, QString::fromLatin1(Installation::FirstAdminName), old});
            });
        } else if (what == QLatin1String("yedek-klasoru")) {
            Installation::setSetting(db, QStringLiteral("yedek_klasoru"), args.at(1));
        } else {
            Installation::setSetting(db, QStringLiteral("destek_telefonu"), args.at(1));
        }
    } catch (const DbError &e) {
        return fail(e.message());
    }
    QTextStream(stdout) << "Kaydedildi." << Qt::endl;
    return 0;
}
