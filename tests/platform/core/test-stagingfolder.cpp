#include "platform/core/partialname.h"
#include "platform/core/stagingfolder.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Writes a.dbf and b.dbf into the staging folder and commits it; the paths
// the files were placed at.
QStringList stageTwoFiles(const QString &target)
{
    qz::StagingFolder staging(target);
    writeFile(staging.filePath(QStringLiteral("a.dbf")), "new a");
    writeFile(staging.filePath(QStringLiteral("b.dbf")), "new b");
    EXPECT_EQ(entries(target).contains(QStringLiteral("b.dbf")), false) << "nothing reaches the target before";
    QStringList placed;
    staging.commit([&](const QString &path) { placed << path; });
    return placed;
}

} // namespace

TEST(StagingFolder, GivesTheTargetEveryFileAndLeavesNothingBeside)
{
    const struct {
        const char *name;
        QStringList before; // files of a target that exists; none: it does not
        QStringList after;
    } cases[] = {
        {"a new folder", {}, {"a.dbf", "b.dbf"}},
        {"a folder of an earlier export", {"a.dbf", "old.dbf"}, {"a.dbf", "b.dbf", "old.dbf"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder parent;
        const QString target = parent.file(QStringLiteral("UA1_20240305"));
        for (const QString &name : c.before) {
            QDir().mkpath(target);
            writeFile(target + u'/' + name, "old");
        }
        EXPECT_EQ(stageTwoFiles(target),
                  (QStringList{target + QStringLiteral("/a.dbf"), target + QStringLiteral("/b.dbf")}));
        EXPECT_EQ(entries(parent.path()), QStringList{QStringLiteral("UA1_20240305")});
        EXPECT_EQ(entries(target), c.after);
        EXPECT_EQ(readFile(target + QStringLiteral("/a.dbf")), QByteArray("new a"));
    }
}

TEST(StagingFolder, RemovesTheStagingFoldersKilledProgramsLeftAndNothingElse)
{
    TempFolder parent;
    const struct {
        const char *name;
        QStringList files;
        bool removed;
        bool held = true; // with its hold file, as the program makes it
    } folders[] = {
        {".UA1_20240301.partial-Ab12Cd", {"Fp00123401032024.dbf", ".Fp00123401032024.dbf.partial-Qw12Er"}, true},
        {".UA2_20240302.partial-Zx98Yt", {}, true},
        {".UA3_20240303.partial-Zx98Yt", {"sub/Fp.dbf"}, false}, // holds a folder: not the program's
        {".UA4_20240304.partial-Zx98", {"Fp.dbf"}, false},
        {"UA5_20240305.partial-Zx98Yt", {"Fp.dbf"}, false},
        {".UA6_20240306.tmp-Zx98Yt", {"Fp.dbf"}, false},
        // an earlier version's, or one being given to its target
        {".UA9_20240309.partial-Zx98Yt", {"Fp.dbf"}, false, false},
    };
    for (const auto &f : folders) {
        QDir().mkpath(parent.file(QString::fromLatin1(f.name)));
        if (f.held)
            writeFile(qz::partialFolderHold(parent.file(QString::fromLatin1(f.name))), "");
        for (const QString &file : f.files) {
            const QString path = parent.file(QString::fromLatin1(f.name)) + u'/' + file;
            QDir().mkpath(QFileInfo(path).absolutePath());
            writeFile(path, "left");
        }
    }
    // Another export being written beside now.
    qz::StagingFolder running(parent.file(QStringLiteral("UA7_20240307")));
    writeFile(running.filePath(QStringLiteral("Ff.dbf")), "being written");
    const QStringList before = entries(parent.path());

    {
        qz::StagingFolder staging(parent.file(QStringLiteral("UA8_20240308")));
        writeFile(staging.filePath(QStringLiteral("Fu.dbf")), "not committed");
    }

    for (const auto &f : folders)
        EXPECT_EQ(QFileInfo::exists(parent.file(QString::fromLatin1(f.name))), !f.removed) << f.name;
    EXPECT_EQ(entries(parent.path()), before) << "the uncommitted staging folder is gone too";
    running.commit([](const QString &) {});
    EXPECT_EQ(readFile(parent.file(QStringLiteral("UA7_20240307/Ff.dbf"))), QByteArray("being written"));
}
