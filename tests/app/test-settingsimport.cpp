#include "app/settingsimport.h"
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
using namespace app;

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

// fpo.dbf in the program folder and Utrv.dbf in NDI, as the dictionaries have them.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        folders = {folder.path(), folder.file(QStringLiteral("NDI"))};
        makeTable(folder.file(QStringLiteral("fpo.dbf")),
                  {{"RM", 'C', 1, 0},
                   {"KVK", 'N', 3, 0},
                   {"KOBL", 'N', 2, 0},
                   {"KRAJ", 'N', 2, 0},
                   {"KSEL", 'N', 2, 0},
                   {"KPOL", 'N', 6, 0},
                   {"UTRV", 'N', 2, 0},
                   {"VTRV", 'N', 2, 0},
                   {"SRK", 'N', 1, 0},
                   {"KRK", 'N', 6, 0},
                   {"NPO", 'C', 38, 0},
                   {"KOKPO", 'C', 14, 0},
                   {"NPOP", 'C', 150, 0},
                   {"DOK", 'N', 8, 0},
                   {"KS", 'C', 4, 0},
                   {"IPS", 'N', 1, 0}},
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
        makeTable(folders.ndiDir + QStringLiteral("/Utrv.dbf"),
                  {{"UTRV", 'N', 2, 0},
                   {"VTRV", 'N', 2, 0},
                   {"MFO", 'N', 9, 0},
                   {"NLS", 'C', 14, 0},
                   {"NLSSF", 'C', 14, 0},
                   {"KOKPO", 'C', 10, 0},
                   {"NAMEK", 'C', 60, 0}},
                  {
                      {"7", "0", "820172", "", "", "37977726",
                       u8("Головне управління Тарвель у Тернопільській області")},
                      {"7", "3", "820172", "", "", "37977735", u8("Управління Тарвель у Києві")},
                      {"1", "0", "820172", "", "", "37567646", u8("Тарвель")},
                  },
                  dbf::kLanguageByte866);
    }

    TempFolder folder;
    ProgramFolders folders;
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
    const Case cases[] = {
        {"02125315", "3", "0703", "3", "Школа № 5", "37977735", "Управління Тарвель у Києві"}, // RM 2, VTRV 3
        {" 02125326 ", "2", "0700", "1", "Управління освіти", "37977726",
         "Головне управління Тарвель у Тернопільській області"}, // RM 2, VTRV 0
        {"00022473", "1", "0100", "1", "Міністерство", "37567646", "Тарвель"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<DictionaryImport> found = ImportFromDictionaries(u8(c.code), folders);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->cxRiv.toStdString(), c.cxRiv);
        EXPECT_EQ(found->cxObl.toStdString(), c.cxObl);
        EXPECT_EQ(found->cxSrk.toStdString(), c.cxSrk);
        EXPECT_EQ(found->NameR.toStdString(), c.nameR);
        EXPECT_TRUE(found->officeFound);
        EXPECT_EQ(found->EdrpouK.toStdString(), c.edrpouK);
        EXPECT_EQ(found->NameK.toStdString(), c.nameK);
    }
    EXPECT_EQ(ImportFromDictionaries(QStringLiteral("02125315"), folders)->NameRFull,
              u8("Загальноосвітня школа І-ІІІ ступенів № 5"));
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
    const Case cases[] = {
        {"empty code", "  ", [] {}, u8("Перед спробою імпорту заповніть, будь-ласка, поле Код за ЄДРПОУ"), false},
        {"unknown code", "02125300", [] {}, u8("На жаль в довіднику FPO.dbf відсутні дані за вказаним Кодом за ЄДРПОУ"),
         false},
        {"unknown office", "02125332", [] {},
         u8("В довіднику UTRV.dbf відсутні дані щодо знайденого в FPO.dbf органу Тарвель"), true},
        {"no utrv.dbf", "02125315", [this] { QFile::remove(folders.ndiDir + QStringLiteral("/Utrv.dbf")); },
         u8("Не знайдено файл ") + QDir::toNativeSeparators(folder.file(QStringLiteral("NDI/utrv.dbf"))), false},
        {"no fpo.dbf", "02125315", [this] { QFile::remove(folder.file(QStringLiteral("fpo.dbf"))); },
         u8("Не знайдено файл ") + QDir::toNativeSeparators(folder.file(QStringLiteral("fpo.dbf"))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        c.arrange();
        const std::optional<DictionaryImport> found = ImportFromDictionaries(u8(c.code), folders);
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), (QStringLiteral("message: ") + c.message).toStdString());
        EXPECT_EQ(found.has_value(), c.institutionFound);
        if (found) {
            EXPECT_EQ(found->cxRiv, QStringLiteral("3"));
            EXPECT_EQ(found->cxObl, QStringLiteral("0804"));
            EXPECT_EQ(found->cxSrk, QStringLiteral("9"));
            EXPECT_FALSE(found->officeFound);
            EXPECT_EQ(found->EdrpouK, QString());
        }
    }
}

TEST(OtherSettings, AnotherSettingsFileGivesTheLaterYearAndTheFixedBanks)
{
    qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    TempFolder folder;
    const QString ini = folder.file(QStringLiteral("VE2Vuv.ini"));
    struct Case {
        const char *onYear;
        const char *expected;
    };
    const Case cases[] = {{"2024", "2026"}, {"2027", "2027"}, {"рік", "2026"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onYear);
        writeFile(ini,
                  cp1251("[DBConnection]\r\nMFOA=300001\r\nNameCA=Банк\r\nBUDG=9900000000-0-1-Державний\r\nOnYear=")
                      + cp1251(c.onYear) + "\r\n");
        const Settings s = ReadOtherSettings(ini);
        EXPECT_EQ(s.OnYear.toStdString(), c.expected);
        EXPECT_EQ(s.MFOA, QStringLiteral("820172"));
        EXPECT_EQ(s.NameA, u8("Тарвель"));
        EXPECT_EQ(s.MFOCA, QStringLiteral("899998"));
        EXPECT_EQ(s.NameCA, u8("Тарвель"));
        EXPECT_EQ(s.BudgetKind, u8("ДБ"));
    }
    qz::resetClock();
}
