/*
 * Writes the current row of a memory table to its database table and then marks that row as
 * stored. insertDistributionRow supplies the working table, the field list and the final message,
 * while insertRegisterRow does the work for the table and fields it is given. The database write
 * comes first, and the row in memory changes only after it succeeds.
 */
#include "distributions/core/rowinsert.h"

#include "common/documents/recordstatus.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/distributiontables.h"
#include "platform/data/memtable.h"
#include "platform/sql/rowstatement.h"
#include "platform/ui/messageservice.h"

namespace distributions {

namespace {

// The names match distributionFields() one for one. A field added here alone would reach the
// working table but be dropped when the rows are copied to the archive, so both lists must change
// together.
sql::RowFields distributionRowFields(const QString &level)
{
    using sql::RowField;
    // The level affects one field, NAZB: levels "2" and "3" convert its letters without trimming.
    // The two conversions are separate functions, so one is wrapped in TextConversion to give the
    // conditional expression a single type.
    const bool network = level == u"2" || level == u"3";
    return {
        RowField::integer(u"KVK"),
        RowField::date(u"DAGL"),
        RowField::integer(u"NRGL"),
        RowField::integer(u"UTRV"),
        RowField::integer(u"VTRV"),
        RowField::integer(u"DK"),
        RowField::integer(u"KOBL"),
        RowField::integer(u"KRAJ"),
        RowField::integer(u"KSEL"),
        RowField::integer(u"KTER"),
        RowField::text(u"NOB", common::ToOemLetters),
        RowField::text(u"NRA", common::ToOemLetters),
        RowField::text(u"NLSA"),
        RowField::text(u"KOKPO"),
        RowField::integer(u"KPOL"),
        RowField::text(u"POLUT", common::ToOemLetters),
        RowField::text(u"NAZB", network ? RowField::TextConversion(common::ToOemLetters) : common::trimmedOemLetters),
        RowField::integer(u"MFO"),
        RowField::text(u"NLSK"),
        RowField::integer(u"KEKV"),
        RowField::integer(u"KEKVD"),
        RowField::integer(u"KFK"),
        RowField::integer(u"KPK"),
        RowField::integer(u"KFKD"),
        RowField::amount(u"S0"),
        RowField::amount(u"S1"),
        RowField::amount(u"S2"),
        RowField::text(u"NAZ", common::ToOemLetters),
        RowField::text(u"FN", common::ToOemLetters),
        RowField::text(u"PON", common::ToOemLetters),
        RowField::text(u"FB", common::ToOemLetters),
        RowField::text(u"POB", common::ToOemLetters),
        RowField::integer(u"RIV"),
        RowField::integer(u"SK"),
        RowField::text(u"BUDGET"),
        RowField::constant(u"KVKD", qint64(documents::op::Stored)),
        RowField::integer(u"KOD"),
    };
}

} // namespace

void insertRegisterRow(sql::Connection &connection, const QString &file, const sql::RowFields &fields,
                       data::MemTable &rows)
{
    // An exception here skips the lines below, so a row that was not written never shows itself as
    // stored.
    const qint64 recNo = sql::insertRow(connection, file, fields, rows, rows.currentRow());
    rows.edit();
    rows.setFieldValue(u"Kvkd", documents::op::Stored);
    // The same numbering as the rowid that loadWorkingRows reads into RecNo, so new and reloaded
    // rows can be addressed alike.
    rows.setFieldValue(u"RecNo", recNo);
    rows.post();
}

void insertDistributionRow(DistributionRegister &reg)
{
    common::Tdm &dm = reg.dm();
    insertRegisterRow(dm.ADOConnection2, QLatin1String(kWorkingFile), distributionRowFields(dm.settings.cxRiv),
                      dm.dxMemR_DR);
    // Reached only after the insert has returned; on a failure the exception goes to the caller
    // and no success is announced.
    ui::messages().message(QStringLiteral("Запис внесено в базу розподілів !"));
}

} // namespace distributions
