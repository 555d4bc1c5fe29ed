#include "viewerfixture.h"

#include "platform/data/memtable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace exchangetest {

using payment_documents::ExchangeKind;

QString writeExchangeFile(printtests::PrintFolder &program, ExchangeKind kind, const std::vector<Row> &rows,
                          const QString &folder, const QString &name)
{
    common::Tdm &dm = program.dm();
    const QString written = program.writeExchangeFile(kind, rows, QStringLiteral("written.dbf"));
    for (data::MemTable *table : {&dm.dxMemR_ZU, &dm.dxMemR_ZF, &dm.dxMemR_ZP})
        table->close();
    dm.ADOConnection2.close();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile::remove(path);
    EXPECT_TRUE(QFile::rename(written, path));
    dm.ADOConnection2.open();
    return path;
}

std::map<QString, QByteArray> folderBytes(const QString &folder)
{
    std::map<QString, QByteArray> bytes;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        bytes[name] = file.readAll();
    }
    return bytes;
}

QJsonArray readAllWithDbfread(const QString &path)
{
    const char *script = R"(
import datetime, decimal, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='cp1251', load=True)
def plain(v):
    if isinstance(v, (datetime.date, decimal.Decimal)):
        return str(v)
    return v
rows = [dict({k: plain(v) for k, v in r.items()}, deleted=False) for r in t.records]
rows += [dict({k: plain(v) for k, v in r.items()}, deleted=True) for r in t.deleted]
print(json.dumps(rows))
)";
    QProcess python;
    // Debian's interpreter, which holds python3-dbfread.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "dbfread: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

} // namespace exchangetest
