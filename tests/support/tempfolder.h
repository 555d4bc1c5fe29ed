#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

class QTemporaryDir;

namespace testsupport {

// A fresh folder removed with its content when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    QString path() const;
    QString file(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QByteArray readFile(const QString &path);
// The bytes of every file under the folder, its subfolders included, by
// path relative to it.
std::map<QString, QByteArray> filesUnder(const QString &folder);
// The relative paths of every file and folder under the folder, hidden ones
// too, sorted: what a killed program may have left shows here.
QStringList namesUnder(const QString &folder);
void writeFile(const QString &path, const QByteArray &bytes);
// Bytes from hex text; blanks and line breaks are ignored.
QByteArray fromHex(const char *hex);
// "" when equal, else the first differing offset with the bytes around it.
std::string firstDifference(const QByteArray &actual, const QByteArray &expected);

} // namespace testsupport
