/*
 * Places a file made by the exchange writer under a chosen folder and name, and takes a folder's
 * contents as bytes to compare before and after.
 */
#include "viewerfixture.h"

#include "platform/data/memtable.h"

#include <QDir>
#include <QFile>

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
    // Tables and connection are closed before the move, as Windows does not rename a file held
    // open.
    dm.ADOConnection2.close();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::rename does not overwrite, so an earlier file of that name goes first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::rename(written, path));
    dm.ADOConnection2.open();
    return path;
}

std::map<QString, QByteArray> folderBytes(const QString &folder)
{
    std::map<QString, QByteArray> bytes;
    // Hidden files count too; subfolders are not entered.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        bytes[name] = file.readAll();
    }
    return bytes;
}

} // namespace exchangetest
