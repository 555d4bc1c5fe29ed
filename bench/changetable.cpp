/*
 * Generates the DBF tables for the change registers' benchmarks and copies a DBF table into a
 * native SQLite one. The generated values follow from the row index and constants alone, so a
 * repeated run gets the same data. The copy builds its columns from the table's own header, which
 * lets one routine serve different layouts, and a failing SQLite call ends the process through
 * check() or exec().
 */
#include "changetable.h"

#include "estimaterows.h"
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

// Row i: the estimate row i (units by 50, annual and plan rows, one in 97
// removed) with a certificate a hundred rows.
void fillChangeRow(dbf::RecordBuffer &row, int i)
{
    fillEstimateRow(row, i);
    // A hundred consecutive rows share these three values. The number stays within 1 to 999: row
    // 250 gets 3, and row 99900 starts again at 1 while NOM goes on to Д-999.
    row.setNumber(row.fieldIndex(u"NR"), qint64(1 + i / 100 % 999));
    row.setText(row.fieldIndex(u"NOM"), QStringLiteral("Д-%1").arg(i / 100));
    // Row 250 is dated 4 January 2026; the dates repeat after 300 groups, that is 30 000 rows.
    row.setDate(row.fieldIndex(u"DAT"), QDate(2026, 1, 2).addDays(i / 100 % 300));
}

} // namespace

void writeChangeTable(const QString &path, int rows)
{
    writeGeneratedTable(path, common::ChangeRowFieldList().fields, rows, fillChangeRow);
}

void writeNetworkTable(const QString &path, int recipients)
{
    // This table carries the 1251 language byte, while writeGeneratedTable() gives its tables 866.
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
        // The same number as KPOL, as text padded to eight digits: recipient 5 has 350005 there
        // and 00350005 here.
        row.setText(row.fieldIndex(u"KOKPO"), QStringLiteral("%1").arg(350000 + i, 8, 10, QLatin1Char('0')));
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
    // One transaction holds all the inserts; without it SQLite would commit each row separately,
    // at a far higher cost.
    exec(native, QStringLiteral("BEGIN"));
    sqlite3_stmt *statement = nullptr;
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(name, marks.join(u", "));
    check(sqlite3_prepare_v2(native, insert.toUtf8().constData(), -1, &statement, nullptr), native, "prepare");
    for (auto scan = table.scan(); scan.next();) {
        bindRecord(statement, fields, scan.record());
        check(sqlite3_step(statement), native, "insert");
        // A stepped statement must be reset before new values can be bound to it for the next
        // record.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    exec(native, QStringLiteral("COMMIT"));
}
