#pragma once
// Ratelki in a folder of its own: ayar.INI naming the test's database, the rates address in the
// installation's settings pointing at our server, and the program run as a process.
#include "http_server.h"

#include "support/test_database.h"

#include "app/db/db.h"
#include "app/install.h"
#include "ratetool/ratelki_form.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace molvet::test {

inline const QString RatesPath = QStringLiteral("/kurlar/today.xml");

inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(yok)");
}

// ayar.INI in the database's folder naming it: the embedded file there, or the server and database
// of the test run (the test's schema goes to the program through PGOPTIONS).
inline void writeAyarIni(TestDatabase &database) {
    QByteArray ini = "\r\nmolbase\r\n";
    if (database.isPostgres()) {
        const TestDatabase::PgServer pg = TestDatabase::pgServer();
        ini = QStringLiteral("%1:%2\r\n%3\r\n").arg(pg.host).arg(pg.port).arg(pg.database).toUtf8();
    }
    writeBytes(QDir(database.dir()).filePath(QStringLiteral("ayar.INI")), ini);
}

inline QString pgOptions(TestDatabase &database) {
    return database.isPostgres() ? QStringLiteral("-c search_path=%1")
                                       .arg(database.db().scalar(QStringLiteral("SELECT current_schema()")).toString())
                                 : QString();
}

inline void clearProxies() {
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

inline void pointAt(Db &db, const QString &url) {
    Installation::setSetting(db, QString::fromLatin1(TRatelkiForm::URLSetting), url);
}

// Starts Ratelki in dir, headless and without proxies, with the given extra environment.
inline std::unique_ptr<QProcess> startRatelki(const QString &dir, const QString &pgOptions,
                                              const QList<QPair<QString, QString>> &extra = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!pgOptions.isEmpty())
        env.insert(QStringLiteral("PGOPTIONS"), pgOptions);
    for (const auto &[name, value] : extra)
        env.insert(name, value);
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(dir);
    process->start(QStringLiteral(MOLVET_RATELKI), {});
    return process;
}

// Runs Ratelki to its end; returns its exit code (-1 when it did not end in time).
inline int runRatelki(const QString &dir, const QString &pgOptions, const QList<QPair<QString, QString>> &extra = {},
                      QString *errors = nullptr) {
    const auto process = startRatelki(dir, pgOptions, extra);
    const bool ended = process->waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(process->readAllStandardError());
    if (!ended) {
        process->kill();
        process->waitForFinished();
        return -1;
    }
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

} // namespace molvet::test
