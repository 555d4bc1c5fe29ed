/*
 * Checks the protocol of the plan-of-use check: its lines, its amounts and its PDF. The fixture
 * writes a template and a year table and fills the work table from them; the tests then lay the
 * protocol out and compare its texts by band and element name. The kind of budget and the
 * classification take effect at layout, so one filled table can be printed in several ways. With
 * nothing to print the layout gives no document, and the user gets a message instead.
 */
#include "period_plans/check/checkrows.h"

#include "period_plans/check/plancheckprotocol.h"
#include "period_plans/check/planchecktable.h"

#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;
using testsupport::linesOf;

namespace {

// Two keys of one unit: programme 0610160 (KFK 90412) whose months fall a
// kopeck short of its year, and programme 3501020 (KFK blank) of a whole
// year and no months.
std::vector<fixtures::Row> kopeckRows()
{
    // Both codes are given without their leading zero; the protocol puts it back, so 610160 prints
    // as 0610160 and 90412 as 090412.
    const std::map<QString, QString> first = {{u"KPK"_qs, u"610160"_qs}, {u"KFK"_qs, u"90412"_qs}};
    const std::map<QString, QString> second = {{u"KPK"_qs, u"3501020"_qs}, {u"KFK"_qs, QString()}};
    // KEKV 2210 belongs to group 5000, so the first two rows meet in one key: 1000.01 - 1000.00 =
    // 0.01. The third has no monthly partner and differs by its whole 2500.00. The totals are thus
    // 3500.01, 1000.00 and 2500.01.
    return {yearlyPlanRow(2210, "1000.01", first), monthlyPlanRow(5000, 11, "1000.00", first),
            yearlyPlanRow(2120, "2500.00", second)};
}

class PlanCheckProtocol : public ::testing::Test {
protected:
    void check(const std::vector<fixtures::Row> &rows)
    {
        // The template must be there before the fill, which throws without it or without the year
        // table.
        addCheckTemplate(folder);
        folder.addYearTable(kYearTable, rows);
        fillPlanOfUseCheck(folder.dm());
    }

    PlanFolder folder;
};

// The programme column by the classification (KFK under "ТКВМБ", a blank
// one as 0), its leading zeros kept and under "ПКВМБ" as the certificates
// print it; the amounts by the kind of budget: the state budget's whole or,
// with kopecks, with two decimals; a local budget's always with two.
TEST_F(PlanCheckProtocol, TheProgrammeByTheClassificationAndTheAmountsByTheBudget)
{
    // Filled once for all three cases; the loop changes nothing but the settings, so a difference
    // in the printed text comes from the layout.
    check(kopeckRows());
    const struct {
        const char *kind, *classification;
        QStringList programme, yearly, monthly, difference, totals;
    } cases[] = {
        {"ДБ",
         "ДБ",
         {u"0610160"_qs, u"3501020"_qs},
         {u"1 000.01"_qs, u"2 500"_qs},
         {u"1 000"_qs, u"0"_qs},
         {u"0.01"_qs, u"2 500"_qs},
         {u"3 500.01"_qs, u"1 000"_qs, u"2 500.01"_qs}},
        {"МБ",
         "ПКВМБ",
         {u"0610160"_qs, u"1020"_qs},
         {u"1000.01"_qs, u"2500.00"_qs},
         {u"1000.00"_qs, u"0.00"_qs},
         {u"0.01"_qs, u"2500.00"_qs},
         {u"3500.01"_qs, u"1000.00"_qs, u"2500.01"_qs}},
        {"МБ",
         "ТКВМБ",
         {u"090412"_qs, u"0"_qs},
         {u"1000.01"_qs, u"2500.00"_qs},
         {u"1000.00"_qs, u"0.00"_qs},
         {u"0.01"_qs, u"2500.00"_qs},
         {u"3500.01"_qs, u"1000.00"_qs, u"2500.01"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.classification);
        folder.dm().settings.BudgetKind = QString::fromUtf8(c.kind);
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.classification);
        const auto document = layOutPvZfCheckPr(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(document->pages.size(), 1u);
        EXPECT_EQ(document->initialZoom, 80);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"programme"_qs), c.programme);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"yearly"_qs), c.yearly);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"monthly"_qs), c.monthly);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"difference"_qs), c.difference);
        // Joined in the order of c.totals: yearly, monthly, difference.
        EXPECT_EQ(linesOf(*document, u"summary"_qs, u"sum_yearly"_qs)
                      + linesOf(*document, u"summary"_qs, u"sum_monthly"_qs)
                      + linesOf(*document, u"summary"_qs, u"sum_difference"_qs),
                  c.totals);
    }
}

// Kopecks show under either budget; the state budget's groups of three stay
// apart however many digits an amount has.
TEST(PlanCheckAmounts, KopecksShowUnderEitherBudget)
{
    common::Settings state;
    state.BudgetKind = u"ДБ"_qs;
    common::Settings local;
    local.BudgetKind = u"МБ"_qs;
    const struct {
        // For the state budget the decimals depend on the kopecks: 1234567.5 gets .50, -2500 gets
        // none. The last amount is 9876543210987654 kopecks, more than 2^53, so a path through
        // double could change its last digit.
        const char *amount, *state, *local;
    } cases[] = {{"0", "0", "0.00"},
                 {"0.01", "0.01", "0.01"},
                 {"-0.01", "-0.01", "-0.01"},
                 {"1234567.5", "1 234 567.50", "1234567.50"},
                 {"-2500", "-2 500", "-2500.00"},
                 {"999999999999", "999 999 999 999", "999999999999.00"},
                 {"14632121711897.12", "14 632 121 711 897.12", "14632121711897.12"},
                 {"-1297297297297", "-1 297 297 297 297", "-1297297297297.00"},
                 {"98765432109876.54", "98 765 432 109 876.54", "98765432109876.54"}};
    for (const auto &c : cases) {
        const data::Money amount = data::Money::parse(QString::fromLatin1(c.amount));
        EXPECT_EQ(planCheckAmountText(amount, state), QLatin1String(c.state)) << c.amount;
        EXPECT_EQ(planCheckAmountText(amount, local), QLatin1String(c.local)) << c.amount;
    }
}

