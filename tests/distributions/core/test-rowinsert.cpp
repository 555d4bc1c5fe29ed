/*
 * Inserts the current row of dxMemR_DR into Vdd.dbf through the register and compares the raw
 * bytes of the stored record, field by field. One test follows a full row through letter
 * replacement, padding, defaults and the record number it gets back. The other gives one field too
 * long a value and expects an error, no message, an untouched file and no record number. Both
 * start from the same edited row, which has to be current and posted before the insert.
 */
#include "distributions/distributionfixture.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/rowinsert.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using distributiontests::DistributionFolder;

// Text fields are padded on the right with spaces. CP866 takes one byte a letter, so width counts
// letters too; a longer text is not cut and would fail the comparison.
QByteArray cp866(const QString &text, int width)
{
    return qz::encode(qz::CodePage::Cp866, text).leftJustified(width, ' ');
}

// Numeric fields are padded on the left: "7" in a field five wide is four spaces and the digit.
QByteArray number(const char *text, int width)
{
    return QByteArray(text).rightJustified(width, ' ');
}

// A row as an allocation editor leaves it, current and posted.
void appendEditedRow(data::MemTable &rows)
{
    // Mfo, Kfk, S2 and Naz are left unset to show what the insert stores for empty values, and
    // RecNo is left unset because the insert has to supply it.
    rows.append();
    rows.setFieldValue(u"RecId", 1);
    rows.setFieldValue(u"Kvk", 350);
    rows.setFieldValue(u"Dagl", QDate(2025, 3, 1));
    rows.setFieldValue(u"Nrgl", 7);
    rows.setFieldValue(u"Utrv", 26);
    rows.setFieldValue(u"Vtrv", 1);
    rows.setFieldValue(u"Dk", 0);
    rows.setFieldValue(u"Kvkd", 2); // whatever the editor left, the table gets 0
    rows.setFieldValue(u"Nob", QStringLiteral("ГУ в Івано-Франківській обл."));
    rows.setFieldValue(u"Nra", QStringLiteral("УК у місті Іршава"));
    rows.setFieldValue(u"Nlsa", QStringLiteral("UA628201720324110001000012345"));
    rows.setFieldValue(u"Kokpo", QStringLiteral("02125473"));
    rows.setFieldValue(u"Kpol", 123456);
    rows.setFieldValue(u"Polut", QStringLiteral("Ірпінська школа"));
    rows.setFieldValue(u"Nazb", QStringLiteral("  Банк Ізюм"));
    rows.setFieldValue(u"Nlsk", QStringLiteral("UA218201720343110002000012345"));
    rows.setFieldValue(u"Kekv", 2111);
    rows.setFieldValue(u"Kpk", 3501010);
    rows.setFieldValue(u"S0", QVariant::fromValue(data::Money::parse(u"1234.5")));
    rows.setFieldValue(u"S1", QVariant::fromValue(data::Money::parse(u"1234.5")));
    rows.setFieldValue(u"Fn", QStringLiteral("Петренко П.П."));
    rows.setFieldValue(u"Riv", 1);
    rows.setFieldValue(u"Sk", 1);
    rows.setFieldValue(u"Budget", QStringLiteral("9900000000"));
    rows.setFieldValue(u"KOD", 25010100);
    rows.post();
}

