#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using qz::IniFile;
using testsupport::cp1251;
using testsupport::firstDifference;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

} // namespace

TEST(IniFile, ReadsCp1251ValuesTrimmedAndUnquotedWithoutRegardToCase)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("VE2Vuv.ini")),
              cp1251("[Placement]\r\n"
                     "NameR=чужий розділ\r\n"
                     "; NameR=коментар\r\n"
                     "[DBConnection]\r\n"
                     "NameR = \"Школа № 5\" \r\n"
                     "Ker='Олена ЛІСОВА'\r\n"
                     "PKer=\"Керівник'\r\n"
                     "Vik=\"\"\"Гімназія\"\"\"\n" // LF alone ends a line too
                     "Buh=\"\r\n"
                     "NReg=\r\n"
                     "nreg=друге значення\r\n"
                     "[Other]\r\n"
                     "Ker=інший"));
    const IniFile ini(folder.file(QStringLiteral("ve2vuv.INI")));
    struct Case {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"DBConnection", "NameR", "Школа № 5"},      // blanks, then one pair of quotes off
        {"dbconnection", "NAMER", "Школа № 5"},      // names without regard to case
        {"DBConnection", "Ker", "Олена ЛІСОВА"},     // single quotes
        {"DBConnection", "PKer", "\"Керівник'"},     // quotes that do not match stay
        {"DBConnection", "Vik", "\"\"Гімназія\"\""}, // only one pair comes off
        {"DBConnection", "Buh", "\""},               // a lone quote is no pair
        {"DBConnection", "NReg", ""},                // present and empty; the first key wins
        {"Placement", "NameR", "чужий розділ"},
        {"Other", "Ker", "інший"},             // last line without a line end
        {"DBConnection", "Keru", "<default>"}, // missing key
        {"Missing", "NameR", "<default>"},     // missing section
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected));
    }
}

TEST(IniFile, BooleansAreNumbers)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("a.ini")),
              "[S]\r\nOne=1\r\nZero=0\r\nTwo=2\r\nMinus=-1\r\nWord=true\r\nEmpty=\r\n");
    const IniFile ini(folder.file(QStringLiteral("a.ini")));
    struct Case {
        const char *key;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"One", false, true},   {"Zero", true, false}, {"Two", false, true},  {"Minus", false, true},
        {"Word", false, false}, {"Word", true, true},  {"Empty", true, true}, {"Missing", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.defaultValue ? " default true" : " default false"));
        EXPECT_EQ(ini.boolValue(u"S", QString::fromLatin1(c.key), c.defaultValue), c.expected);
    }
}

TEST(IniFile, SaveRewritesChangedKeysInPlaceAndKeepsEveryOtherLine)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("VE2Vuv.ini"));
    writeFile(path,
              cp1251("; налаштування\r\n"
                     "[DBConnection]\r\n"
                     "NameR = Стара назва\r\n"
                     "EDRPOU = 02125314\r\n"
                     "  Kept=  як було  \r\n"
                     "\r\n"
                     "[FormPlacement]\n"
                     "Left=10\n"
                     "[TasksBefore]\r\n"
                     "PackingDBs=0"));
    IniFile ini(path);
    ini.setValue(u"dbconnection", u"namer", QStringLiteral("Нова назва"));
    ini.setValue(u"DBConnection", u"EDRPOU", QStringLiteral("02125314")); // same value: the line is not touched
    ini.setBool(u"DBConnection", u"DownloadUpdate", false);
    ini.setValue(u"TasksBefore", u"PackingUserDictionaries", QStringLiteral("1"));
    ini.setValue(u"Новий", u"Ключ", QStringLiteral("значення"));
    ini.save();

    const QByteArray expected = cp1251("; налаштування\r\n"
                                       "[DBConnection]\r\n"
                                       "NameR=Нова назва\r\n"
                                       "EDRPOU = 02125314\r\n"
                                       "  Kept=  як було  \r\n"
                                       "DownloadUpdate=0\r\n"
                                       "\r\n"
                                       "[FormPlacement]\n"
                                       "Left=10\n"
                                       "[TasksBefore]\r\n"
                                       "PackingDBs=0\r\n"
                                       "PackingUserDictionaries=1\r\n"
                                       "[Новий]\r\n"
                                       "Ключ=значення\r\n");
    const QByteArray actual = readFile(path);
    EXPECT_EQ(firstDifference(actual, expected), "");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VE2Vuv.ini")});
}

TEST(IniFile, WrittenValuesReadBackUnchanged)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.ini"));
    struct Case {
        const char *text;
        const char *written; // the line in the file
        const char *readBack;
    };
    const Case cases[] = {
        {"\"Школа № 5\"", "K=\"\"Школа № 5\"\"", "\"Школа № 5\""},
        {"'Ліцей'", "K=''Ліцей''", "'Ліцей'"},
        {"\"Ліцей'", "K=\"Ліцей'", "\"Ліцей'"},
        {"Повна назва\r\nустанови\nміста", "K=Повна назва установи міста", "Повна назва установи міста"},
        {"  з пробілами  ", "K=з пробілами", "з пробілами"},
        {"", "K=", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QFile::remove(path);
        IniFile ini(path);
        ini.setValue(u"S", u"K", QString::fromUtf8(c.text));
        ini.save();
        EXPECT_EQ(readFile(path), "[S]\r\n" + cp1251(c.written) + "\r\n");
        EXPECT_EQ(IniFile(path).value(u"S", u"K"), QString::fromUtf8(c.readBack));
    }
}

TEST(IniFile, SaveReusesTheExistingSpellingOfTheFileName)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("ve2vuv.INI")), "[S]\r\nK=1\r\n");
    IniFile ini(folder.file(QStringLiteral("VE2Vuv.ini")));
    ini.setValue(u"S", u"K", QStringLiteral("2"));
    ini.save();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ve2vuv.INI")});
    EXPECT_EQ(readFile(folder.file(QStringLiteral("ve2vuv.INI"))), "[S]\r\nK=2\r\n");
}

TEST(IniFile, FailedWriteThrowsNamingTheFileAndChangesNothing)
{
    TempFolder folder;
    const QString original = folder.file(QStringLiteral("VE2Vuv.ini"));
    writeFile(original, "[S]\r\nK=1\r\n");
    QDir(folder.path()).mkdir(QStringLiteral("Folder.ini"));
    struct Case {
        const char *name;
        QString target;
    };
    const Case cases[] = {
        {"a folder", folder.file(QStringLiteral("Folder.ini"))},
        {"a missing folder", folder.file(QStringLiteral("Missing/VE2Vuv.ini"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini(original);
        ini.setValue(u"S", u"K", QStringLiteral("2"));
        try {
            ini.saveAs(c.target);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(c.target))) << e.message().toStdString();
        }
        EXPECT_EQ(ini.path(), original);
    }
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Folder.ini"))).isDir());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Folder.ini"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Missing"))));
    EXPECT_EQ(readFile(original), "[S]\r\nK=1\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VE2Vuv.ini")});

    // Reading a folder is refused too, naming it.
    EXPECT_THROW(IniFile(folder.file(QStringLiteral("Folder.ini"))), qz::Error);
}
