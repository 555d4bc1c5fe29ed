#include "estimate_change_editors/registerprints/individualregister.h"
#include "estimate_change_editors/registerprints/registerprintfolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "support/laidouttexts.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using certificatetests::detailLines;
using estimate_change_editors::layOutR_ikoshtZmPr;
using registerprinttests::RegisterPrintFolder;
using registerprinttests::registerRow;
using testsupport::textOf;
using testsupport::u8;

const QStringList kCells = {u"dCode"_s, u"dEconomic"_s, u"dGeneral"_s, u"dSpecial"_s, u"dTotal"_s};

// Rules drawn on the first page right of `x` mm from its left edge.
int rulesRightOf(const report::LaidOutDocument &document, double x)
{
    int count = 0;
    for (const report::Rule &rule : document.pages.front().rules)
        count += rule.line.x1() >= x ? 1 : 0;
    return count;
}

class IndividualRegister : public testing::Test {
protected:
    void SetUp() override
    {
        folder.addRegister({
            registerRow(u"3501010"_s, u"2210"_s, {{"SUTVGR", "1234.56"}, {"SUTVSGR", "-0.4"}}),
            registerRow(u"3501010"_s, u"2240"_s, {{"SUTVGR", "500"}, {"SUTVSGR", "-500"}}),
            registerRow(u"3501010"_s, u"0"_s, {{"SUTVSGR", "100.2"}}),
        });
    }

    RegisterPrintFolder folder;
    testsupport::RecordingGauge gauge;
};

// Zero cells are empty, an equal and opposite change gives no sum, and an
// economic code 0 prints nothing; every amount is rounded to the hryvnia.
TEST_F(IndividualRegister, ZerosAreEmpty)
{
    const auto document = layOutR_ikoshtZmPr(folder.dm(), gauge);
    ASSERT_TRUE(document);
    EXPECT_EQ(detailLines(*document, kCells),
              (QStringList{u"3501010 |  |  | 100 | 100"_s, u"3501010 | 2210 | 1 235 |  | 1 234"_s,
                           u"3501010 | 2240 | 500 | -500 | "_s}));
}

// The programme cell by the budget kind, then by the classifier.
TEST_F(IndividualRegister, ProgrammeCellOfTheBudget)
{
    struct Case {
        const char *kind;
        const char *classifier;
        const char *kpk;
        const char *kfk;
        const char *expected;
    } cases[] = {
        {"ДБ", "ТКВМБ", "3501010", "150", "3501010"}, {"МБ", "ТКВМБ", "200160", "150", "000150"},
        {"МБ", "ПКВМБ", "200160", "150", "0160"},     {"МБ", "ПКВМБ", "1210160", "0", "1210160"},
        {"МБ", "ДБ", "200160", "0", "0160"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.classifier + " " + c.kpk);
        RegisterPrintFolder fresh;
        fresh.dm().settings.BudgetKind = u8(c.kind);
        fresh.dm().settings.BudgetVidB = u8(c.classifier);
        registerprinttests::Fields row = registerRow(QLatin1String(c.kpk), u"2210"_s, {{"SUTVGR", "1"}});
        row[u"KFKR"_s] = QLatin1String(c.kfk);
        fresh.addRegister({row});
        const auto document = layOutR_ikoshtZmPr(fresh.dm(), gauge);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"detail"_s, u"dCode"_s).toStdString(), c.expected);
    }
}

// The title: the register and the certificate of the row's date, the
// working year though the clock is a year on; the unit of its own office;
// the office code with the district but at the regional level.
TEST_F(IndividualRegister, TitleLines)
{
    qz::setClockForTesting(QDateTime(QDate(2027, 1, 15), QTime(9, 0)));
    struct Case {
        const char *level;
        const char *officeCode;
    } cases[] = {{"1", "26"}, {"2", "26 01"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        folder.dm().settings.cxRiv = QLatin1String(c.level);
        const auto document = layOutR_ikoshtZmPr(folder.dm(), gauge);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"register"_s), u8("РЕЄСТР ЗМІН № 3 від 05 березня 2025 р."));
        EXPECT_EQ(textOf(*document, u"title"_s, u"year"_s), u8("кошторису на 2026 рік"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"certificate"_s), u8("довідка № 12 від 05 березня 2025 р."));
        EXPECT_EQ(textOf(*document, u"title"_s, u"unitCode"_s), u"350021"_s);
        EXPECT_EQ(textOf(*document, u"title"_s, u"unitName"_s), u8("Луцька школа"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"officeName"_s), u8("Перше відділення"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"officeCode"_s).toStdString(), c.officeCode);
    }
    qz::resetClock();
}

