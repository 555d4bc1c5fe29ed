/*
 * Tests the checks and sums behind the editors of annual rows. The row check takes the typed codes
 * and amounts, tidies the codes in place and returns an empty string for an accepted row, or a
 * heading followed by one line for each fault. The parameterized cases start from one accepted row
 * and change what they are about, so a refusal can be traced to that change. The remaining tests
 * cover the texts put back into the input, the totals added up from their parts, and the running
 * totals, which must be run for a key before their stored sums can be shown.
 */
#include "documentwindows/editortotals.h"
#include "documentwindows/yearrowcheck.h"

#include "estimates/editors/editorfixture.h"

#include "common/tdm.h"
#include "common/yearrowkey.h"
#include "common/yeartablerow.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace documentwindows;
using namespace estimatetests;

using data::Money;

namespace {

Money money(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

// A new annual row of office 26 that nothing refuses.
YearRowInput acceptedRow()
{
    // The blanks around KPK and inside KPOL are deliberate: cases that leave these codes alone
    // also pass through the trimming, and a later test expects "3501020" and "350021" to come
    // back.
    return {.SK = u"10"_qs,
            .BUDGET = u"9900000000"_qs,
            .KVK = u"350"_qs,
            .KPK = u" 3501020 "_qs,
            .KFK = u"0"_qs,
            .UTRV = u"26"_qs,
            .KPOL = u"350 021"_qs,
            .SRK = u"2"_qs,
            .KEKV = u"2240"_qs,
            .amounts = {{u"SUTVG"_qs, money("10")}}};
}

// "2240␀1": digits, a NUL, then `tail`.
QString withNul(const QString &digits, const QString &tail)
{
    // A QString carries its length, so the NUL does not end it. With an empty tail the text ends
    // in the NUL itself, as in the office code of the case that uses it.
    return digits + QChar(0) + tail;
}

// The heading ends in a carriage return and each refusal line starts with its own, which leaves an
// empty line between the heading and the first fault.
const QString kHeading = u"Виявлено помилки:\r"_qs;

struct CheckCase {
    // Becomes part of the GoogleTest name, so it must be unique among the cases and hold ASCII
    // letters and digits, without blanks.
    const char *name;
    std::function<void(YearRowInput &)> change;
    bool editingStoredRow; // the stored annual row of office 26
    QString refusal;       // empty: accepted
};

class RowCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    EditorFolder folder;
};

TEST_P(RowCheck, RefusesInThePartsOrderOrAccepts)
{
    const CheckCase &c = GetParam();
    YearRowInput input = acceptedRow();
    std::optional<EditedRow> edited;
    if (c.editingStoredRow) {
        // The key and record number of the edited row are taken from the table's current row, so
        // the move to office 26 has to come first. They describe the row as stored, before the
        // case changes the input.
        folder.goToRow(26, 10);
        const data::MemTable &table = folder.dm().dxMemZvdb_gg;
        edited = EditedRow{common::YearRowKey(common::estimateKeyFields(), table, table.currentRow()),
                           table.fieldValue(common::kRecordNumberField).toLongLong()};
    }
    c.change(input);
    EXPECT_EQ(CheckRow(folder.dm(), kYearTable, input, edited, kAnnualDuplicate), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowCheck,
    ::testing::Values(
        CheckCase{"ANewRowOfAnotherKekvIsAccepted", [](YearRowInput &) {}, false, QString()},
        CheckCase{"MissingCodesAreListedInTheCheckOrder",
                  [](YearRowInput &row) {
                      // KPK and KPOL hold blanks while the other three are empty: both count as
                      // missing. The expected lines follow the order of the check.
                      row.KPK = u" "_qs;
                      row.KEKV.clear();
                      row.UTRV.clear();
                      row.KPOL = u"  "_qs;
                      row.SRK.clear();
                  },
                  false,
                  kHeading
                      + u"\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !"
                        u"\rВідсутній код одержувача(КПОЛ) !\rВідсутній рівень розпорядника !"_qs},
        CheckCase{"AnUnknownKpkNeverLeftIsRefused", [](YearRowInput &row) { row.KPK = u"3509999"_qs; }, false,
                  kHeading + u"\rВведений КПК відсутній в довіднику!"_qs},
        CheckCase{"CodesThatAreNoNumbersAreRefused",
                  [](YearRowInput &row) {
                      // "22x0" cannot be read as a number and 99 can, yet both end in the same
                      // kind of refusal, that the code is not in its dictionary.
                      row.KEKV = u"22x0"_qs;
                      row.UTRV = u"99"_qs;
                  },
                  false, kHeading + u"\rВведений КЕКВ відсутній в довіднику!\rКод ГУТРВ відсутній в довіднику!"_qs},
        CheckCase{"CodesWithANulAfterTheirDigitsAreRefusedAsAnyOtherNonDigit",
                  [](YearRowInput &row) {
                      // The digits before each NUL are the accepted values 3501020, 2240 and 26. A
                      // conversion that stopped at the NUL would therefore let the whole row
                      // through.
                      row.KPK = withNul(u"3501020"_qs, u"9"_qs);
                      row.KEKV = withNul(u"2240"_qs, u"1"_qs);
                      row.UTRV = withNul(u"26"_qs, QString());
                  },
                  false,
                  kHeading
                      + u"\rВведений КПК відсутній в довіднику!\rВведений КЕКВ відсутній в довіднику!"
                        u"\rКод ГУТРВ відсутній в довіднику!"_qs},
        CheckCase{"ARecipientWithANulAfterItsDigitsIsOutsideTheNetwork",
                  [](YearRowInput &row) { row.KPOL = withNul(u"350021"_qs, u"0"_qs); }, false,
                  kHeading + u"\rКод одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !"_qs},
        CheckCase{"ARecipientOutsideTheOfficesNetworkIsRefused", [](YearRowInput &row) { row.KPOL = u"350099"_qs; },
                  false, kHeading + u"\rКод одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !"_qs},
        CheckCase{"TheSameKeyIsADuplicate", [](YearRowInput &row) { row.KPK = u"3501010"_qs, row.KEKV = u"2210"_qs; },
                  false,
                  kHeading
                      + u"\rПо розпоряднику: 350021; КПК: 3501010; КФК: 0; КЕКВ: 2210"
                        u" показники кошторису раніше внесені в базу!"_qs},
        CheckCase{"TheSameKeyInAnotherOfficeIsAccepted",
                  [](YearRowInput &row) {
                      // KEKV 2210 of this programme is already taken in office 27, as the
                      // moved-row case below shows, so 2240 is used here.
                      row.KPK = u"3501010"_qs;
                      row.UTRV = u"27"_qs;
                      row.KEKV = u"2240"_qs;
                  },
                  false, QString()},
        CheckCase{"AnEditedRowWithItsKeyUnchangedIsNoDuplicate",
                  [](YearRowInput &row) {
                      // The same programme and KEKV were refused as a duplicate two cases above.
                      // What differs is the edited row passed along, whose own key must not count
                      // against it.
                      row.KPK = u"3501010"_qs;
                      row.KEKV = u"2210"_qs;
                  },
                  true, QString()},
        CheckCase{"AnEditedRowMovedOntoAnotherRowsKeyIsADuplicate",
                  [](YearRowInput &row) {
                      // The edited row comes from office 26. Changing the office to 27 gives it a
                      // key other than its own, so the exemption for an unchanged key no longer
                      // covers it.
                      row.KPK = u"3501010"_qs;
                      row.KEKV = u"2210"_qs;
                      row.UTRV = u"27"_qs;
                  },
                  true,
                  kHeading
                      + u"\rПо розпоряднику: 350021; КПК: 3501010; КФК: 0; КЕКВ: 2210"
                        u" показники кошторису раніше внесені в базу!"_qs},
        CheckCase{"TheLargestAmountsFieldsHoldAreAccepted",
                  [](YearRowInput &row) {
                      // The width counts the point and the sign. N15.2 leaves 12 digits before the
                      // point, so 999999999999.99 fills S101 exactly; N17.2 leaves 14 for SUTVG.
                      // The minus takes one place, so the negative amount has 11 digits there and
                      // is again 15 characters long.
                      row.amounts = {{u"S101"_qs, money("999999999999.99")},
                                     {u"SUTVG"_qs, money("99999999999999.99")},
                                     {u"SUTV12"_qs, money("-99999999999.99")}};
                  },
                  false, QString()},
        CheckCase{
            "OneKopeckMoreIsRefusedNamingTheField",
            [](YearRowInput &row) {
                // One kopeck above the largest values adds a digit: 1000000000000.00 takes 16
                // characters where S101 has 15. Both fields are reported, in the order of the
                // amounts.
                row.amounts = {{u"S101"_qs, money("1000000000000.00")}, {u"SUTVG"_qs, money("100000000000000.00")}};
            },
            false,
            kHeading
                + u"\rСума 1000000000000.00 не вміщується в поле S101 (N15.2)!"
                  u"\rСума 100000000000000.00 не вміщується в поле SUTVG (N17.2)!"_qs}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST(RowCheckTexts, CodesArePutBackTrimmedAndTheRecipientWithoutBlanks)
{
    EditorFolder folder;
    YearRowInput input = acceptedRow();
    // A no-break space sits inside the code and a plain one after it. Both have to go, so trimming
    // the ends alone would not give 350021.
    input.KPOL = QStringLiteral("350\u00A0021 ");
    ASSERT_EQ(CheckRow(folder.dm(), kYearTable, input, std::nullopt, kAnnualDuplicate), QString());
    EXPECT_EQ(input.KPK, u"3501020"_qs);
    EXPECT_EQ(input.KPOL, u"350021"_qs);
}

TEST(RowCheckTexts, ThePlanEditorsDuplicateHasItsOwnWordingAndPadsTheRecipient)
{
    EditorFolder folder;
    folder.dm().dxMemR_FPO.close();
    YearRowInput input = acceptedRow();
    input.SK = u"11"_qs;
    input.KPK = u"3501010"_qs;
    input.KEKV = u"2210"_qs;
    // The last argument chooses the wording of the duplicate line. The two checks below match its
    // end and a fragment, not the whole text.
    const QString refusal = CheckRow(folder.dm(), kYearTable, input, std::nullopt, kPlanDuplicate);
    EXPECT_TRUE(refusal.endsWith(u"КЕКВ: 2210 показники місячного плану раніше внесені в базу!"_qs))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"По розпоряднику: 350021;"_qs));
}

TEST(RowSums, TotalsComeFromTheirPartsWithTheHiddenS204AsStored)
{
    // S204 has a value that would stand out in any sum. SUTVS is 1 + 2.50 = 3.50 and SUTVD is 10 +
    // 5 = 15, without the 777; SUTVSG is 100 + 3.50 + 15 = 118.50. The zeros given for SUTVS and
    // SUTVD are not used as their results.
    const std::vector<std::pair<QString, Money>> annual = {{u"S101"_qs, money("1")},  {u"S104"_qs, money("2.50")},
                                                           {u"S201"_qs, money("10")}, {u"S204"_qs, money("777")},
                                                           {u"S205"_qs, money("5")},  {u"SUTVI"_qs, money("100")},
                                                           {u"SUTVS"_qs, money("0")}, {u"SUTVD"_qs, money("0")}};
    const AnnualSums sums = annualSums(annual);
    EXPECT_EQ(sums.SUTVS, money("3.50"));
    EXPECT_EQ(sums.SUTVD, money("15"));
    EXPECT_EQ(sums.SUTVSG, money("118.50"));

    // All twelve months are present and just the first and the last hold money, so a sum that
    // missed either end would not give 300.
    std::vector<std::pair<QString, Money>> months(12);
    for (int month = 0; month < 12; ++month)
        months[month] = {QStringLiteral("SUTV%1").arg(month + 1), Money()};
    months[0].second = money("100");
    months[11].second = money("200");
    EXPECT_EQ(planYearTotal(months), money("300"));
}

TEST(EditorRunningTotals, AddEditAndNeverRunTotals)
{
    EditorFolder folder;
    documentwindows::EditorTotals totals(folder.dm(), kYearTable, documentwindows::annualTotals());
    const documentwindows::EditorTotals::Key key{.KVK = 350, .programme = 3501010, .KPOL = 350021, .SK = 10};
    // Every total is run first, because showing one works from the sum its run has stored for the
    // key.
    for (int i = 0; i < totals.count(); ++i)
        totals.run(i, key);
    // A new row of 5 over the KVK's 300; an edit of the stored 100 to 150.
    EXPECT_EQ(totals.shown(0, money("5"), std::nullopt), money("305"));
    // For an edit the old amount leaves the sum before the new one joins it: 300 - 100 + 150 =
    // 350. With no old amount the new one is simply added, as in 305 above.
    EXPECT_EQ(totals.shown(0, money("150"), money("100")), money("350"));
    EXPECT_EQ(totals.shown(1, money("0"), std::nullopt), Money());
    // Forgetting drops the stored sum, so the total shows the typed amount alone until it is run
    // again.
    totals.forget(4);
    EXPECT_FALSE(totals.hasRun(4));
    EXPECT_EQ(totals.shown(4, money("5"), std::nullopt), money("5"));

    documentwindows::EditorTotals plan(folder.dm(), kYearTable, documentwindows::planTotals());
    plan.run(2, {.KVK = 350, .SK = 11});
    EXPECT_EQ(plan.shown(2, money("20"), std::nullopt), money("70"));
    // A second run replaces the stored sum. Under SK 11 it was 50, giving 70 with the typed 20;
    // under SK 12 nothing is found, and the 20 stands alone instead of joining the old 50.
    plan.run(2, {.KVK = 350, .SK = 12});
    EXPECT_EQ(plan.shown(2, money("20"), std::nullopt), money("20"));
}

} // namespace
