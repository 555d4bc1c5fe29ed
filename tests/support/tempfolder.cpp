#include "support/tempfolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

TempFolder::TempFolder()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    EXPECT_TRUE(m_dir->isValid());
}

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
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fromHex(const char *hex)
{
    QByteArray compact(hex);
    compact.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(compact);
}

} // namespace testsupport
