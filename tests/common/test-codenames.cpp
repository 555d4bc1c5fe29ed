/*
 * Checks which name is chosen for a budget code and for the main spending unit of a printed
 * certificate, using a data module filled with a few known rows. The fixture writes and opens one
 * DBF table and fills the in-memory ones by hand. A test then sets settings.BudgetVidB, in some
 * cases the unit's own name as well, and compares the returned text. Names go in with the letters
 * of stored data and are mostly expected back with Ukrainian ones. Blanks at the ends of several
 * sample names show whether a rule trims.
 */
#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/letterforms.h"
#include "common/tdm.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

using namespace common;

using data::MemFieldKind;
using testsupport::u8;

namespace {

// Gives a name as the tables hold it, with a Latin i for і. "Освіта" and its stored form look
// alike on screen but compare as different texts, so the expected values also check the conversion
// back.
QVariant stored(const char *name)
{
    return ToOemLetters(u8(name));
}

// A data module over an NDI folder with the local departmental codes, its
// caches filled by hand: state programmes 3500000 and 3501010, local
// programme 611010, functional code 910, departmental codes 6 and 10.
class DataModuleNames : public ::testing::Test {
protected:
    // The DBF file has to exist before the connection and qrSelKVK_MB are opened. The in-memory
    // tables depend on no file and are filled afterwards.
    void SetUp() override
    {
        fixtures::FolderBuilder builder(temp.path());
        builder.addTable(QStringLiteral("NDI/Kvk_mb.dbf"), fixtures::KvkMbFieldList(),
                         {{QStringLiteral("6"), stored("Освіта").toString(), stored(" Управління освіти").toString()},
                          {QStringLiteral("10"), stored("Фінанси").toString(), QString()}},
                         dbf::kLanguageByte866);
        dm = std::make_unique<Tdm>(ProgramFolders{temp.path(), temp.file(QStringLiteral("NDI"))});
        dm->ADOConnection1.open();
        dm->qrSelKVK_MB.open();
        // With blanks at both ends, a rule that trims NameR gives another text than one that
        // returns it as set.
        dm->settings.NameR = u8(" ДУ \"Центр\" ");

        const std::vector<data::MemField> programmes{{"Kpk", MemFieldKind::Integer},
                                                     {"Namek", MemFieldKind::Text},
                                                     {"Namep", MemFieldKind::Text}};
        // The three programme tables share no code, so the name that comes back tells which of
        // them was searched. Namek and Namep differ as well, which shows the field a rule reads.
        dm->dxMemR_ZPP.replaceContent(programmes, {{3500000, stored("Мінфін"), stored(" Міністерство фінансів ")}});
        dm->tbKpkAll.replaceContent(programmes, {{3501010, stored("Кер."), stored(" Керівництво ")}});
        dm->tbKpkMb.replaceContent(programmes, {{611010, stored("Дошк."), stored(" Дошкільна освіта ")}});
        dm->dxMemR_ZPF.replaceContent({{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                      {{910, stored(" Освіта ")}});
        setOwnName(QVariant());
    }

    // Replaces the whole content with one budget row, so the name from an earlier case cannot
    // remain. A null naVk stands for a unit without an own name.
    void setOwnName(const QVariant &naVk)
    {
        dm->dxMemR_ZPBudg.replaceContent({{"Code", MemFieldKind::Text}, {"NaVk", MemFieldKind::Text}},
                                         {{QStringLiteral("2610000000"), naVk}});
    }

    // Members are destroyed in reverse order, so the data module goes before the folder from which
    // its table was opened.
    testsupport::TempFolder temp;
    std::unique_ptr<Tdm> dm;
};

} // namespace

// The classifier decides both the table and the code used: "ДБ" and "ПКВМБ" look up kpkr, each
// among its own programmes, while "ТКВМБ" and an unknown classifier look up kfkr. A code that is
// not found gives an empty text and is not tried under another classifier: 3501010 exists, yet has
// no name under "ПКВМБ".
TEST_F(DataModuleNames, GetKKKNameLooksUpTheCodeOfTheClassifier)
{
    struct Case {
        const char *name;
        const char *classifier;
        qint64 kpkr;
        qint64 kfkr;
        const char *expected;
    } cases[] = {
        {"state programme", "ДБ", 3501010, 910, "Керівництво"},
        {"state programme missing", "ДБ", 611010, 910, ""},
        {"local programme", "ПКВМБ", 611010, 910, "Дошкільна освіта"},
        {"state code under the local classifier", "ПКВМБ", 3501010, 910, ""},
        {"functional code", "ТКВМБ", 3501010, 910, "Освіта"},
        {"functional code missing", "ТКВМБ", 611010, 0, ""},
        {"unknown classifier by function", "", 611010, 910, "Освіта"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->settings.BudgetVidB = u8(c.classifier);
        EXPECT_EQ(getKKKName(*dm, c.kpkr, c.kfkr).toStdString(), c.expected);
    }
}

// Among the current budget's codes a programme found only among all the
// codes of its kind has no name; the functional codes are the same.
TEST_F(DataModuleNames, GetKKKNameAmongTheCurrentBudgetsCodes)
{
    // Code 611020 is put only here and 611010 only in tbKpkMb, so each is named by one dictionary
    // and empty in the other. For "ДБ" the same split is between 3500000 in dxMemR_ZPP and 3501010
    // in tbKpkAll.
    dm->dxMemR_ZppMb.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                    {{611020, stored(" Шкільна освіта ")}});
    struct Case {
        const char *classifier;
        qint64 kpkr;
        const char *all;
        const char *current;
    } cases[] = {
        {"ДБ", 3500000, "", "Міністерство фінансів"}, {"ДБ", 3501010, "Керівництво", ""},
        {"ПКВМБ", 611010, "Дошкільна освіта", ""},    {"ПКВМБ", 611020, "", "Шкільна освіта"},
        {"ТКВМБ", 611010, "Освіта", "Освіта"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.classifier << ' ' << c.kpkr);
        dm->settings.BudgetVidB = u8(c.classifier);
        EXPECT_EQ(getKKKName(*dm, c.kpkr, 910, ProgrammeDictionary::AllCodes).toStdString(), c.all);
        EXPECT_EQ(getKKKName(*dm, c.kpkr, 910, ProgrammeDictionary::CurrentBudget).toStdString(), c.current);
    }
}

// A state unit is named by its department's programme: 350 matches the row 3500000, while 351 has
// none and falls back to NameR. A local unit tries its own name, then the departmental code, then
// NameR.
TEST_F(DataModuleNames, MainSpendingUnitNameFollowsTheRuleOfTheForm)
{
    using Field = MainUnitNameRule::Field;
    const MainUnitNameRule trimmedFixed{.programmeField = Field::Namep, .trimmed = true, .ownNameAsStored = false};
    const MainUnitNameRule refined{.programmeField = Field::Namek, .trimmed = false, .ownNameAsStored = true};
    // Asks for trimming and for the stored form together. The stored form wins for the own name,
    // which keeps its blanks and its Latin i.
    const MainUnitNameRule ownStored{.programmeField = Field::Namep, .trimmed = true, .ownNameAsStored = true};
    const MainUnitNameRule listOnly{.programmeField = Field::Namep, .trimmed = true, .ownNameFirst = false};
    const QVariant noName;
    // Blanks alone count as no own name, even under a rule that does not trim.
    const QVariant blank = QStringLiteral("   ");
    const QVariant own = stored(" Департамент освіти ");
    // Expected where the rule keeps the own name as stored: the outer blanks and the Latin i both
    // remain.
    const std::string ownAsStored = stored(" Департамент освіти ").toString().toStdString();
    struct Case {
        const char *name;
        const char *classifier;
        qint64 kvk;
        MainUnitNameRule rule;
        QVariant naVk;
        std::string expected;
    } cases[] = {
        {"state programme of the department", "ДБ", 350, trimmedFixed, own, "Міністерство фінансів"},
        {"state, short name untrimmed", "ДБ", 350, refined, own, "Мінфін"},
        {"state, no programme: NameR trimmed", "ДБ", 351, trimmedFixed, own, "ДУ \"Центр\""},
        {"state, no programme: NameR as set", "ДБ", 351, refined, own, " ДУ \"Центр\" "},
        {"local, own name fixed and trimmed", "ПКВМБ", 6, trimmedFixed, own, "Департамент освіти"},
        {"local, own name as stored", "ТКВМБ", 6, refined, own, ownAsStored},
        {"local, own name as stored though trimming", "ПКВМБ", 6, ownStored, own, ownAsStored},
        {"local, no own name: departmental code", "ПКВМБ", 6, trimmedFixed, noName, "Управління освіти"},
        {"local, own name passed over: departmental code", "ПКВМБ", 6, listOnly, own, "Управління освіти"},
        {"local, blank own name: departmental code", "ПКВМБ", 6, refined, blank, " Управління освіти"},
        {"local, departmental code without a name", "ПКВМБ", 10, trimmedFixed, noName, ""},
        {"local, departmental code missing: NameR", "ТКВМБ", 7, trimmedFixed, noName, "ДУ \"Центр\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->settings.BudgetVidB = u8(c.classifier);
        setOwnName(c.naVk);
        EXPECT_EQ(mainSpendingUnitName(*dm, c.kvk, c.rule).toStdString(), c.expected);
    }
}

// NameR is still set by the fixture, so the empty results show that a default rule does not fall
// back on it when the list is closed.
TEST_F(DataModuleNames, MainSpendingUnitNameIsEmptyWhenNothingNamesIt)
{
    dm->settings.BudgetVidB = QStringLiteral("ПКВМБ");
    const MainUnitNameRule rule;
    dm->qrSelKVK_MB.close();
    EXPECT_EQ(mainSpendingUnitName(*dm, 6, rule).toStdString(), "");
    // Now the table with the own name is closed too, and the lookup must still give an empty text.
    dm->dxMemR_ZPBudg.close();
    EXPECT_EQ(mainSpendingUnitName(*dm, 6, rule).toStdString(), "");
}

// The estimate rule trims what it finds and NameR; the plan rule returns both with their blanks.
// Under either, a local own name comes back as stored.
TEST_F(DataModuleNames, CertificatesNameTheMainUnitByTheirOwnRules)
{
    const std::string ownAsStored = stored(" Департамент освіти ").toString().toStdString();
    struct Case {
        const char *name;
        MainUnitNameRule rule;
        const char *classifier;
        qint64 kvk;
        QVariant naVk;
        bool listOpen;
        std::string expected;
    } cases[] = {
        {"estimate, state department trimmed",
         kEstimateCertificateUnitRule,
         "ДБ",
         350,
         {},
         true,
         "Міністерство фінансів"},
        {"estimate, state without programme: NameR", kEstimateCertificateUnitRule, "ДБ", 351, {}, true, "ДУ \"Центр\""},
        {"estimate, local own name as stored", kEstimateCertificateUnitRule, "ПКВМБ", 6, stored(" Департамент освіти "),
         true, ownAsStored},
        {"estimate, local departmental code", kEstimateCertificateUnitRule, "ТКВМБ", 6, {}, true, "Управління освіти"},
        {"estimate, local code missing: NameR", kEstimateCertificateUnitRule, "ТКВМБ", 7, {}, true, "ДУ \"Центр\""},
        {"estimate, local without a list: NameR", kEstimateCertificateUnitRule, "ПКВМБ", 6, {}, false, "ДУ \"Центр\""},
        {"plan, state department as found", kSpecialFundPlanUnitRule, "ДБ", 350, {}, true, " Міністерство фінансів "},
        {"plan, local own name as stored", kSpecialFundPlanUnitRule, "ПКВМБ", 6, stored(" Департамент освіти "), true,
         ownAsStored},
        {"plan, local code missing: NameR as set", kSpecialFundPlanUnitRule, "ПКВМБ", 7, {}, true, " ДУ \"Центр\" "},
        {"summary, local without a list: NameR as set",
         kSpecialFundSummaryUnitRule,
         "ТКВМБ",
         6,
         {},
         false,
         " ДУ \"Центр\" "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->settings.BudgetVidB = u8(c.classifier);
        setOwnName(c.naVk);
        // Cases share one data module, so the list is set to the wanted state each time. Code 6 is
        // in the list, but with the list closed the name must come from NameR.
        if (c.listOpen)
            dm->qrSelKVK_MB.open();
        else
            dm->qrSelKVK_MB.close();
        EXPECT_EQ(mainSpendingUnitName(*dm, c.kvk, c.rule).toStdString(), c.expected);
    }
}
