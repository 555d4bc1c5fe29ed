// Writes the demo program folder into the folder given, keeping every file
// already there; with more folders, a newer edition of the reference tables
// to open in "Поновлення довідників" into the second and a program folder of
// last year to copy the user dictionaries from into the third:
//     make-demo-folder <folder> [<updates folder> [<last year folder>]]

#include "fixtures/demofolder.h"

#include "platform/core/error.h"

#include <QString>

#include <cstdio>

namespace {

void report(const QString &folder, const fixtures::FolderBuilder &built)
{
    std::printf("%s: %lld files written, %lld kept\n", qPrintable(folder), qlonglong(built.written().size()),
                qlonglong(built.kept().size()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Usage: make-demo-folder <folder> [<updates folder> [<last year folder>]]\n");
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        report(folder, fixtures::buildDemoFolder(folder));
        if (argc >= 3) {
            const QString updates = QString::fromLocal8Bit(argv[2]);
            report(updates, fixtures::buildDemoUpdates(updates));
        }
        if (argc == 4) {
            const QString lastYear = QString::fromLocal8Bit(argv[3]);
            report(lastYear, fixtures::buildLastYearFolder(lastYear));
        }
        return 0;
    } catch (const qz::Error &error) {
        std::fprintf(stderr, "make-demo-folder: %s\n", qPrintable(error.message()));
        return 1;
    }
}
