#include "common/certificateprint.h"

#include "common/settings.h"
#include "platform/data/money.h"
#include "platform/report/report.h"

#include "support/texts.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace common;

using testsupport::u8;

TEST(CertificatePrint, ProgrammeCodesFollowTheClassifierAndTheFormsZeroRule)
{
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
