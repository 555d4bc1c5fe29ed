/*
 * Checks the printed protocols apart from the code that fills their work tables. Each test writes
 * records straight into ZZdbchTm, ZdbATmp or ZZrvsfTm, or leaves the table out, and then calls a
 * layout function or its Show counterpart. The layout functions return an optional document whose
 * texts are read by band and element; the Show functions leave their traces in the folder's
 * previews and in the recorded messages. The work table has to be in place before the call, since
 * it is the protocol's input.
 */
#include "checkfixture.h"

#include "estimates/checks/checkprotocols.h"

#include "common/tdm.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

namespace {

using Fields = std::map<QString, QString>;

// A line of the plan-check work table of the unit 350021 (office 26, 1),
// programme 3501010, KFK 10.
Fields planLine(const char *kekv, const char *sk, const char *estimate, const char *plan, const char *special = "0")
{
    // Estimate and plan are separate records that meet through their economic code, so a test
    // usually gives 0 for the side a line does not stand for. The general estimate goes to SUTVGR,
    // the special one to SUTVSGR and the plan to SUTVRR.
    return {{u"BUDGET"_qs, u"9900000000"_qs},
            {u"KVKR"_qs, u"750"_qs},
            {u"KPOL"_qs, u"350021"_qs},
            {u"UTRV"_qs, u"26"_qs},
            {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"10"_qs},
            {u"KEKVR"_qs, QLatin1String(kekv)},
            {u"SKR"_qs, QLatin1String(sk)},
            {u"SUTVGR"_qs, QLatin1String(estimate)},
            {u"SUTVSGR"_qs, QLatin1String(special)},
            {u"SUTVRR"_qs, QLatin1String(plan)}};
}

// A group equal to its plan prints no line but counts in the totals; sums of
// a group made of 0.1 and 0.2 equal a plan of 0.3; amounts and the programme
// column (its leading zeros kept) by the kind of budget.
TEST(PlanProtocol, LinesOnlyWhereTheEstimateDeviatesFromThePlan)
{
    // The same records serve both budgets. Code 2110 has 2000 against 1000 and deviates by 1000,
    // while 2120 and 5000 match their plans. The totals still take them in: 2000 + 1000 + 0.30
    // makes 3000.30 against 2000.30. The state budget prints whole units with spaces between
    // thousands, the local one prints two decimals.
    const struct {
        const char *kind;
        const char *programme;
        QStringList deviations;
        QStringList totals;
    } cases[] = {
        {"ДБ", "3501010", {u"1 000"_qs}, {u"3 000"_qs, u"2 000"_qs, u"1 000"_qs}},
        {"МБ", "000010", {u"1000.00"_qs}, {u"3000.30"_qs, u"2000.30"_qs, u"1000.00"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        CheckFolder folder;
        folder.setBudget(QString::fromUtf8(c.kind), QString::fromUtf8(c.kind));
        // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so an exact comparison of
        // the sums of code 5000 would print a second line. The two estimate records of that code
        // also show that records of one group are added up before they are compared.
        folder.addWorkTable(QStringLiteral("ZZdbchTm.Dbf"),
                            {planLine("2110", "10", "2000.00", "0"), planLine("2110", "11", "0", "1000.00"),
                             planLine("2120", "10", "1000.00", "0"), planLine("2120", "11", "0", "1000.00"),
                             planLine("5000", "10", "0.10", "0"), planLine("5000", "10", "0.20", "0"),
                             planLine("5000", "11", "0", "0.30")});

        const auto document = layOutKoshtZfCheckPr(folder.dm(), CheckFund::General);

        ASSERT_TRUE(document);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"kekv"_qs), QStringList{u"2110"_qs});
        // The state budget shows KPK as it is; the local one shows KFK 10 filled with zeros to six
        // digits, 000010. The column heading checked below has to change together with it.
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"programme"_qs), QStringList{QLatin1String(c.programme)});
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"deviation"_qs), c.deviations);
        EXPECT_EQ(linesOf(*document, u"title"_qs, u"caption5"_qs),
                  QStringList{QString::fromUtf8(c.kind) == u"ДБ" ? u"КПК"_qs : u"КФК"_qs});
        const QStringList totals = {textOf(*document, u"summary"_qs, u"sumestimate"_qs),
                                    textOf(*document, u"summary"_qs, u"sumplan"_qs),
                                    textOf(*document, u"summary"_qs, u"sumdeviation"_qs)};
        EXPECT_EQ(totals, c.totals);
    }
}

