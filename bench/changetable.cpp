#include "changetable.h"

#include "nativesqlite.h"
#include "recordbinding.h"

#include "common/tablelayouts.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Row i: units by 50, annual rows (SK 10) with their funds, plan rows (SK 11)
// with their months, one row in 97 removed (KVK 0), a certificate a hundred
// rows.
void fillChangeRow(dbf::RecordBuffer &row, int i)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    const bool plan = i % 2 == 1;
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setNumber(at(u"SRK"), qint64(2));
    row.setNumber(at(u"NR"), qint64(1 + i / 100 % 999));
    row.setText(at(u"NOM"), QStringLiteral("Д-%1").arg(i / 100));
    row.setDate(at(u"DAT"), QDate(2026, 1, 2).addDays(i / 100 % 300));
    row.setNumber(at(u"KVK"), i % 97 == 0 ? qint64(0) : qint64(350));
    row.setNumber(at(u"KPOL"), qint64(350000 + i / 50));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(1 + i % 3));
    row.setNumber(at(u"KPK"), qint64(3501010 + (i / 10) % 5 * 10));
    row.setNumber(at(u"KFK"), qint64(0));
    row.setNumber(at(u"KEKV"), qint64(2210 + (i / 2) % 5 * 10));
    row.setNumber(at(u"SK"), plan ? qint64(11) : qint64(10));
    const qint64 amount = 100000 + (qint64(i) * 7919) % 50000000;
    if (plan) {
        row.setNumber(at(u"SUTVR"), dbf::Decimal{amount * 12, 2});
        for (int month = 1; month <= 12; ++month)
            row.setNumber(row.fieldIndex(QStringLiteral("SUTV%1").arg(month)), dbf::Decimal{amount, 2});
    } else {
        row.setNumber(at(u"SUTVG"), dbf::Decimal{amount, 2});
        row.setNumber(at(u"SUTVSG"), dbf::Decimal{amount / 3, 2});
        row.setNumber(at(u"SUTVS"), dbf::Decimal{amount / 3, 2});
        row.setNumber(at(u"S101"), dbf::Decimal{amount / 3, 2});
    }
}

} // namespace

void writeChangeTable(const QString &path, int rows)
{
    dbf::DbfTable::create(path, common::ChangeRowFieldList().fields,
                          {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < rows; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        fillChangeRow(row, i);
        table.append(row);
    }
    table.commit();
}

void writeNetworkTable(const QString &path, int recipients)
{
    dbf::DbfTable::create(path, common::FpoFieldList().fields, {dbf::kLanguageByte1251, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < recipients; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        row.setNumber(row.fieldIndex(u"KVK"), qint64(350));
        row.setNumber(row.fieldIndex(u"KPOL"), qint64(350000 + i));
        row.setNumber(row.fieldIndex(u"UTRV"), qint64(26 + i % 2));
        row.setNumber(row.fieldIndex(u"VTRV"), qint64(1 + i % 3));
        row.setNumber(row.fieldIndex(u"SRK"), qint64(2));
        row.setText(row.fieldIndex(u"NPO"), QStringLiteral("Unit %1").arg(i));
        table.append(row);
    }
    table.commit();
}

void copyChangeTable(sqlite3 *native, const QString &path)
{
    copyDbfTable(native, path, QStringLiteral("zminv"));
}

void copyDbfTable(sqlite3 *native, const QString &path, const QString &name)
{
    const dbf::DbfTable table(path);
    const std::vector<dbf::Field> &fields = table.header().fields;
    QStringList columns;
    QStringList marks;
    for (const dbf::Field &f : fields) {
        const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        columns << QStringLiteral("%1 %2").arg(f.name, QLatin1String(type));
        marks << QStringLiteral("?");
    }
    exec(native, QStringLiteral("CREATE TABLE %1(%2)").arg(name, columns.join(u", ")));
    exec(native, QStringLiteral("BEGIN"));
    sqlite3_stmt *statement = nullptr;
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(name, marks.join(u", "));
    check(sqlite3_prepare_v2(native, insert.toUtf8().constData(), -1, &statement, nullptr), native, "prepare");
    for (auto scan = table.scan(); scan.next();) {
        bindRecord(statement, fields, scan.record());
        check(sqlite3_step(statement), native, "insert");
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    exec(native, QStringLiteral("COMMIT"));
}
