#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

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
void writeFile(const QString &path, const QByteArray &bytes);
// Bytes from hex text; blanks and line breaks are ignored.
QByteArray fromHex(const char *hex);

} // namespace testsupport