TEST(RowInsert, WritesTheRowWithItsLettersAndTakesItsRecordNumber)
{
    DistributionFolder folder;
    common::Tdm &dm = folder.dm();
    // Replaces the fixture's "2", since the NAZB value expected below, without its two leading
    // spaces, is the one for level "1".
    dm.settings.cxRiv = QStringLiteral("1");
    // The working table holds a live and a deleted record before the row.
    sql::Query earlier(&dm.ADOConnection2);
    // The same statement runs twice and makes records 1 and 2; deleting rowid 1 only marks that
    // record. The tested row therefore becomes record 3, although just one live record stands
    // before it.
    earlier.setSql(QStringLiteral(R"(INSERT INTO "Vdd.dbf" (NRGL, KPOL) VALUES (7, 1))"));
    earlier.execute();
    earlier.execute();
    earlier.setSql(QStringLiteral(R"(DELETE FROM "Vdd.dbf" WHERE rowid = 1)"));
    earlier.execute();
    appendEditedRow(dm.dxMemR_DR);

    // Has to exist before the insert, so that the message is recorded in shown.
    testsupport::RecordingMessages messages;
    distributions::insertDistributionRow(folder.reg());

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Запис внесено в базу розподілів !")});
    EXPECT_EQ(dm.dxMemR_DR.fieldValue(u"RecNo").toLongLong(), 3);
    const testsupport::ReadBack back = testsupport::readBack(folder.file(QStringLiteral("Vdd.dbf")));
    ASSERT_EQ(back.live.size(), 2u);
    ASSERT_EQ(back.deleted.size(), 1u);
    // Index 1 among the live records, because the deleted one is listed apart and the second
    // earlier record is at 0.
    const testsupport::RawRecord &row = back.live[1];
    const std::pair<const char *, QByteArray> expected[] = {
        {"KVK", number("350", 3)},
        {"DAGL", "20250301"},
        {"NRGL", number("7", 5)},
        {"UTRV", number("26", 2)},
        {"DK", number("0", 2)},
        {"NOB", cp866(QStringLiteral("ГУ в Iвано-Франкiвськiй обл."), 38)},
        {"NRA", cp866(QStringLiteral("УК у мiстi Iршава"), 38)},
        {"POLUT", cp866(QStringLiteral("Iрпiнська школа"), 38)},
        {"NAZB", cp866(QStringLiteral("Банк Iзюм"), 38)}, // trimmed at level "1"
        {"KOKPO", cp866(QStringLiteral("02125473"), 14)},
        {"KPOL", number("123456", 6)},
        {"MFO", number("0", 9)}, // empty: 0
        {"NLSK", cp866(QStringLiteral("UA218201720343110002000012345"), 30)},
        {"KPK", number("3501010", 7)},
        {"KFK", number("0", 6)},
        {"S0", number("1234.50", 15)},
        {"S2", number("0.00", 15)},
        {"NAZ", QByteArray(200, ' ')},
        {"FN", cp866(QStringLiteral("Петренко П.П."), 25)},
        {"SK", "1"},
        {"BUDGET", "9900000000"},
        {"KVKD", "0"},
        {"KOD", number("25010100", 8)},
    };
    for (const auto &[field, bytes] : expected) {
        SCOPED_TRACE(field);
        EXPECT_EQ(row.at(QLatin1String(field)), bytes);
    }
}

TEST(RowInsert, AValueWiderThanItsFieldIsRefusedNamingTheField)
{
    DistributionFolder folder;
    common::Tdm &dm = folder.dm();
    appendEditedRow(dm.dxMemR_DR);
    dm.dxMemR_DR.edit();
    // This account has 33 characters and NLSK holds 30. The posted row is reopened with edit() and
    // posted again, so the insert meets it in its usual state.
    dm.dxMemR_DR.setFieldValue(u"Nlsk", QStringLiteral("UA2182017203431100020000123456789"));
    dm.dxMemR_DR.post();
    const QByteArray before = testsupport::readFile(folder.file(QStringLiteral("Vdd.dbf")));

    testsupport::RecordingMessages messages;
    try {
        distributions::insertDistributionRow(folder.reg());
        FAIL() << "the row was written";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NLSK"))) << error.message().toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(testsupport::readFile(folder.file(QStringLiteral("Vdd.dbf"))), before);
    // The record number may appear in the row only after a successful write; otherwise the row
    // would point to a record that does not exist.
    EXPECT_TRUE(dm.dxMemR_DR.fieldValue(u"RecNo").isNull());
}

} // namespace