// All keys equal: the title, the captions as the form has them, the column
// numbers and the totals, no detail line.
TEST_F(PlanCheckProtocol, AllKeysEqualPrintTitleCaptionsAndTotalsOnly)
{
    folder.dm().settings.BudgetKind = u"ДБ"_qs;
    // 2210 falls in group 5000 and meets the monthly row there, 700.00 against 700.00. A key
    // without a difference gets no detail line but still counts in the totals, hence the sum 700
    // with the difference 0.
    check({yearlyPlanRow(2210, "700.00"), monthlyPlanRow(5000, 11, "700.00")});
    const auto document = layOutPvZfCheckPr(folder.dm());
    ASSERT_TRUE(document);
    const auto title = [&document](const char *element) {
        return testsupport::textOf(*document, u"title"_qs, QLatin1String(element));
    };
    EXPECT_EQ(title("heading"), u"ПРОТОКОЛ відхилень"_qs);
    EXPECT_EQ(title("subject"),
              u"річного плану використання бюджетних коштів від показників помісячного плану використання"_qs);
    EXPECT_EQ(title("fund"), u"( загальний фонд )"_qs);
    EXPECT_EQ(title("uah"), u"(грн)"_qs);
    const QStringList captions = {u"КЕКВ"_qs,
                                  u"Код розпорядника бюджетних коштів"_qs,
                                  u"ГУТРВ"_qs,
                                  u"УТРВ"_qs,
                                  u"КПКВК"_qs,
                                  u"Код показ-ника"_qs,
                                  u"Зведений план використання"_qs,
                                  u"Помісячний план план використання"_qs,
                                  u"Відхилення"_qs};
    // The elements are numbered from 1, the list from 0. simplified() turns line breaks and runs
    // of blanks into single blanks, so the comparison does not depend on how a caption is wrapped.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(title(QStringLiteral("caption%1").arg(i + 1).toLatin1().constData()).simplified(), captions[i]);
        EXPECT_EQ(linesOf(*document, u"columnHeader"_qs, QStringLiteral("number%1").arg(i + 1)),
                  QStringList{QString::number(i + 1)});
    }
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"yearly"_qs), QStringList());
    EXPECT_EQ(linesOf(*document, u"summary"_qs, u"total"_qs), QStringList{u"Всього:"_qs});
    EXPECT_EQ(linesOf(*document, u"summary"_qs, u"sum_yearly"_qs), QStringList{u"700"_qs});
    EXPECT_EQ(linesOf(*document, u"summary"_qs, u"sum_difference"_qs), QStringList{u"0"_qs});
    EXPECT_EQ(linesOf(*document, u"pageFooter"_qs, u"page"_qs), QStringList{u"Стор. 1"_qs});
}

// No row of any group and no monthly row: the message and no preview.
TEST_F(PlanCheckProtocol, NoRowsGiveTheMessageAndNoPreview)
{
    // Neither row takes part: 2281 is in no group, and a monthly row counts with SK 11, not 12.
    check({yearlyPlanRow(2281, "700.00"), monthlyPlanRow(5000, 12, "700.00")});
    EXPECT_FALSE(layOutPvZfCheckPr(folder.dm()));
    testsupport::RecordingMessages messages;
    int previews = 0;
    // The lambda refers to the local counter, so the hook is emptied below before the counter goes
    // out of scope.
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &) { ++previews; });
    ShowPvZfCheckPr(folder.dm());
    ui::setReportPreviewShower({});
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages.shown, QStringList{u"message: Інформація відсутня !"_qs});
}

// The protocol as a PDF: every word reads back as printed, the Cyrillic
// intact and no amount run into its neighbour.
TEST_F(PlanCheckProtocol, ThePdfReadsBackWordForWord)
{
    folder.dm().settings.BudgetKind = u"ДБ"_qs;
    folder.dm().settings.BudgetVidB = u"ДБ"_qs;
    check(kopeckRows());
    const auto document = layOutPvZfCheckPr(folder.dm());
    ASSERT_TRUE(document);
    testsupport::TempFolder media;
    const QString pdf = media.file(u"protocol.pdf"_qs);
    // This call has to come first: it writes the PDF into the fresh folder, and the text is read
    // from there below. An empty list means that no word came back changed.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    // A detail line runs KEKVB, unit, office, VTRV, programme, group, yearly, monthly, difference,
    // in step with the column numbers 1 to 9. Blanks also part the thousands, so "1 000.01 1 000
    // 0.01" is three amounts.
    testsupport::expectLinesInOrder(
        testsupport::pdfText(pdf),
        {u"ПРОТОКОЛ відхилень"_qs,
         u"річного плану використання бюджетних коштів від показників помісячного плану використання"_qs,
         u"( загальний фонд )"_qs, u"(грн)"_qs, u"1 2 3 4 5 6 7 8 9"_qs,
         u"2281 350021 26 1 0610160 5000 1 000.01 1 000 0.01"_qs, u"2281 350021 26 1 3501020 2120 2 500 0 2 500"_qs,
         u"Всього: 3 500.01 1 000 2 500.01"_qs, u"Стор. 1"_qs});
}

} // namespace
