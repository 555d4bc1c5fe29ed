/*
 * Checks reading and writing of the program's settings file and the import of an institution's
 * details from dictionary tables. ReadSettings fills a Settings from one section of the ini file,
 * with defaults for keys that are absent, and the tests write such files in code page 1251.
 * WriteSettings and WriteBudget are compared with the exact bytes and then read back. The import
 * tests build two small tables, look up institutions by code with ImportFromDictionaries, and
 * compare both the result and the recorded messages.
 */
#include "app/programfolders.h"
#include "app/settings.h"
#include "app/settingsimport.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/dbf/dbftable.h"
#include "support/recordingmessages.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using testsupport::cp1251;
using testsupport::makeTable;
using dbf::DbfTable;
using testsupport::firstDifference;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

QString u8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Today is 15 March 2026 in every test here.
class SettingsTest : public ::testing::Test {
protected:
    // The year 2026 expected as the default of OnYear throughout this suite comes from this date.
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
    void TearDown() override { qz::resetClock(); }

    TempFolder folder;
    // Just a path: each test makes the file itself, or puts something else in its place. The
    // folder must stay declared before it, as the path is built from it.
    QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
};

} // namespace

TEST_F(SettingsTest, MissingKeysGiveTheirDefaults)
{
    // NameR also stands in another section with a different value, which must not be taken. PKer
    // is present with nothing after the sign, which is different from being absent.
    writeFile(ini, cp1251("[Placement]\r\nNameR=чуже\r\n[DBConnection]\r\nNameR=Школа\r\nPKer=\r\n"));
    const Settings s = ReadSettings(ini);
    struct Case {
        const char *key;
        QString actual;
        const char *expected;
    };
    // Most absent keys give the same marker, but some have a default of their own, and OnYear
    // takes the current year. The last two fields are derived from BUDG, here from its default.
    // PKer stays empty because its key is in the file.
    const Case cases[] = {
        {"NameRFull", s.NameRFull, "<невизначено>"}, {"NameR", s.NameR, "Школа"},
        {"EDRPOU", s.EDRPOU, "<невизначено>"},       {"MFOCA", s.MFOCA, "<невизначено>"},
        {"NameCA", s.NameCA, "<невизначено>"},       {"MFOA", s.MFOA, "<невизначено>"},
        {"NameA", s.NameA, "<невизначено>"},         {"NameK", s.NameK, "<невизначено>"},
        {"EdrpouK", s.EdrpouK, "<невизначено>"},     {"EdrpouCA", s.EdrpouCA, "<невизначено>"},
        {"BUDG", s.BUDG, "<невизначено>"},           {"SumK", s.SumK, "грн."},
        {"Vrosp", s.Vrosp, "звед."},                 {"NReg", s.NReg, "<невизначено>"},
        {"Ker", s.Ker, "<невизначено>"},             {"PKer", s.PKer, ""}, // present, though empty
        {"Buh", s.Buh, "<невизначено>"},             {"Vik", s.Vik, "<невизначено>"},
        {"DVik", s.DVik, "<невизначено>"},           {"PBuh", s.PBuh, "Головний бухгалтер"},
        {"cxRiv", s.cxRiv, "<невизначено>"},         {"cxSrk", s.cxSrk, "<невизначено>"},
        {"cxObl", s.cxObl, "<невизначено>"},         {"Keru", s.Keru, "<невизначено>"},
        {"PKeru", s.PKeru, "Керівник установи"},     {"OnYear", s.OnYear, "2026"},
        {"BudgetKind", s.BudgetKind, "МБ"},          {"BudgetVidB", s.BudgetVidB, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.actual.toStdString(), c.expected);
    }
    EXPECT_TRUE(s.DownloadUpdate);
    EXPECT_TRUE(s.SetupUpdate);

    // No file at all: the same defaults.
    const Settings none = ReadSettings(folder.file(QStringLiteral("Missing.ini")));
    // Here PKer is absent and gets its default, unlike the empty value kept above.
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
    // A year counts when it is four digits after trimming, so " 2031 " is taken, while 24, 20x4
    // and an empty value fall back to 2026. A flag is off for 0 and on for 1, for 2, for a word
    // and when its key is absent.
    const Case cases[] = {
        {"OnYear=2024\r\nDownloadUpdate=0\r\nSetupUpdate=1\r\n", "2024", false, true},
        {"OnYear= 2031 \r\nDownloadUpdate=2\r\nSetupUpdate=0\r\n", "2031", true, false},
        {"OnYear=24\r\nDownloadUpdate=так\r\n", "2026", true, true},
        {"OnYear=20x4\r\n", "2026", true, true},
        {"OnYear=\r\n", "2026", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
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
    // The whole first part decides the kind, so a code with one digit more than 9900000000 gives
    // МБ. The third part is used when a name follows it: "9900000000-0-1-..." gives 1, while
    // "9900000000-1-3" gives nothing. A dash inside the name, as in the second case, does no harm.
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
        // BUDG was assigned directly, so the two fields that depend on it have to be computed by
        // this call.
        s.deriveBudget();
        EXPECT_EQ(s.BudgetKind.toStdString(), c.kind);
        EXPECT_EQ(s.BudgetVidB.toStdString(), c.vidB);
    }
}

TEST_F(SettingsTest, WriteSettingsWritesItsKeysInOrderAndKeepsTheRest)
{
    // The comment line, the other section and the keys already present are there to see that
    // writing leaves them in their places.
    writeFile(ini, cp1251("; ручна примітка\r\n"
                          "[DBConnection]\r\n"
                          "BUDG=9900000000-0-1-Державний бюджет\r\n"
                          "NameR=Стара назва\r\n"
                          "\r\n"
                          "[TasksBefore]\r\n"
                          "PackingDBs=1\r\n"));
    // Starts from what the file gives, so the fields not changed below hold defaults, and these
    // are written out as well.
    Settings s = ReadSettings(ini);
    // An ini value has to fit on one line, so the line break is expected to become a single space,
    // both in the file and when read back.
    s.NameRFull = u8("Загальноосвітня школа\r\nІ-ІІІ ступенів");
    // A value that begins and ends with the same quote is written inside one more pair, because
    // reading takes one pair off. Ker begins with a quote but ends with a letter, so it needs no
    // second pair.
    s.NameR = u8("\"Школа № 5\"");
    s.EDRPOU = QStringLiteral("1234567890");
    s.Ker = u8("'Ольга' КОВАЛЬ");
    s.Vik = u8("'Петро'");
    // WriteSettings does not write this key: the file must keep its old BUDG until WriteBudget is
    // called below.
    s.BUDG = QStringLiteral("2510000000-12-2-Не пишеться тут");
    s.DownloadUpdate = false;
    s.SumK = u8("коп.");
    WriteSettings(ini, s);

    // NameR stays on its old line with a new value. The missing keys follow in a fixed order at
    // the end of the section, before the blank line that separates it from the next one.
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
    // NameR and Vik must come back without the additional quotes, and Ker exactly as it was given.
    EXPECT_EQ(back.NameR, s.NameR);
    EXPECT_EQ(back.Vik, s.Vik);
    EXPECT_EQ(back.Ker, s.Ker);
    EXPECT_EQ(back.NameRFull, u8("Загальноосвітня школа І-ІІІ ступенів"));
    EXPECT_EQ(back.BUDG, u8("9900000000-0-1-Державний бюджет"));

    // Writes the one key left out above. Reading again derives BudgetVidB from it: the third part
    // of 2510000000-12-2 is 2.
    WriteBudget(ini, s.BUDG);
    EXPECT_EQ(ReadSettings(ini).BUDG, s.BUDG);
    EXPECT_EQ(ReadSettings(ini).BudgetVidB, QStringLiteral("2"));
}

TEST_F(SettingsTest, FailedWriteThrowsAndChangesNothing)
{
    // A folder with the name of the ini file makes every write to that path fail.
    QDir(folder.path()).mkdir(QStringLiteral("VE2Vuv.ini"));
    // Read from a path with no file, which gives a complete set of defaults to try to write.
    Settings s = ReadSettings(folder.file(QStringLiteral("Missing.ini")));
    EXPECT_THROW(WriteSettings(ini, s), qz::Error);
    EXPECT_THROW(WriteBudget(ini, s.BUDG), qz::Error);
    // Neither the folder standing at the path nor the one around it may have gained a file. Hidden
    // files are listed too, so a temporary file left behind would be noticed.
    EXPECT_TRUE(QDir(ini).isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(SettingsTest, AnotherSettingsFileGivesTheLaterYearAndTheFixedBanks)
{
    struct Case {
        const char *onYear;
        const char *expected;
    };
    // The later of the file's year and the current one wins: 2024 becomes 2026 and 2027 stays. A
    // word in place of the year counts as the current year.
    const Case cases[] = {{"2024", "2026"}, {"2027", "2027"}, {"рік", "2026"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onYear);
        writeFile(ini, cp1251("[DBConnection]\r\nMFOA=300001\r\nNameCA=Банк\r\nBUDG=9900000000-0-1-Державний\r\nOnYear=")
                           + cp1251(c.onYear) + "\r\n");
        const Settings s = ReadOtherSettings(ini);
        EXPECT_EQ(s.OnYear.toStdString(), c.expected);
        // The banks do not come from the file: it says 300001, and the result must still be
        // 820172. BUDG, on the other hand, is taken from it, as the budget kind below shows.
        EXPECT_EQ(s.MFOA, QStringLiteral("820172"));
        EXPECT_EQ(s.NameA, u8("Тарвель"));
        EXPECT_EQ(s.MFOCA, QStringLiteral("899998"));
        EXPECT_EQ(s.NameCA, u8("Тарвель"));
        EXPECT_EQ(s.BudgetKind, u8("ДБ"));
    }
}

namespace {

// fpo.dbf in the program folder and Utrv.dbf in NDI, as the dictionaries have them.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NDI has to exist before Utrv.dbf is written into it.
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        folders = {folder.path(), folder.file(QStringLiteral("NDI"))};
        // Four institutions: two share UTRV 7 with different VTRV, one has RM 1, and the last has
        // a UTRV and VTRV pair that the second table lacks. The language byte marks this table as
        // code page 1251 and the next one as 866, so reading has to follow each file's own mark.
        makeTable(folder.file(QStringLiteral("fpo.dbf")),
                  {{"RM", 'C', 1, 0},    {"KVK", 'N', 3, 0},   {"KOBL", 'N', 2, 0},  {"KRAJ", 'N', 2, 0},
                   {"KSEL", 'N', 2, 0},  {"KPOL", 'N', 6, 0},  {"UTRV", 'N', 2, 0},  {"VTRV", 'N', 2, 0},
                   {"SRK", 'N', 1, 0},   {"KRK", 'N', 6, 0},   {"NPO", 'C', 38, 0},  {"KOKPO", 'C', 14, 0},
                   {"NPOP", 'C', 150, 0}, {"DOK", 'N', 8, 0},  {"KS", 'C', 4, 0},    {"IPS", 'N', 1, 0}},
                  {
                      {"2", "75", "19", "5", "0", "0", "7", "3", "3", "0", u8("Школа № 5"), "02125315",
                       u8("Загальноосвітня школа І-ІІІ ступенів № 5"), "0", "", "0"},
                      {"2", "75", "19", "0", "0", "0", "7", "0", "1", "0", u8("Управління освіти"), "02125326",
                       u8("Управління освіти обласної державної адміністрації"), "0", "", "0"},
                      {"1", "75", "0", "0", "0", "0", "1", "0", "1", "0", u8("Міністерство"), "00022473",
                       u8("Міністерство освіти"), "0", "", "0"},
                      {"3", "75", "19", "5", "0", "0", "8", "4", "9", "0", u8("Бібліотека"), "02125332",
                       u8("Бібліотека села"), "0", "", "0"},
                  },
                  dbf::kLanguageByte1251);
        // An office is found by UTRV and VTRV together. The first two rows differ in VTRV alone,
        // so a search by UTRV would confuse them.
        makeTable(folders.ndiDir + QStringLiteral("/Utrv.dbf"),
                  {{"UTRV", 'N', 2, 0},
                   {"VTRV", 'N', 2, 0},
                   {"MFO", 'N', 9, 0},
                   {"NLS", 'C', 14, 0},
                   {"NLSSF", 'C', 14, 0},
                   {"KOKPO", 'C', 10, 0},
                   {"NAMEK", 'C', 60, 0}},
                  {
                      {"7", "0", "820172", "", "", "37977726", u8("Головне управління Тарвель у Тернопільській області")},
                      {"7", "3", "820172", "", "", "37977735", u8("Управління Тарвель у Києві")},
                      {"1", "0", "820172", "", "", "37567646", u8("Тарвель")},
                  },
                  dbf::kLanguageByte866);
    }

    TempFolder folder;
    ProgramFolders folders;
    // Records what the import reports, so the tests can compare it and no dialog opens.
    RecordingMessages messages;
};

} // namespace

TEST_F(ImportTest, TakesTheInstitutionFromFpoAndItsOfficeFromUtrv)
{
    struct Case {
        const char *code;
        const char *cxRiv;
        const char *cxObl;
        const char *cxSrk;
        const char *nameR;
        const char *edrpouK;
        const char *nameK; // read back from code page 866 with Latin i, fixed by FixUkrLetters
    };
    // cxObl joins UTRV and VTRV with two digits each: 7 and 3 give 0703. cxRiv is 1 for RM 1,
    // while RM 2 gives 2 with a VTRV of 0 and 3 with a VTRV of 3. cxSrk is the SRK field. The
    // second code has spaces around it, which must not hinder the search.
    const Case cases[] = {
        {"02125315", "3", "0703", "3", "Школа № 5", "37977735", "Управління Тарвель у Києві"}, // RM 2, VTRV 3
        {" 02125326 ", "2", "0700", "1", "Управління освіти", "37977726",
         "Головне управління Тарвель у Тернопільській області"},                                 // RM 2, VTRV 0
        {"00022473", "1", "0100", "1", "Міністерство", "37567646", "Тарвель"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<DictionaryImport> found = ImportFromDictionaries(u8(c.code), folders);
        // Stops the test when nothing is found, since the lines below read the result.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->cxRiv.toStdString(), c.cxRiv);
        EXPECT_EQ(found->cxObl.toStdString(), c.cxObl);
        EXPECT_EQ(found->cxSrk.toStdString(), c.cxSrk);
        EXPECT_EQ(found->NameR.toStdString(), c.nameR);
        EXPECT_TRUE(found->officeFound);
        EXPECT_EQ(found->EdrpouK.toStdString(), c.edrpouK);
        EXPECT_EQ(found->NameK.toStdString(), c.nameK);
    }
    // The full name comes from NPOP, while NameR above comes from the shorter NPO.
    EXPECT_EQ(ImportFromDictionaries(QStringLiteral("02125315"), folders)->NameRFull,
              u8("Загальноосвітня школа І-ІІІ ступенів № 5"));
    // A successful import must not say anything.
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(ImportTest, RefusalsSayWhy)
{
    struct Case {
        const char *name;
        const char *code;
        std::function<void()> arrange;
        QString message;
        bool institutionFound;
    };
    // The order matters, because a removed table stays removed. In the last case both tables are
    // missing and the message names fpo.dbf, so that one is looked for first. Without utrv.dbf
    // nothing is returned even for a known code, whereas a missing office row still returns the
    // institution.
    const Case cases[] = {
        {"empty code", "  ", [] {},
         u8("Перед спробою імпорту заповніть, будь-ласка, поле Код за ЄДРПОУ"), false},
        {"unknown code", "02125300", [] {},
         u8("На жаль в довіднику FPO.dbf відсутні дані за вказаним Кодом за ЄДРПОУ"), false},
        {"unknown office", "02125332", [] {},
         u8("В довіднику UTRV.dbf відсутні дані щодо знайденого в FPO.dbf органу Тарвель"), true},
        {"no utrv.dbf", "02125315",
         [this] { QFile::remove(folders.ndiDir + QStringLiteral("/Utrv.dbf")); },
         u8("Не знайдено файл ") + QDir::toNativeSeparators(folder.file(QStringLiteral("NDI/utrv.dbf"))), false},
        {"no fpo.dbf", "02125315",
         [this] { QFile::remove(folder.file(QStringLiteral("fpo.dbf"))); },
         u8("Не знайдено файл ") + QDir::toNativeSeparators(folder.file(QStringLiteral("fpo.dbf"))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so the message of the previous one is dropped
        // first.
        messages.shown.clear();
        c.arrange();
        const std::optional<DictionaryImport> found = ImportFromDictionaries(u8(c.code), folders);
        // The joined text must equal a single message, so a second one would fail the comparison.
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), (QStringLiteral("message: ") + c.message).toStdString());
        EXPECT_EQ(found.has_value(), c.institutionFound);
        // Reached for the unknown office, whose institution has RM 3, UTRV 8, VTRV 4 and SRK 9.
        // These still give the three codes, but no row of Utrv.dbf has the pair 8 and 4, so the
        // office's code stays empty.
        if (found) {
            EXPECT_EQ(found->cxRiv, QStringLiteral("3"));
            EXPECT_EQ(found->cxObl, QStringLiteral("0804"));
            EXPECT_EQ(found->cxSrk, QStringLiteral("9"));
            EXPECT_FALSE(found->officeFound);
            EXPECT_EQ(found->EdrpouK, QString());
        }
    }
}
