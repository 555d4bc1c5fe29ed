/*
 * Checks the texts and column sizes of printed certificates: programme codes, basis and title
 * lines, amounts and the fit of the amount columns. The tests pass cases to plain functions and
 * compare the result exactly, with blanks included, because the printed line depends on them.
 * Where settings are needed, a test fills in just the member it is about. Only the column fit
 * reads a table, through a row source, and there the order of the rows matters.
 */
#include "common/certificateprint.h"

#include "common/settings.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/sql/rowsource.h"

#include "support/texts.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace common;

using testsupport::u8;

TEST(CertificatePrint, ProgrammeCodesFollowTheClassifierAndTheFormsZeroRule)
{
    // The classifier picks the code and its place: ДБ prints kpk as the state code, ПКВМБ prints
    // kpk as the local one, ТКВМБ prints kfk as the local one in six digits. With ПКВМБ the third
    // of seven digits decides: 200160 is 0200160, third digit 0, so the last four, 0160, are
    // printed; 1011160 has a 1 there and stays whole. In the blank ПКВМБ case kfk is 150, which
    // must not step in for the missing kpk.
    struct Case {
        const char *name;
        const char *classifier;
        qint64 kpk;
        qint64 kfk;
        bool zeroBlank;
        const char *state;
        const char *local;
    } cases[] = {
        {"state programme", "ДБ", 3501010, 0, false, "3501010", ""},
        {"state code 0 printed", "ДБ", 0, 0, false, "0000000", ""},
        {"state code 0 blank", "ДБ", 0, 0, true, "", ""},
        {"local programme, third digit 0", "ПКВМБ", 200160, 0, false, "", "0160"},
        {"local programme, third digit not 0", "ПКВМБ", 1011160, 0, false, "", "1011160"},
        {"local programme 0 printed", "ПКВМБ", 0, 0, false, "", "0000"},
        {"local programme 0 blank", "ПКВМБ", 0, 150, true, "", ""},
        {"functional code", "ТКВМБ", 0, 150, false, "", "000150"},
        {"functional code 0 printed", "ТКВМБ", 1011160, 0, false, "", "000000"},
        {"functional code 0 blank", "ТКВМБ", 1011160, 0, true, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgrammeCodes codes = programmeCodes(u8(c.classifier), c.kpk, c.kfk, c.zeroBlank);
        EXPECT_EQ(codes.state.toStdString(), c.state);
        EXPECT_EQ(codes.local.toStdString(), c.local);
    }
}

TEST(CertificatePrint, BasisLineNamesTheCertificateByTheFormsRule)
{
    const QDate fifthOfMarch(2025, 3, 5);
    // Modes 1 and 11 each have a default text. DefaultOnly adds number and date just to the
    // default of its own mode, compared without outer blanks, and prints other text as typed;
    // Always adds them to typed text too. In modes 0 and 2 the line to be filled in by hand comes
    // out whatever the text is. The blanks of the basis are kept, hence two before "№", while
    // those of the number " 12 " are cut.
    struct Case {
        const char *name;
        BasisNaming naming;
        int mode;
        const char *basis;
        const char *expected;
    } cases[] = {
        {"estimate, ministry default", BasisNaming::DefaultOnly, 1, "Згідно довідки Мінфіну",
         "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"estimate, main unit default with blanks", BasisNaming::DefaultOnly, 11,
         " Згідно довідки головного розпорядника ",
         " Згідно довідки головного розпорядника  № 12 від 05 березня 2025р."},
        {"estimate, typed text as typed", BasisNaming::DefaultOnly, 1, "Лист № 7 ", "Лист № 7 "},
        {"estimate, other mode's default as typed", BasisNaming::DefaultOnly, 11, "Згідно довідки Мінфіну",
         "Згідно довідки Мінфіну"},
        {"estimate, no default in the mode", BasisNaming::DefaultOnly, 0, "Згідно довідки Мінфіну",
         "довідка № _____ від ________________"},
        {"plan, typed text named", BasisNaming::Always, 11, "Лист", "Лист № 12 від 05 березня 2025р."},
        {"plan, no default in the mode", BasisNaming::Always, 2, "Лист", "довідка № _____ від ________________"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(basisLine(c.naming, c.mode, u8(c.basis), QStringLiteral(" 12 "), fifthOfMarch).toStdString(),
                  c.expected);
    }
}

TEST(CertificatePrint, AmountIsRoundedToTheCellThenWrittenBySumMask)
{
    // There are two steps: the cell's mask decides the rounding, then SumK decides the decimals
    // written. So 1234.56 in kopecks through a whole cell is first 1235 and then "1 235.00".
    // Halves go away from zero: -1234.5 gives -1235.
    struct Case {
        const char *name;
        const char *sumK;
        const char *cellMask;
        const char *amount;
        const char *expected;
    } cases[] = {
        {"hryvnias round up", "грн.", "### ### ### ### ##0", "1234.56", "1 235"},
        {"hryvnias, half away from zero", "грн.", "### ### ### ### ##0", "-1234.5", "-1 235"},
        {"hryvnias, whole cell mask", "грн.", "### ### ### ##0", "999999.5", "1 000 000"},
        {"kopecks kept", "коп.", "### ### ### ### ##0.00", "1234.56", "1 234.56"},
        {"kopecks round up", "коп.", "### ### ### ### ##0.00", "1234.5651", "1 234.57"},
        {"kopecks through a whole cell", "коп.", "### ### ### ##0", "1234.56", "1 235.00"},
        {"zero shown", "грн.", "### ### ### ### ##0", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.SumK = u8(c.sumK);
        EXPECT_EQ(certificateAmount(settings, u8(c.cellMask), data::Money::parse(u8(c.amount))).toStdString(),
                  c.expected);
    }
}

// Two rows of a plan certificate, every amount -1.5 but those a case names
// by row and month (0 the year). A text of 14 characters shrinks its column,
// as long as the rows that shrink the months have not been read.
TEST(CertificatePrint, FitRuleShrinksTheColumnsAsTheRowsAreRead)
{
    // The month is also the index into the row's values: the year's column comes first and months
    // 1 to 12 follow it.
    struct Long {
        int row;
        int month; // 0: the year
        const char *amount;
    };
    // The expected sizes are the months' and then the year's, 7 as a rule and 6 when shrunk.
    // Lengths are of the amount without trailing zeros: 123456789012.00 counts 12 characters and
    // -1234567890.12 counts 14. Once a row has shrunk the months, later rows are not looked at, so
    // a long year counts in that row or before it but not after it.
    struct Case {
        const char *name;
        std::vector<Long> amounts;
        AmountColumnSizes expected;
    } cases[] = {
        {"nothing long", {}, {7, 7}},
        {"a month of 13 characters", {{0, 5, "1234567890.12"}}, {7, 7}},
        {"a month of 14 characters", {{1, 12, "12345678901.12"}}, {6, 7}},
        {"the minus counts", {{0, 1, "-1234567890.12"}}, {6, 7}},
        {"only significant decimals count", {{0, 1, "123456789012.00"}, {0, 0, "1234567890.10"}}, {7, 7}},
        {"a year of 14 characters", {{1, 0, "-12345678901.5"}}, {7, 6}},
        {"a year in the row that shrank the months", {{1, 2, "12345678901.12"}, {1, 0, "12345678901.12"}}, {6, 6}},
        {"a year after the row that shrank the months", {{0, 2, "12345678901.12"}, {1, 0, "12345678901.12"}}, {6, 7}},
        {"a year before the row that shrank the months", {{0, 0, "12345678901.12"}, {1, 7, "12345678901.12"}}, {6, 6}},
    };
    // The year's field must stay first and the months in order, to agree with the indexes that the
    // cases use.
    std::vector<data::MemField> fields{{"SUTVFR", data::MemFieldKind::Money}};
    for (int month = 1; month <= 12; ++month)
        fields.push_back({QStringLiteral("SUTVF%1R").arg(month), data::MemFieldKind::Money});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "-1.5" is far too short to shrink a column, so only the amounts a case names can change
        // the sizes.
        std::vector<std::vector<QVariant>> rows(2, std::vector<QVariant>(13, QStringLiteral("-1.5")));
        for (const Long &amount : c.amounts)
            rows[amount.row][amount.month] = QString::fromLatin1(amount.amount);
        data::MemTable table(QStringLiteral("qrZmmsiTmp"));
        table.replaceContent(fields, rows);
        // The month pattern is passed with its %1 still open, since the function has to find all
        // twelve columns from it.
        const AmountColumnSizes sizes =
            fitAmountColumns(*sql::rowSourceOf(table), QStringLiteral("SUTVF%1R"), QStringLiteral("SUTVFR"));
        EXPECT_EQ(sizes.months, c.expected.months);
        EXPECT_EQ(sizes.year, c.expected.year);
    }
}

TEST(CertificatePrint, ChangeRegisterTitleLinesFollowEachFormsWording)
{
    const QDate fifthOfMarch(2025, 3, 5);
    // The ending is joined to the year without a blank, and an empty one leaves the line ending in
    // the bare year.
    EXPECT_EQ(changeRegisterLine(u8("7"), fifthOfMarch, u8("р.")).toStdString(),
              "РЕЄСТР ЗМІН № 7 від 05 березня 2025р.");
    EXPECT_EQ(changeRegisterLine(u8("7"), fifthOfMarch, {}).toStdString(), "РЕЄСТР ЗМІН № 7 від 05 березня 2025");
    Settings settings;
    settings.OnYear = u8("2024");
    EXPECT_EQ(estimateYearLine(u8("ЗВЕДЕННЯ"), settings).toStdString(), "ЗВЕДЕННЯ на 2024 рік");
    EXPECT_EQ(workingYearLine(settings).toStdString(), "на 2024 рік");
    // In mode 2 the ministry's text follows "довідкою" directly, so its own leading blanks are the
    // gap: one blank prints one, two print two. Mode 1 leaves the ministry out even though a text
    // is given. The number " 12/3 " loses its blanks in both.
    struct Case {
        const char *name;
        int mode;
        const char *ministry;
        const char *expected;
    } cases[] = {
        {"ministry, one blank", 2, " МФУ", "( згідно з довідкою МФУ № 12/3 від 05 березня 2025р.)"},
        {"ministry, two blanks", 2, "  МФУ", "( згідно з довідкою  МФУ № 12/3 від 05 березня 2025р.)"},
        {"main unit", 1, " МФУ", "( згідно з довідкою № 12/3 від 05 березня 2025р.)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(certificateLine(c.mode, u8(c.ministry), u8(" 12/3 "), fifthOfMarch).toStdString(), c.expected);
    }
}
