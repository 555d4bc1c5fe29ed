/*
 * Gives tests a self-removing folder, in memory where possible, and helpers to fill it, list it
 * and compare bytes. Failures to open or write are reported through GoogleTest, so the helpers
 * belong inside a running test.
 */
#include "support/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Fixture tables are written with fsync; in memory that costs nothing, and
// the program's own fsyncs stay as they are.
QString temporaryBase()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

} // namespace

TempFolder::TempFolder()
    : m_dir(std::make_unique<QTemporaryDir>(temporaryBase() + QStringLiteral("/qz-test-XXXXXX")))
{
    EXPECT_TRUE(m_dir->isValid());
}

// Defaulted here and not in the header, where QTemporaryDir is just declared: deleting it through
// the unique_ptr needs the complete type.
TempFolder::~TempFolder() = default;

QString TempFolder::path() const
{
    return m_dir->path();
}

QString TempFolder::file(const QString &name) const
{
    return m_dir->filePath(name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // ASSERT needs a function that returns void, so a file that can't be opened is recorded as a
    // failure and an empty array is returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::map<QString, QByteArray> filesUnder(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

QStringList namesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The directory iterator promises no order; sorting lets a test compare the list with a fixed
    // one.
    names.sort();
    return names;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves just this function, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fromHex(const char *hex)
{
    QByteArray compact(hex);
    compact.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(compact);
}

std::string firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    qsizetype at = 0;
    while (at < common && actual[at] == expected[at])
        ++at;
    if (at == common && actual.size() == expected.size())
        return {};
    // The window starts up to 8 bytes before the difference and shows at most 24. If one array is
    // the beginning of the other, the difference is at the shorter one's end: sizes 10 and 12 give
    // offset 10 and a window from 2.
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    return "first difference at offset " + std::to_string(at) + ": actual ["
        + actual.mid(from, 24).toHex(' ').toStdString() + "] expected ["
        + expected.mid(from, 24).toHex(' ').toStdString() + "] from offset " + std::to_string(from) + "; sizes "
        + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

} // namespace testsupport