// A state budget names no kind and no budget and draws no rule under them;
// a local one names both and the department from its list, never by the
// budget's own name, by NameR when the list is empty.
TEST_F(IndividualRegister, ApprovalAndDepartmentOfTheBudget)
{
    const auto state = layOutR_ikoshtZmPr(folder.dm(), gauge);
    ASSERT_TRUE(state);
    EXPECT_EQ(textOf(*state, u"title"_s, u"budgetKind"_s), QString());
    EXPECT_EQ(textOf(*state, u"title"_s, u"budgetCaption"_s), QString());
    EXPECT_EQ(textOf(*state, u"title"_s, u"departmentCode"_s), u"350"_s);
    EXPECT_EQ(textOf(*state, u"title"_s, u"departmentName"_s), u8("Міністерство освіти"));

    common::Tdm &dm = folder.dm();
    dm.settings.BudgetKind = u8("МБ");
    dm.settings.BudgetVidB = u8("ТКВМБ");
    dm.dxMemR_ZPBudg.replaceContent({{"Name", data::MemFieldKind::Text}, {"NaVk", data::MemFieldKind::Text}},
                                    {{u8(" Обласний бюджет "), u8("Власна назва")}});
    dm.dxMemR_ZPBudg.first();
    dm.qrSelKVK_MB.close();
    const auto local = layOutR_ikoshtZmPr(dm, gauge);
    ASSERT_TRUE(local);
    EXPECT_EQ(textOf(*local, u"title"_s, u"budgetKind"_s), u8("місцевий"));
    EXPECT_EQ(textOf(*local, u"title"_s, u"budget"_s), u8("Обласний бюджет"));
    EXPECT_EQ(textOf(*local, u"title"_s, u"budgetCaption"_s), u8("(назва бюджету)"));
    EXPECT_EQ(textOf(*local, u"title"_s, u"departmentCode"_s), u"350"_s);
    EXPECT_EQ(textOf(*local, u"title"_s, u"departmentName"_s), u8("Управління"));
    EXPECT_EQ(rulesRightOf(*local, 125) - rulesRightOf(*state, 125), 2);
}

// The show procedure adds its line and hides the progress window before
// the preview; a missing network gives the failure; the office
// dictionary's copy is gone each time.
TEST_F(IndividualRegister, ShowPreviewsOrSays)
{
    const QString offices = folder.file(u"Utrv.Dbf"_s);
    estimate_change_editors::ShowR_ikoshtZmPr(folder.dm(), gauge);
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування звіту про зміни показників звед. кошторисів ..."),
                           u"HideGauge"_s}));
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(offices));

    ASSERT_TRUE(QFile::remove(folder.file(u"fpo.dbf"_s)));
    estimate_change_editors::ShowR_ikoshtZmPr(folder.dm(), gauge);
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_EQ(folder.messages.shown,
              QStringList{u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")});
    EXPECT_FALSE(QFileInfo::exists(offices));
}

TEST(IndividualRegisterOfNoRows, SaysSo)
{
    RegisterPrintFolder empty;
    empty.addRegister({});
    testsupport::RecordingGauge gauge;
    estimate_change_editors::ShowR_ikoshtZmPr(empty.dm(), gauge);
    EXPECT_TRUE(empty.previews.empty());
    EXPECT_EQ(empty.messages.shown, QStringList{u8("message: Інформація відсутня !")});
}

// A program folder's own office dictionary is put back as it was, after
// the print read NDI's names.
TEST_F(IndividualRegister, OwnOfficeDictionaryStaysAsItWas)
{
    const QByteArray own = QByteArrayLiteral("the folder's own dictionary");
    QFile file(folder.file(u"Utrv.Dbf"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(own);
    file.close();
    estimate_change_editors::ShowR_ikoshtZmPr(folder.dm(), gauge);
    ASSERT_EQ(folder.previews.size(), 1u);
    EXPECT_EQ(textOf(folder.previews.front(), u"title"_s, u"officeName"_s), u8("Перше відділення"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), own);
}

} // namespace
