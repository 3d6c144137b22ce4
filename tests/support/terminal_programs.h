#pragma once
// Terminals racing on shared tables run as programs of their own (the *_probe programs) on the test's
// database: where they find it and how a test runs them all at once.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace molvet {
class Db;
}

namespace molvet::test {

class TestDatabase;

// The database as a terminal program opens it (openProbeDatabase): the SQLite file, or the server and
// the test's own schema (db: the test's connection).
QString probeTarget(const TestDatabase &database, Db &db);

// Starts program once per argument list (in workingDirectory when given), creates the go file once every
// one has started, so that they begin together, and waits for each to end with code 0 within finishMs
// (the test fails otherwise). Each one's standard output, in the order of the argument lists.
QList<QByteArray> runTerminalPrograms(const QString &program, const QList<QStringList> &arguments, const QString &go,
                                      int finishMs, const QString &workingDirectory = {});

} // namespace molvet::test
