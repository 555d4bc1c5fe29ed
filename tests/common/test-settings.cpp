/*
 * Checks how settings are read from an INI file, given defaults and written back. The reading
 * tests write a cp1251 file into a temporary folder and compare the fields of the result. The
 * writing test compares the whole file byte by byte, then reads it again to show that the values
 * survive the trip. BUDG takes a path of its own: WriteSettings leaves it alone, WriteBudget
 * stores it, and deriveBudget splits it into BudgetKind and BudgetVidB.
 */
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/dbf/dbftable.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace common;

using dbf::DbfTable;
using testsupport::cp1251;
using testsupport::firstDifference;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::writeFile;

using testsupport::u8;

namespace {

// Today is 15 March 2026 in every test here.
class SettingsTest : public ::testing::Test {
protected:
    // The default of OnYear is the clock's year, so the tests that expect 2026 depend on this
    // date.
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
    // Undoes SetUp, so the fixed date does not reach tests outside this fixture.
    void TearDown() override { qz::resetClock(); }

    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
};

} // namespace

TEST_F(SettingsTest, MissingKeysGiveTheirDefaults)
{
    // NameR stands in two sections with different values, which shows that the one in DBConnection
    // counts. PKer is present without a value and must come back empty, not as its default.
    writeFile(ini, cp1251("[Placement]\r\nNameR=чуже\r\n[DBConnection]\r\nNameR=Школа\r\nPKer=\r\n"));
    const Settings s = ReadSettings(ini);
    struct Case {
        const char *key;
        QString actual;
        const char *expected;
    };
    const Case cases[] = {
        {"NameRFull", s.NameRFull, "<невизначено>"},
        {"NameR", s.NameR, "Школа"},
        {"EDRPOU", s.EDRPOU, "<невизначено>"},
        {"MFOCA", s.MFOCA, "<невизначено>"},
        {"NameCA", s.NameCA, "<невизначено>"},
        {"MFOA", s.MFOA, "<невизначено>"},
        {"NameA", s.NameA, "<невизначено>"},
        {"NameK", s.NameK, "<невизначено>"},
        {"EdrpouK", s.EdrpouK, "<невизначено>"},
        {"EdrpouCA", s.EdrpouCA, "<невизначено>"},
        {"BUDG", s.BUDG, "<невизначено>"},
        {"SumK", s.SumK, "грн."},
        {"Vrosp", s.Vrosp, "звед."},
        {"NReg", s.NReg, "<невизначено>"},
        {"Ker", s.Ker, "<невизначено>"},
        {"PKer", s.PKer, ""}, // present, though empty
        {"Buh", s.Buh, "<невизначено>"},
        {"Vik", s.Vik, "<невизначено>"},
        {"DVik", s.DVik, "<невизначено>"},
        {"PBuh", s.PBuh, "Головний бухгалтер"},
        {"cxRiv", s.cxRiv, "<невизначено>"},
        {"cxSrk", s.cxSrk, "<невизначено>"},
        {"cxObl", s.cxObl, "<невизначено>"},
        {"Keru", s.Keru, "<невизначено>"},
        {"PKeru", s.PKeru, "Керівник установи"},
        {"OnYear", s.OnYear, "2026"},
        {"BudgetKind", s.BudgetKind, "МБ"},
        {"BudgetVidB", s.BudgetVidB, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.actual.toStdString(), c.expected);
    }
    EXPECT_TRUE(s.DownloadUpdate);
    EXPECT_TRUE(s.SetupUpdate);

    // No file at all: the same defaults.
    const Settings none = ReadSettings(folder.file(QStringLiteral("Missing.ini")));
    // Here the key is missing, so its default appears, where the empty key above gave an empty
    // text.
    EXPECT_EQ(none.PKer, u8("Керівник"));
    EXPECT_EQ(none.NameR, u8("<невизначено>"));
}

