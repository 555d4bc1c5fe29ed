/*
 * Fills estimate records by index and writes a whole generated table through a caller's fill
 * function. Even records are annual rows and odd ones plan rows, and the two kinds fill different
 * amount fields. writeGeneratedTable() creates the table, opens it and appends the records between
 * begin() and commit().
 */
#include "estimaterows.h"

#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"

#include <QString>

void fillEstimateRow(dbf::RecordBuffer &row, int i)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    const bool plan = i % 2 == 1;
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setNumber(at(u"SRK"), qint64(2));
    row.setNumber(at(u"KVK"), i % 97 == 0 ? qint64(0) : qint64(350));
    row.setNumber(at(u"KPOL"), qint64(350000 + i / 50));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(1 + i % 3));
    // The divisors are even, so records 2k and 2k + 1 share KPOL, KPK and KEKV: 12 and 13 both get
    // KPK 3501020 and KEKV 2220.
    row.setNumber(at(u"KPK"), qint64(3501010 + (i / 10) % 5 * 10));
    row.setNumber(at(u"KFK"), qint64(0));
    row.setNumber(at(u"KEKV"), qint64(2210 + (i / 2) % 5 * 10));
    row.setNumber(at(u"SK"), plan ? qint64(11) : qint64(10));
    // In hundredths, from 1000.00 up. The product is taken in 64 bits because an int would
    // overflow after some 271 000 records.
    const qint64 amount = 100000 + (qint64(i) * 7919) % 50000000;
    if (plan) {
        // The year is exactly twelve equal months: record 1 has 1079.19 a month and 12950.28 here.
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

void writeGeneratedTable(const QString &path, const std::vector<dbf::FieldDef> &fields, int rows,
                         const std::function<void(dbf::RecordBuffer &, int)> &fill)
{
    dbf::DbfTable::create(path, fields, {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < rows; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        fill(row, i);
        table.append(row);
    }
    table.commit();
}