// The state budget's amounts keep every group of three digits apart however
// many there are: in the lines and in the totals.
TEST(PlanProtocol, AmountsOfAnyLengthSeparateEveryGroupOfThree)
{
    CheckFolder folder;
    // The folder starts as a state budget, hence no setBudget here. Code 2110 gives 2 521 200 003
    // 300 - 3 818 497 300 597 = -1 297 297 297 297, which also covers grouping behind a minus
    // sign. Code 2120 has no plan record, so its plan prints as 0 and its whole estimate is the
    // deviation; the 0.12 disappears in the printed amount.
    folder.addWorkTable(QStringLiteral("ZZdbchTm.Dbf"),
                        {planLine("2110", "10", "2521200003300.00", "0"),
                         planLine("2110", "11", "0", "3818497300597.00"),
                         planLine("2120", "10", "14632121711897.12", "0")});

    const auto document = layOutKoshtZfCheckPr(folder.dm(), CheckFund::General);

    ASSERT_TRUE(document);
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"estimate"_qs),
              (QStringList{u"2 521 200 003 300"_qs, u"14 632 121 711 897"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"plan"_qs), (QStringList{u"3 818 497 300 597"_qs, u"0"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"deviation"_qs),
              (QStringList{u"-1 297 297 297 297"_qs, u"14 632 121 711 897"_qs}));
    const QStringList totals = {textOf(*document, u"summary"_qs, u"sumestimate"_qs),
                                textOf(*document, u"summary"_qs, u"sumplan"_qs),
                                textOf(*document, u"summary"_qs, u"sumdeviation"_qs)};
    EXPECT_EQ(totals, (QStringList{u"17 153 321 715 197"_qs, u"3 818 497 300 597"_qs, u"13 334 824 414 600"_qs}));
}

// The row code of the record decides which plan the title names: 10 and 12 give assignments, 20
// and 23 the granting of credits, 21 and 24 their return. The fund passed in goes with the text in
// brackets and with the estimate sum that is printed.
TEST(PlanProtocol, TitleNamesThePlanOfTheFirstLineAndTheFund)
{
    const struct {
        const char *sk;
        CheckFund fund;
        const char *subject;
        const char *fundText;
    } cases[] = {
        {"10", CheckFund::General, "річного кошторису від помісячного плану асигнувань", "( загальний фонд )"},
        {"12", CheckFund::Special, "річного кошторису від помісячного плану асигнувань", "( спеціальний фонд )"},
        {"20", CheckFund::General, "річного кошторису від помісячного плану надання кредитів", "( загальний фонд )"},
        {"23", CheckFund::Special, "річного кошторису від помісячного плану надання кредитів", "( спеціальний фонд )"},
        {"21", CheckFund::General, "річного кошторису від помісячного плану повернення кредитів", "( загальний фонд )"},
        {"24", CheckFund::General, "річного кошторису від помісячного плану повернення кредитів", "( загальний фонд )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sk);
        CheckFolder folder;
        // The two funds get different sums, 5.00 and 7.00, so a protocol reading the other fund's
        // column would fail the last check of the loop.
        folder.addWorkTable(QStringLiteral("ZZdbchTm.Dbf"), {planLine("4111", c.sk, "5.00", "0", "7.00")});

        const auto document = layOutKoshtZfCheckPr(folder.dm(), c.fund);

        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_qs, u"subject"_qs), QString::fromUtf8(c.subject));
        EXPECT_EQ(textOf(*document, u"title"_qs, u"fund"_qs), QString::fromUtf8(c.fundText));
        // The fund's own estimate sum.
        EXPECT_EQ(textOf(*document, u"detail"_qs, u"estimate"_qs), c.fund == CheckFund::General ? u"5"_qs : u"7"_qs);
    }
}

