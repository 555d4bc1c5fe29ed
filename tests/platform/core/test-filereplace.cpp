#include "platform/core/error.h"
#include "platform/core/filereplace.h"
#include "platform/core/replacementfile.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <stdexcept>

#include <unistd.h>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

QStringList entries(const TempFolder &folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(FileReplace, NewContentTakesThePlaceOfTheOldAndKeepsItsPermissions)
{
    TempFolder folder;
    const QString target = folder.file(QStringLiteral("QZ.DBF"));
    writeFile(target, "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QFileDevice::Permissions before = QFile::permissions(target);

    qz::replaceFile(target, [](QIODevice &file) { file.write("new content"); });

    EXPECT_EQ(readFile(target), QByteArray("new content"));
    EXPECT_EQ(QFile::permissions(target), before);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("QZ.DBF")});
}

TEST(FileReplace, AFailureLeavesTheTargetAsItWasAndNoTemporaryBehind)
{
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    TempFolder folder;
    const QString target = folder.file(QStringLiteral("Otrim.dbf"));
    const Case cases[] = {
        {"the writer throws",
         [&] {
             qz::replaceFile(target, [](QIODevice &file) {
                 file.write("half");
                 throw std::runtime_error("stopped");
             });
         }},
        {"the source of a copy is missing",
         [&] { qz::copyFileReplacing(folder.file(QStringLiteral("missing.dbf")), target); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(target, "kept");
        EXPECT_ANY_THROW(c.change());
        EXPECT_EQ(readFile(target), QByteArray("kept"));
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("Otrim.dbf")});
    }
}

TEST(FileReplace, CopyReplacesOrCreatesTheTarget)
{
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("new.dbf"));
    writeFile(source, QByteArray(3 << 20, 'x') + "end");
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "over an existing file" : "a new file");
        const QString target = folder.file(QStringLiteral("KLSTT.dbf"));
        QFile::remove(target);
        if (exists)
            writeFile(target, "old");
        qz::copyFileReplacing(source, target);
        EXPECT_EQ(readFile(target), readFile(source));
    }
}

TEST(FileReplace, ATargetInAMissingFolderIsAnErrorNamingIt)
{
    TempFolder folder;
    const QString target = folder.file(QStringLiteral("NDI/BNK.dbf"));
    try {
        qz::replaceFile(target, [](QIODevice &file) { file.write("x"); });
        FAIL() << "no error";
    } catch (const qz::Error &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(target))) << e.message().toStdString();
    }
}

TEST(FileReplace, RemovesWhatKilledReplacementsOfTheTargetLeftAndNothingElse)
{
    TempFolder folder;
    const QString target = folder.file(QStringLiteral("QZ.DBF"));
    writeFile(target, "old");
    const struct {
        const char *name;
        bool removed;
    } files[] = {
        {".QZ.DBF.partial-Ab12Cd", true},
        {".QZ.DBF.partial-000000", true},
        {".QZ.DBF.a1B2c3", false},            // another program's temporary file
        {".QZ.DBF.partial-Ab12C", false},     // not six characters
        {".QZ.DBF.partial-Ab_2Cd", false},    // not letters and digits
        {"QZ.DBF.partial-Ab12Cd", false},     // not hidden
        {".qz.dbf.partial-Ab12Cd", false},    // of another file
        {".KLSTT.DBF.partial-Ab12Cd", false}, // removed when that file is replaced
    };
    for (const auto &f : files)
        writeFile(folder.file(QString::fromLatin1(f.name)), "left");
    QDir(folder.path()).mkdir(QStringLiteral(".QZ.DBF.partial-Dir123"));
    QFile::link(folder.file(QStringLiteral(".QZ.DBF.a1B2c3")), folder.file(QStringLiteral(".QZ.DBF.partial-Link12")));
    // A replacement another program is writing now.
    qz::ReplacementFile writing(target);

    qz::replaceFile(target, [](QIODevice &file) { file.write("new"); });

    QStringList expected{QStringLiteral("QZ.DBF"), QStringLiteral(".QZ.DBF.partial-Dir123"),
                         QStringLiteral(".QZ.DBF.partial-Link12")};
    for (const auto &f : files) {
        if (!f.removed)
            expected << QString::fromLatin1(f.name);
    }
    QStringList left =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.size(), expected.size() + 1) << left.join(u' ').toStdString();
    for (const QString &name : expected)
        EXPECT_TRUE(left.removeOne(name)) << name.toStdString();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(u".QZ.DBF.partial-")) << "the replacement being written stays";
    EXPECT_EQ(readFile(target), QByteArray("new"));

    ASSERT_EQ(::write(writing.fd(), "newer", 5), 5);
    writing.commitOver(nullptr);
    EXPECT_EQ(readFile(target), QByteArray("newer"));
}
