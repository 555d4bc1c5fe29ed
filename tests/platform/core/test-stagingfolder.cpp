#include "platform/core/partialname.h"
#include "platform/core/stagingfolder.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::killedBySigkill;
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
        // an earlier version's
        {".UA9_20240309.partial-Zx98Yt", {"Fp.dbf"}, false, false},
        // a commit cut off before the files folder became the target
        {".UA10_20240310.partial-Zx98Yt", {"files/Fp.dbf", "files/Fu.dbf"}, true},
        {".UA11_20240311.partial-Zx98Yt", {"files/sub/Fp.dbf"}, false},
        {".UA12_20240312.partial-Zx98Yt", {"files/Fp.dbf"}, false, false},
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

// A commit cut off after any of its steps (a kill, a power cut) leaves a
// target that did not exist absent or whole, and one that did with each file
// its own or the new one, the new ones in their order; never a file of the
// staging folder's own. What it leaves beside is removed by the next export.
TEST(StagingFolder, ACommitCutOffAfterAnyStepLeavesNothingPastTheNextExport)
{
    const QStringList staged{QStringLiteral("a.dbf"), QStringLiteral("b.dbf"), QStringLiteral("c.dbf")};
    const struct {
        const char *name;
        QStringList before; // files of a target that exists; none: it does not
    } cases[] = {
        {"a new folder", {}},
        {"a folder of an earlier export", {"a.dbf", "old.dbf"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int cuts = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            TempFolder parent;
            const QString target = parent.file(QStringLiteral("UA1_20240305"));
            for (const QString &name : c.before) {
                QDir().mkpath(target);
                writeFile(target + u'/' + name, "old");
            }
            Child committer("cut commit", [&] {
                testsupport::armKill(step);
                qz::testhooks::afterPartialFolderStep = testsupport::countDownToKill;
                qz::StagingFolder staging(target);
                for (const QString &name : staged)
                    writeFile(staging.filePath(name), "new " + name.toUtf8());
                staging.commit([](const QString &) {});
                return 0;
            });
            const int status = committer.wait();
            if (!killedBySigkill(status)) {
                EXPECT_TRUE(exitedNormally(status));
                break;
            }
            ++cuts;

            const QStringList left = entries(target);
            const auto isNew = [&](const QString &name) {
                return left.contains(name) && readFile(target + u'/' + name) == "new " + name.toUtf8();
            };
            qsizetype placed = 0;
            while (placed < staged.size() && isNew(staged[placed]))
                ++placed;
            QStringList expected = c.before;
            if (QFileInfo::exists(target)) {
                expected << staged.first(c.before.isEmpty() ? staged.size() : placed);
                expected.removeDuplicates();
                expected.sort();
            }
            EXPECT_EQ(left.join(u' ').toStdString(), expected.join(u' ').toStdString());
            for (const QString &name : staged.sliced(placed)) {
                if (left.contains(name)) {
                    EXPECT_EQ(readFile(target + u'/' + name), QByteArray("old")) << name.toStdString();
                }
            }

            {
                qz::StagingFolder next(parent.file(QStringLiteral("UA2_20240306")));
            }
            EXPECT_EQ(entries(parent.path()).join(u' ').toStdString(), QFileInfo::exists(target) ? "UA1_20240305" : "");
            EXPECT_EQ(entries(target), left) << "the next export leaves the target as it is";
        }
        EXPECT_GE(cuts, 2);
    }
}
