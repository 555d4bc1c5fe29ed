// Writes the demo program folder into the folder given, keeping every file
// already there, and, when a second folder is given, a newer edition of the
// reference tables there, to open in "Поновлення довідників":
//     make-demo-folder <folder> [<updates folder>]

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
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: make-demo-folder <folder> [<updates folder>]\n");
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        report(folder, fixtures::buildDemoFolder(folder));
        if (argc == 3) {
            const QString updates = QString::fromLocal8Bit(argv[2]);
            report(updates, fixtures::buildDemoUpdates(updates));
        }
        return 0;
    } catch (const qz::Error &error) {
        std::fprintf(stderr, "make-demo-folder: %s\n", qPrintable(error.message()));
        return 1;
    }
}
