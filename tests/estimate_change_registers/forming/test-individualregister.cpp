/*
 * Checks the register that acFormKoshtZmFI forms for one picked certificate: the order and sums of
 * its rows, the identity its totals carry, and what a cancel leaves behind. Each test writes
 * assignment changes, forms with a scripted pick or cancel and reads the work table back. Totals
 * are rows of that same table, told from the others by economic code 0.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/forming/individualregister.h"

#include "common/tdm.h"
#include "platform/sql/query.h"

using namespace estimate_change_registers;

namespace changetests {
namespace {

using IndividualRegisterTest = RegisterFormingTest;

TEST_F(IndividualRegisterTest, FormsGroupsProgrammesAndRowsInThePrintOrder)
{
    struct Case {
        const char *name;
        const char *classification;
        std::vector<fixtures::Row> rows;
        QStringList expected;
    };
    // The strings read programme, functional code, economic code and sum. In the first case
    // department 3500000 gets 100.00 + 10.00 + 1000.00 = 1110.00, without the removed row and
    // without the 5.00 of SK 11, which is not part of the line picked. The rows are written out of
    // order on purpose.
    const Case cases[] = {
        {"two programmes of one department differing in the fourth digit, a removed row",
         "ДБ",
         {registerRow(u"Д-1"_qs, 3502020, 0, 2210, "1000.00"), registerRow(u"Д-1"_qs, 3501010, 0, 2240, "10.00"),
          registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"),
          registerRow(u"Д-1"_qs, 3501010, 0, 2210, "9999.00", "0.00", {{u"KVK"_qs, u"0"_qs}}),
          registerRow(u"Д-1"_qs, 3501010, 0, 2210, "5.00", "0.00", {{u"SK"_qs, u"11"_qs}})},
         {u"3500000 0 0 1110.00"_qs, u"3501000 0 0 110.00"_qs, u"3501010 0 0 110.00"_qs, u"3501010 0 2210 100.00"_qs,
          u"3501010 0 2240 10.00"_qs, u"3502000 0 0 1000.00"_qs, u"3502020 0 0 1000.00"_qs,
          u"3502020 0 2210 1000.00"_qs}},
        {"local programmes sharing four leading digits, each its own total",
         "ПКВМБ",
         {registerRow(u"Д-1"_qs, 1011010, 0, 2210, "10.00"), registerRow(u"Д-1"_qs, 1011020, 0, 2210, "20.00")},
         {u"1010000 0 0 30.00"_qs, u"1011000 0 0 30.00"_qs, u"1011010 0 0 10.00"_qs, u"1011010 0 2210 10.00"_qs,
          u"1011020 0 0 20.00"_qs, u"1011020 0 2210 20.00"_qs}},
        {"functional sections without a grand total",
         "ТКВМБ",
         {registerRow(u"Д-1"_qs, 0, 10116, 2210, "3.00"), registerRow(u"Д-1"_qs, 0, 20180, 2210, "5.00")},
         {u"0 10000 0 3.00"_qs, u"0 10116 0 3.00"_qs, u"0 10116 2210 3.00"_qs, u"0 20000 0 5.00"_qs,
          u"0 20180 0 5.00"_qs, u"0 20180 2210 5.00"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each forming has to replace the rows of the case before
        // it or they would turn up in the comparison.
        setChanges(kAssignmentChanges, c.rows);
        dm().settings.BudgetVidB = QString::fromUtf8(c.classification);
        ASSERT_TRUE(acFormKoshtZmFI(*reg, pick(u"Д-1"_qs)));
        EXPECT_EQ(printOrder().join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(IndividualRegisterTest, TotalsCarryTheLargestValuesOfTheirRows)
{
    // The second row has the larger UTRV and KPOL, so a total that copied its first row would show
    // other values.
    folder.addChanges(kAssignmentChanges,
                      {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"),
                       registerRow(u"Д-1"_qs, 3501010, 0, 2240, "10.00", "0.00",
                                   {{u"UTRV"_qs, u"4"_qs}, {u"KPOL"_qs, u"350012"_qs}})});
    ASSERT_TRUE(acFormKoshtZmFI(*reg, pick(u"Д-1"_qs)));
    EXPECT_EQ(offered.join(u',').toStdString(), "Д-1");

    sql::Query rows(&dm().ADOConnection2);
    // The department's total is the one row with this key, as the programme below it keeps its
    // full code 3501010.
    rows.setSql(u"SELECT BUDGETR, SRKR, NR, NOM, DAT, KVKR, KPOLR, UTRVR, VTRVR, SKR FROM \"ZminrTmp.Dbf\" "
                "WHERE KPKR = 3500000"_qs);
    rows.open();
    ASSERT_EQ(rows.rowCount(), 1);
    QStringList values;
    for (int column = 0; column < rows.columnCount(); ++column)
        values << rows.value(0, column).toString();
    EXPECT_EQ(values.join(u'|').toStdString(), "35|3|1|Д-1|2026-03-01|350|350012|4|2|10");
    // The gauge is shown but not hidden by the forming; the caller has to close it.
    EXPECT_EQ(folder.gauge.calls.join(u'|').toStdString(),
              "ShowGauge: Формування даних для звіту про зміни показників річного кошторису...")
        << "left open for the dispatch";
}

TEST_F(IndividualRegisterTest, CancelledPickLeavesThePreviousRegister)
{
    folder.addChanges(kAssignmentChanges, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    ASSERT_TRUE(acFormKoshtZmFI(*reg, pick(u"Д-1"_qs)));
    const QStringList formed = printOrder();

    // Set to 1 beforehand, so that the 0 found afterwards must come from the cancelled call
    // itself.
    dm().PickConfirmed = 1;
    EXPECT_FALSE(acFormKoshtZmFI(*reg, cancel()));
    EXPECT_EQ(dm().PickConfirmed, 0);
    EXPECT_EQ(printOrder().join(u'\n').toStdString(), formed.join(u'\n').toStdString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

} // namespace
} // namespace changetests