TEST_F(SettingsTest, YearAndFlagsAsRead)
{
    struct Case {
        const char *lines;
        const char *onYear;
        bool download;
        bool setup;
    };
    // Of these flag values 0 alone turns a flag off; 2, a word and a missing key leave it on. A
    // year loses the blanks around it, so " 2031 " gives 2031, while 24, 20x4 and an empty value
    // fall back to the clock's year.
    const Case cases[] = {
        {"OnYear=2024\r\nDownloadUpdate=0\r\nSetupUpdate=1\r\n", "2024", false, true},
        {"OnYear= 2031 \r\nDownloadUpdate=2\r\nSetupUpdate=0\r\n", "2031", true, false},
        {"OnYear=24\r\nDownloadUpdate=так\r\n", "2026", true, true},
        {"OnYear=20x4\r\n", "2026", true, true},
        {"OnYear=\r\n", "2026", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        // Rewrites the whole file, so no key of the previous case is left to stand in for a
        // missing one.
        writeFile(ini, "[DBConnection]\r\n" + cp1251(c.lines));
        const Settings s = ReadSettings(ini);
        EXPECT_EQ(s.OnYear.toStdString(), c.onYear);
        EXPECT_EQ(s.DownloadUpdate, c.download);
        EXPECT_EQ(s.SetupUpdate, c.setup);
    }
}

TEST(Settings, BudgetKindAndVidFromBudg)
{
    struct Case {
        const char *budg;
        const char *kind;
        const char *vidB;
    };
    // The part before the first dash must match in full: 99000000001 has one digit more than
    // 9900000000 and gives the other kind. The third part is taken when a fourth follows it, so
    // 9900000000-0-1 with a name gives 1, but 9900000000-1-3 gives an empty text.
    const Case cases[] = {
        {"9900000000-0-1-Державний бюджет України", "ДБ", "1"},
        {"2510000000-12-2-Обласний бюджет Тернопільсько-Подільської області", "МБ", "2"},
        {"9900000000-1", "ДБ", ""},
        {"9900000000-1-3", "ДБ", ""},
        {"99000000001-0-1-Назва", "МБ", "1"},
        {"<невизначено>", "МБ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.budg);
        Settings s;
        s.BUDG = u8(c.budg);
        // Must follow the assignment, as the two derived fields are worked out from the BUDG held
        // at the time of the call.
        s.deriveBudget();
        EXPECT_EQ(s.BudgetKind.toStdString(), c.kind);
        EXPECT_EQ(s.BudgetVidB.toStdString(), c.vidB);
    }
}

TEST_F(SettingsTest, WriteSettingsWritesItsKeysInOrderAndKeepsTheRest)
{
    writeFile(ini,
              cp1251("; ручна примітка\r\n"
                     "[DBConnection]\r\n"
                     "BUDG=9900000000-0-1-Державний бюджет\r\n"
                     "NameR=Стара назва\r\n"
                     "\r\n"
                     "[TasksBefore]\r\n"
                     "PackingDBs=1\r\n"));
    // Reading first fills the fields the file lacks with defaults, which is why the expected text
    // below has lines for keys that are not set here.
    Settings s = ReadSettings(ini);
    // An INI value ends with its line, so the line break must be written as one blank.
    s.NameRFull = u8("Загальноосвітня школа\r\nІ-ІІІ ступенів");
    // A value that both begins and ends with the same quote gets one more pair, because reading
    // strips an enclosing pair. The name in Ker has quotes around its first word alone and is
    // written as it is.
    s.NameR = u8("\"Школа № 5\"");
    s.EDRPOU = QStringLiteral("1234567890");
    s.Ker = u8("'Ольга' КОВАЛЬ");
    s.Vik = u8("'Петро'");
    // Differs from the file on purpose: the old BUDG line must still be there after WriteSettings.
    s.BUDG = QStringLiteral("2510000000-12-2-Не пишеться тут");
    s.DownloadUpdate = false;
    s.SumK = u8("коп.");
    WriteSettings(ini, s);

    // NameR is changed where it stands, and the keys the section lacked follow its last line,
    // ahead of the blank line that parts it from the next section. The note at the top and the
    // TasksBefore section stay as they were.
    const QByteArray expected = cp1251("; ручна примітка\r\n"
                                       "[DBConnection]\r\n"
                                       "BUDG=9900000000-0-1-Державний бюджет\r\n"
                                       "NameR=\"\"Школа № 5\"\"\r\n"
                                       "NameRFull=Загальноосвітня школа І-ІІІ ступенів\r\n"
                                       "EDRPOU=1234567890\r\n"
                                       "MFOCA=<невизначено>\r\n"
                                       "NameCA=<невизначено>\r\n"
                                       "EdrpouCA=<невизначено>\r\n"
                                       "MFOA=<невизначено>\r\n"
                                       "NameA=<невизначено>\r\n"
                                       "EdrpouK=<невизначено>\r\n"
                                       "NameK=<невизначено>\r\n"
                                       "Ker='Ольга' КОВАЛЬ\r\n"
                                       "PKer=Керівник\r\n"
                                       "Buh=<невизначено>\r\n"
                                       "Vik=''Петро''\r\n"
                                       "PBuh=Головний бухгалтер\r\n"
                                       "cxSrk=<невизначено>\r\n"
                                       "cxRiv=<невизначено>\r\n"
                                       "cxObl=<невизначено>\r\n"
                                       "Keru=<невизначено>\r\n"
                                       "PKeru=Керівник установи\r\n"
                                       "DownloadUpdate=0\r\n"
                                       "SetupUpdate=1\r\n"
                                       "NReg=<невизначено>\r\n"
                                       "DVik=<невизначено>\r\n"
                                       "SumK=коп.\r\n"
                                       "Vrosp=звед.\r\n"
                                       "OnYear=2026\r\n"
                                       "\r\n"
                                       "[TasksBefore]\r\n"
                                       "PackingDBs=1\r\n");
    EXPECT_EQ(firstDifference(readFile(ini), expected), "");

    const Settings back = ReadSettings(ini);
    EXPECT_EQ(back.NameR, s.NameR);
    EXPECT_EQ(back.Vik, s.Vik);
    EXPECT_EQ(back.Ker, s.Ker);
    // The one field that does not come back as it was set, since its line break became a blank.
    EXPECT_EQ(back.NameRFull, u8("Загальноосвітня школа І-ІІІ ступенів"));
    EXPECT_EQ(back.BUDG, u8("9900000000-0-1-Державний бюджет"));

    WriteBudget(ini, s.BUDG);
    EXPECT_EQ(ReadSettings(ini).BUDG, s.BUDG);
    // Shows that the new BUDG is also split on reading: the third part of 2510000000-12-2 is 2.
    EXPECT_EQ(ReadSettings(ini).BudgetVidB, QStringLiteral("2"));
}

TEST_F(SettingsTest, FailedWriteThrowsAndChangesNothing)
{
    // A directory under the INI file's own name makes the write fail without relying on
    // permissions, which would not stop a privileged user.
    QDir(folder.path()).mkdir(QStringLiteral("VE2Vuv.ini"));
    Settings s = ReadSettings(folder.file(QStringLiteral("Missing.ini")));
    EXPECT_THROW(WriteSettings(ini, s), qz::Error);
    EXPECT_THROW(WriteBudget(ini, s.BUDG), qz::Error);
    EXPECT_TRUE(QDir(ini).isEmpty());
    // The directory itself is not listed as a file, so an empty list means that no temporary file
    // was left beside it. Hidden files are counted too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
