/*
 * Checks xlsx::ZipArchive from outside by writing archives to a temporary folder, reading them
 * back with a fresh object and comparing names, order and bytes. The failure tests make a read, a
 * write or a lookup throw qz::Error and then look at the message text, because the user needs to
 * see which file or part is at fault. Each test has its own TempFolder, so none depends on files
 * left by another.
 */
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/xlsx/ziparchive.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Expects `call` to throw qz::Error whose message holds every one of `parts`.
template <typename Call>
void expectError(Call call, const QStringList &parts)
{
    // FAIL() returns from this helper only, so the calling test goes on after a missing error. An
    // exception of another type is not caught here and reaches the test framework.
    try {
        call();
        FAIL() << "no error";
    } catch (const qz::Error &error) {
        for (const QString &part : parts)
            EXPECT_TRUE(error.message().contains(part)) << error.message().toStdString();
    }
}

} // namespace

TEST(ZipArchive, WrittenEntriesReadBackInOrderByteForByte)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("книга.xlsx"));
    QByteArray binary;
    // The pattern repeats every 256 bytes (0, 239, 222, ...), so this entry compresses well,
    // unlike the noise below. The largest product, 69999 * 7919, still fits an int.
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7919 % 256));
    // Bytes that do not compress, so that the archive is larger than a
    // piece of its copy to the disk; given as a file.
    QByteArray noise;
    quint32 seed = 1;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same bytes on every
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1664525u + 1013904223u;
        noise.append(char(seed >> 24));
    }
    const QString noiseFile = folder.file(QStringLiteral("noise.bin"));
    writeFile(noiseFile, noise);
    xlsx::ZipArchive archive;
    archive.setEntry(QStringLiteral("[Content_Types].xml"), "<Types/>");
    archive.setEntry(QStringLiteral("xl/media/image1.bin"), binary);
    archive.setEntry(QStringLiteral("xl/empty.xml"), QByteArray());
    archive.setEntryFile(QStringLiteral("xl/media/noise.bin"), noiseFile);
    // Setting a name a second time must replace the content yet keep the entry's first place: the
    // list expected below still begins with it and holds it once.
    archive.setEntry(QStringLiteral("[Content_Types].xml"), "<Types></Types>");
    // An entry given as a file must be readable before the archive has been written, too.
    EXPECT_EQ(archive.entry(QStringLiteral("xl/media/noise.bin")), noise);
    archive.write(path);

    const xlsx::ZipArchive back = xlsx::ZipArchive::read(path);
    // This also proves that the empty entry was stored, which the isEmpty() check alone would not
    // show as clearly.
    EXPECT_EQ(back.entryNames(),
              (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/media/image1.bin"),
                           QStringLiteral("xl/empty.xml"), QStringLiteral("xl/media/noise.bin")}));
    EXPECT_EQ(back.entry(QStringLiteral("[Content_Types].xml")), QByteArray("<Types></Types>"));
    EXPECT_EQ(back.entry(QStringLiteral("xl/media/image1.bin")), binary);
    EXPECT_TRUE(back.entry(QStringLiteral("xl/empty.xml")).isEmpty());
    EXPECT_EQ(back.entry(QStringLiteral("xl/media/noise.bin")), noise);
}

TEST(ZipArchive, RemovedEntryIsGoneAndAskingForItNamesThePart)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.xlsx"));
    xlsx::ZipArchive archive;
    archive.setEntry(QStringLiteral("a.xml"), "a");
    archive.setEntry(QStringLiteral("b.xml"), "b");
    archive.removeEntry(QStringLiteral("a.xml"));
    archive.write(path);

    const xlsx::ZipArchive back = xlsx::ZipArchive::read(path);
    EXPECT_FALSE(back.contains(QStringLiteral("a.xml")));
    EXPECT_TRUE(back.contains(QStringLiteral("b.xml")));
    // The two parts are checked separately: "a.xlsx" does not contain "a.xml", so the message has
    // to name both the archive and the entry.
    expectError([&] { back.entry(QStringLiteral("a.xml")); }, {QStringLiteral("a.xlsx"), QStringLiteral("a.xml")});
}

// A file that is not a workbook is refused in the program's words, naming it.
TEST(ZipArchive, FileThatIsNotAZipIsAnErrorNamingIt)
{
    TempFolder folder;
    struct Case {
        const char *what;
        std::optional<QByteArray> bytes; // nothing: no such file
        const char *message;
    };
    // The DBF bytes are given with their length, 11, because they contain zeros, and a QByteArray
    // made from a plain C string would end at the first one.
    const Case cases[] = {
        {"a text file", QByteArray("просто текст"), "Файл %1 не є книгою Excel"},
        {"a zip's signature and nothing more", QByteArray("PK\x03\x04 not really a zip"), "Файл %1 не є книгою Excel"},
        {"an empty file", QByteArray(), "Файл %1 не є книгою Excel"},
        {"a DBF table", QByteArray("\x03\x7E\x03\x05\0\0\0\0\x41\0\x0D", 11), "Файл %1 не є книгою Excel"},
        {"no such file", std::nullopt, "Не вдалося прочитати файл %1: файл не знайдено"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file(QStringLiteral("шаблон.xlsx"));
        // All cases share one path, so the file of the case before must go, or "no such file"
        // would find it.
        QFile::remove(path);
        if (c.bytes)
            writeFile(path, *c.bytes);
        try {
            xlsx::ZipArchive::read(path);
            // Unlike FAIL(), this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            // The whole message is compared, including the path in the form nativeName gives it.
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message).arg(qz::nativeName(path)));
        }
    }
}

TEST(ZipArchive, WriteThatCannotBeDoneIsAnErrorNamingTheFile)
{
    TempFolder folder;
    xlsx::ZipArchive archive;
    archive.setEntry(QStringLiteral("a.xml"), "a");
    expectError([&] { archive.write(folder.file(QStringLiteral("no-such-folder/out.xlsx"))); },
                {QStringLiteral("out.xlsx")});
}
