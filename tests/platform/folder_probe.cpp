// What the program finds in its own folder, for tests that run a copy of this probe from a temporary
// folder (so that nothing is written beside the build's programs):
//   folder_probe lang <file> <section> <key>   prints the key's value in that language file, or "none";
//   folder_probe start <program>               starts the companion program, prints "started" or "not started".
#include "platform/inilang2.h"
#include "platform/program_launcher.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("lang")) {
        const auto file = molvet::OpenLanguageFile(args.at(2));
        std::printf("%s\n", file ? qPrintable(file->readString(args.at(3), args.at(4))) : "none");
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("start")) {
        std::printf("%s\n", molvet::startProgram(args.at(2)) ? "started" : "not started");
        return 0;
    }
    return 2;
}
