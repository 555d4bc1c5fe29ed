#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

using testsupport::TempFolder;
using testsupport::writeFile;

TEST(FileNames, ResolvesEveryComponentWithoutRegardToCase)
{
    TempFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("NDI"));
    writeFile(folder.file(QStringLiteral("NDI/Utrv.dbf")), "x");
    EXPECT_EQ(qz::resolvePath(folder.path(), QStringLiteral("ndi/UTRV.DBF")),
              folder.file(QStringLiteral("NDI/Utrv.dbf")));
}

TEST(FileNames, MissingNameKeepsItsSpellingAndExactSpellingWins)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("QZ.DBF")), "x");
    EXPECT_EQ(qz::resolvePath(folder.path(), QStringLiteral("Order.dbf")), folder.file(QStringLiteral("Order.dbf")));
    EXPECT_EQ(qz::resolvePath(folder.path(), QStringLiteral("QZ.DBF")), folder.file(QStringLiteral("QZ.DBF")));
    writeFile(folder.file(QStringLiteral("Qz.dbf")), "y");
    EXPECT_EQ(qz::resolvePath(folder.path(), QStringLiteral("Qz.dbf")), folder.file(QStringLiteral("Qz.dbf")));
}

TEST(FileNames, SeveralSpellingsAreAnErrorNamingThem)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("QZ.DBF")), "x");
    writeFile(folder.file(QStringLiteral("Qz.dbf")), "y");
    try {
        qz::resolvePath(folder.path(), QStringLiteral("qz.Dbf"));
        FAIL() << "no error";
    } catch (const qz::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("QZ.DBF")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Qz.dbf")));
    }
}

TEST(FileNames, WildcardMatchesAnyCase)
{
    TempFolder folder;
    for (const char *name : {"a.dbf", "B.DBF", "c.Dbf", "d.txt"})
        writeFile(folder.file(QString::fromLatin1(name)), "x");
    EXPECT_EQ(qz::findFiles(folder.path(), QStringLiteral("*.dbf")),
              (QStringList{QStringLiteral("B.DBF"), QStringLiteral("a.dbf"), QStringLiteral("c.Dbf")}));
}
