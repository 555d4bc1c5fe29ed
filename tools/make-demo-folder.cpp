// Writes the demo program folder into the folder given, keeping every file
// already there:  make-demo-folder <folder>

#include "fixtures/demofolder.h"

#include "platform/core/error.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make-demo-folder <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        const fixtures::FolderBuilder built = fixtures::buildDemoFolder(folder);
        std::printf("%s: %lld files written, %lld kept\n", qPrintable(folder), qlonglong(built.written().size()),
                    qlonglong(built.kept().size()));
        return 0;
    } catch (const qz::Error &error) {
        std::fprintf(stderr, "make-demo-folder: %s\n", qPrintable(error.message()));
        return 1;
    }
}