// A record of KVK 750 with sums for income code 25010100 alone: S101R is the estimate's side and
// S101RR the schedule's. The sums of the other income codes stay empty, and the protocol has to
// print them as 0.
Fields specialFundLine(const char *kpk, const char *s101r, const char *s101rr)
{
    return {{u"KVK"_qs, u"750"_qs},
            {u"KPK"_qs, QLatin1String(kpk)},
            {u"S101R"_qs, QLatin1String(s101r)},
            {u"S101RR"_qs, QLatin1String(s101rr)}};
}

// Three lines a programme, printed whether they deviate or not, the code
// with its leading zero; the total deviation per income code.
TEST(SpecialFundProtocol, EveryProgrammePrintsItsThreeLines)
{
    CheckFolder folder;
    // Here the deviation is the schedule less the estimate, the reverse of the plan protocol: 1250
    // - 50 = 1200 for programme 3501020. Programme 751010 has 100 on both sides and still prints,
    // with deviation 0, so the total stays 0 + 1200. Its six digits come out as 0751010.
    folder.addWorkTable(QStringLiteral("ZZrvsfTm.Dbf"),
                        {specialFundLine("751010", "100.00", "0"), specialFundLine("751010", "0", "100.00"),
                         specialFundLine("3501020", "50.00", "0"), specialFundLine("3501020", "0", "1250.00")});

    const auto document = layOutRvSfCheckPr(folder.dm());

    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(*document, u"title"_qs, u"kvk"_qs), u"750"_qs);
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"kpk"_qs), (QStringList{u"0751010"_qs, u"3501020"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"line3"_qs), (QStringList{u"Відхилення"_qs, u"Відхилення"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"schedule25010100"_qs), (QStringList{u"100"_qs, u"1 250"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"estimate25010100"_qs), (QStringList{u"100"_qs, u"50"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"deviation25010100"_qs), (QStringList{u"0"_qs, u"1 200"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"deviation25020200"_qs), (QStringList{u"0"_qs, u"0"_qs}));
    EXPECT_EQ(textOf(*document, u"summary"_qs, u"sum25010100"_qs), u"1 200"_qs);
}

// A record of economic code 2210 in which the caller names just the sums that matter; the
// remaining sum fields are left empty by addWorkTable.
Fields scheduleLine(const char *kpk, const char *kfk, const char *sk, const std::map<QString, QString> &sums)
{
    Fields line = {{u"BUDGET"_qs, u"9900000000"_qs}, {u"KVKR"_qs, u"750"_qs},  {u"KPK"_qs, QLatin1String(kpk)},
                   {u"KFK"_qs, QLatin1String(kfk)},  {u"KEKV"_qs, u"2210"_qs}, {u"SK"_qs, QLatin1String(sk)}};
    // Inserting into a map keeps the entries already there, so sums can add fields but cannot
    // replace the codes set above.
    line.insert(sums.begin(), sums.end());
    return line;
}

// A line whose sums all cancel out is left out; one month is enough to print
// it. The title shows the budget and KVK of the table and the institution.
TEST(ScheduleProtocol, LinesWithAnyDifferencePrintUnderTheirBudgetAndKvk)
{
    CheckFolder folder;
    // The first two records share their codes and cancel out, 300 - 300 = 0, so they give no line.
    // The third differs in a single month, with its yearly sum empty, and must print. The fourth
    // has an empty KFK where the others have 0, and prints like them.
    folder.addWorkTable(QStringLiteral("ZdbATmp.Dbf"),
                        {scheduleLine("3501010", "0", "10", {{u"SUTVGR"_qs, u"300.00"_qs}}),
                         scheduleLine("3501010", "0", "10", {{u"SUTVGR"_qs, u"-300.00"_qs}}),
                         scheduleLine("3501010", "0", "11", {{u"SUTV7R"_qs, u"-25.00"_qs}}),
                         scheduleLine("3501020", "", "10", {{u"SUTVGR"_qs, u"-40.00"_qs}})});

    const auto document = layOutRvdbCheckPr(folder.dm());

    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(*document, u"title"_qs, u"budget"_qs), u"9900000000"_qs);
    EXPECT_EQ(textOf(*document, u"title"_qs, u"kvk"_qs), u"750"_qs);
    EXPECT_EQ(textOf(*document, u"title"_qs, u"nameR"_qs), folder.dm().settings.NameR);
    EXPECT_EQ(textOf(*document, u"title"_qs, u"note"_qs),
              u"( Сума відхилень (не введено \"-\", введено зайве \"+\") )"_qs);
    // Ordered by the row code.
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sk"_qs), (QStringList{u"10"_qs, u"11"_qs}));
    // Row code 10 belongs to programme 3501020 and 11 to 3501010, so sorting by programme first
    // would turn this list round.
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"programme"_qs), (QStringList{u"3501020"_qs, u"3501010"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvgr_"_qs), (QStringList{u"-40"_qs, u"0"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutv7r_"_qs), (QStringList{u"0"_qs, u"-25"_qs}));
}

TEST(CheckProtocols, EmptyWorkTableShowsNoInformation)
{
    CheckFolder folder;
    testsupport::RecordingMessages messages;
    // The tables exist but hold no records, which must be told apart from a missing table: the
    // outcome is a notice for each of the three calls and no preview.
    folder.addWorkTable(QStringLiteral("ZZdbchTm.Dbf"), {});
    folder.addWorkTable(QStringLiteral("ZdbATmp.Dbf"), {});
    folder.addWorkTable(QStringLiteral("ZZrvsfTm.Dbf"), {});

    ShowKoshtZfCheckPr(folder.dm(), CheckFund::General);
    ShowRvdbCheckPr(folder.dm());
    ShowRvSfCheckPr(folder.dm());

    EXPECT_TRUE(folder.previews.empty());
    EXPECT_EQ(messages.shown, QStringList(3, u"message: Інформація відсутня !"_qs));
}

// Without its work table a protocol shows the load failure, but the
// special-fund one leaves it to its check.
TEST(CheckProtocols, UnreadableWorkTableShowsTheLoadFailure)
{
    CheckFolder folder;
    testsupport::RecordingMessages messages;

    ShowKoshtZfCheckPr(folder.dm(), CheckFund::General);
    ShowRvdbCheckPr(folder.dm());
    // The constructor lays down the templates but not the work tables, so there is nothing to
    // open. The exception has to come out of this call without a message of its own, which is why
    // two messages are expected below and not three.
    EXPECT_ANY_THROW(ShowRvSfCheckPr(folder.dm()));

    EXPECT_TRUE(folder.previews.empty());
    EXPECT_EQ(messages.shown,
              QStringList(2, u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs));
}

// What a reader of the PDF sees is what the protocols print, in Cyrillic.
TEST(CheckProtocols, PdfReadsAsPrinted)
{
    CheckFolder folder;
    folder.addWorkTable(QStringLiteral("ZZdbchTm.Dbf"), {planLine("2110", "10", "2000.00", "0")});
    folder.addWorkTable(QStringLiteral("ZZrvsfTm.Dbf"), {specialFundLine("3501010", "100.00", "0")});
    folder.addWorkTable(QStringLiteral("ZdbATmp.Dbf"),
                        {scheduleLine("3501010", "0", "10", {{u"SUTVGR"_qs, u"3.00"_qs}})});
    // The three documents are laid out while this array is built, so the work tables must be
    // written above it.
    const std::pair<const char *, std::optional<report::LaidOutDocument>> documents[] = {
        {"plan", layOutKoshtZfCheckPr(folder.dm(), CheckFund::General)},
        {"special", layOutRvSfCheckPr(folder.dm())},
        {"schedule", layOutRvdbCheckPr(folder.dm())},
    };
    for (const auto &[name, document] : documents) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(document);
        // The document's name becomes the file name, such as plan.pdf, which keeps the three files
        // apart. An empty list means that no word was read differently from what was laid out.
        EXPECT_EQ(testsupport::wordsReadOtherwise(*document, folder.file(QLatin1String(name) + u".pdf"_qs)),
                  QStringList());
    }
}

} // namespace
