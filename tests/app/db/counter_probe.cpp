// A program of the counter test: opens the embedded database file given as its first argument, like
// another terminal on the same machine, and takes as many line-link and bill numbers as its second
// argument says, printing each as "L <n>" and "B <n>".
#include "app/db/connect.h"
#include "app/db/db.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QTextStream out(stdout);
    {
        molvet::Db db(molvet::openSqlite(args.at(1), QStringLiteral("probe")));
        if (!db.connection().isOpen())
            return 3;
        const int count = args.at(2).toInt();
        try {
            for (int i = 0; i < count; ++i) {
                out << "L " << qint64(db.nextLineLink()) << '\n';
                out << "B " << qint64(db.allocateBillNumber()) << '\n';
            }
        } catch (const molvet::DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            return 4;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
