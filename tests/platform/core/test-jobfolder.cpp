#include "platform/core/jobfolder.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Made at its first use, private to its program, gone with it together with
// what it holds.
TEST(JobFolder, MadeWhenFirstUsedAndGoneWithItsFiles)
{
    TempFolder parent;
    {
        qz::JobFolder job(parent.path());
        EXPECT_TRUE(namesIn(parent.path()).isEmpty());
        const QString path = job.path();
        EXPECT_EQ(job.path(), path) << "one folder for the whole run";
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u'.')) << "hidden from other DBF programs";
        writeFile(path + QStringLiteral("/ZminrTmp.Dbf"), "rows");
    }
    EXPECT_TRUE(namesIn(parent.path()).isEmpty());
}

// Two programs on one folder get a folder each; one that a killed program
// left is removed by the next program that makes its own, one that a running
// program holds is not, and nothing else of the folder is touched.
TEST(JobFolder, TwoProgramsApartAndAKilledOnesFolderRemoved)
{
    TempFolder parent;
    const QString abandoned = parent.file(QStringLiteral(".job.partial-Ab12Cd"));
    QDir().mkpath(abandoned);
    writeFile(abandoned + QStringLiteral("/ZminTmp.Dbf"), "left");
    const QString other = parent.file(QStringLiteral(".other.partial-Ab12Cd"));
    QDir().mkpath(other);
    writeFile(parent.file(QStringLiteral("ORDER.DBF")), "table");

    qz::JobFolder first(parent.path());
    qz::JobFolder second(parent.path());
    const QString firstPath = first.path();
    const QString secondPath = second.path();

    EXPECT_NE(firstPath, secondPath);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(firstPath)) << "held by a running program";
    EXPECT_TRUE(QFileInfo::exists(parent.file(QStringLiteral("ORDER.DBF"))));
}
