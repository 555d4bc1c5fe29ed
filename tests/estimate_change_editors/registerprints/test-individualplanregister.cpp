#include "estimate_change_editors/registerprints/individualplanregister.h"
#include "estimate_change_editors/registerprints/registerprintfolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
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
using estimate_change_editors::layOutR_iPlanZmPr;
using registerprinttests::Fields;
using registerprinttests::RegisterPrintFolder;
using registerprinttests::registerRow;
using testsupport::textOf;
using testsupport::u8;

const QStringList kPlanRegisterCells = {u"dCode"_s,   u"dEconomic"_s, u"dSUTVRR"_s,
                                        u"dSUTV1R"_s, u"dSUTV2R"_s,   u"dSUTV12R"_s};

// A row of the plan register of row code `skr` with the amounts named.
Fields planRegisterRow(const QString &kpk, const QString &kekv, const QString &skr, const Fields &amounts = {})
{
    Fields row = registerRow(kpk, kekv, amounts);
    row[u"SKR"_s] = skr;
    return row;
}

// The title by the row code and the budget kind, printed in a January
// after the working year: the second and the year lines of the working
// year; the register of the clock's day; the certificate's number as
// the table gives it: its leading blanks kept (the tables give a text
// field without its trailing blanks).
TEST(IndividualPlanRegister, TitleOfTheRowCodeAndTheBudget)
{
    qz::setClockForTesting(QDateTime(QDate(2027, 1, 15), QTime(9, 0)));
    const char *const exclusion = "(за винятком власних надходжень бюджетних установ та відповідних видатків)";
    struct Case {
        const char *skr;
        const char *kind;
        const char *plan;
        const char *second;
        const char *year;
    } cases[] = {
        {"11", "ДБ", "плану асигнувань загального фонду державного бюджету", "на 2026 рік", ""},
        {"11", "МБ", "плану асигнувань загального фонду місцевих бюджетів", "на 2026 рік", ""},
        {"22", "ДБ", "плану надання кредитів із загального фонду державного бюджету", "на 2026 рік", ""},
        {"22", "МБ", "плану надання кредитів із загального фонду місцевих бюджетів", "на 2026 рік", ""},
        {"24", "ДБ", "плану повернення кредитів із загального фонду державного бюджету", "на 2026 рік", ""},
        {"24", "МБ", "плану повернення кредитів із загального фонду місцевих бюджетів", "на 2026 рік", ""},
        {"12", "ДБ", "плану спеціального фонду державного бюджету", exclusion, "на 2026 рік"},
        {"12", "МБ", "плану спеціального фонду місцевих бюджетів", exclusion, "на 2026 рік"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.skr) + " " + c.kind);
        RegisterPrintFolder folder;
        folder.dm().settings.BudgetKind = u8(c.kind);
        Fields row = planRegisterRow(u"3501010"_s, u"2210"_s, QLatin1String(c.skr));
        row[u"NOM"_s] = u"  12  "_s;
        folder.addPlanRegister({row});
        testsupport::RecordingGauge gauge;
        const auto document = layOutR_iPlanZmPr(folder.dm(), gauge);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"register"_s), u8("РЕЄСТР ЗМІН № 3 від 15 січня 2027р."));
        EXPECT_EQ(textOf(*document, u"title"_s, u"plan"_s).toStdString(), c.plan);
        EXPECT_EQ(textOf(*document, u"title"_s, u"second"_s).toStdString(), c.second);
        EXPECT_EQ(textOf(*document, u"title"_s, u"year"_s).toStdString(), c.year);
        EXPECT_EQ(textOf(*document, u"title"_s, u"certificate"_s), u8("довідка №   12 від 05 березня 2025р."));
    }
    qz::resetClock();
}

// Every row prints in the order of its codes, a total before the change
// rows of its programme; zeros shown; amounts by the cell's mask, so that
// kopecks round to the hryvnia unless kept.
TEST(IndividualPlanRegister, EveryRowWithItsZeros)
{
    struct Case {
        const char *sumK;
        QStringList expected;
    } cases[] = {
        {"грн.",
         {u"3501010 |  | 1 501 | 1 501 | 0 | 0"_s, u"3501010 | 2210 | 1 501 | 1 501 | 0 | 0"_s,
          u"3501010 | 2240 | 0 | 0 | 0 | 0"_s}},
        {"коп.",
         {u"3501010 |  | 1 500.50 | 1 500.50 | 0.00 | 0.00"_s, u"3501010 | 2210 | 1 500.50 | 1 500.50 | 0.00 | 0.00"_s,
          u"3501010 | 2240 | 0.00 | 0.00 | 0.00 | 0.00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        RegisterPrintFolder folder;
        folder.dm().settings.SumK = u8(c.sumK);
        const Fields amounts = {{"SUTVRR", "1500.5"}, {"SUTV1R", "1500.5"}};
        folder.addPlanRegister({planRegisterRow(u"3501010"_s, u"2240"_s, u"11"_s),
                                planRegisterRow(u"3501010"_s, u"2210"_s, u"11"_s, amounts),
                                planRegisterRow(u"3501010"_s, u"0"_s, u"11"_s, amounts)});
        testsupport::RecordingGauge gauge;
        const auto document = layOutR_iPlanZmPr(folder.dm(), gauge);
        ASSERT_TRUE(document);
        EXPECT_EQ(detailLines(*document, kPlanRegisterCells), c.expected);
    }
}

// The department by the budget kind, never by the budget's own name (NameR
// without the departmental list); the unit bold italic; the office code by
// the network's level; the signers on the page of the last line.
TEST(IndividualPlanRegister, DepartmentUnitAndOffice)
{
    struct Case {
        const char *kind;
        const char *level;
        const char *department;
        const char *officeCode;
    } cases[] = {{"ДБ", "1", "Міністерство освіти", "26"}, {"МБ", "2", "Управління", "26 01"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        RegisterPrintFolder folder;
        common::Tdm &dm = folder.dm();
        dm.settings.BudgetKind = u8(c.kind);
        dm.settings.cxRiv = QLatin1String(c.level);
        dm.dxMemR_ZPBudg.replaceContent({{"Name", data::MemFieldKind::Text}, {"NaVk", data::MemFieldKind::Text}},
                                        {{u8(" Обласний бюджет "), u8("Власна назва")}});
        dm.dxMemR_ZPBudg.first();
        dm.qrSelKVK_MB.close();
        folder.addPlanRegister({planRegisterRow(u"3501010"_s, u"2210"_s, u"11"_s)});
        testsupport::RecordingGauge gauge;
        const auto document = layOutR_iPlanZmPr(dm, gauge);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"departmentName"_s).toStdString(), c.department);
        EXPECT_EQ(textOf(*document, u"title"_s, u"officeCode"_s).toStdString(), c.officeCode);
        EXPECT_EQ(textOf(*document, u"title"_s, u"officeName"_s), u8("Перше відділення"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"unitName"_s), u8("Луцька школа"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"signCaption"_s), u8("( підпис, ініціали, прізвище )"));
        for (const report::TextRun &run : document->pages.front().texts) {
            if (run.element == u"unitName")
                EXPECT_TRUE(run.font.bold && run.font.italic);
        }
    }
}

// The signers stay on the page of the last line.
TEST(IndividualPlanRegister, SignersOnThePageOfTheLastLine)
{
    RegisterPrintFolder folder;
    std::vector<Fields> rows;
    for (int kekv = 2000; rows.size() < 60; kekv += 10)
        rows.push_back(planRegisterRow(u"3501010"_s, QString::number(kekv), u"11"_s));
    folder.addPlanRegister(rows);
    testsupport::RecordingGauge gauge;
    const auto document = layOutR_iPlanZmPr(folder.dm(), gauge);
    ASSERT_TRUE(document);
    const auto pageOf = [&document](QStringView band) {
        int last = -1;
        for (std::size_t page = 0; page < document->pages.size(); ++page) {
            for (const report::TextRun &run : document->pages[page].texts)
                last = run.band == band ? int(page) : last;
        }
        return last;
    };
    EXPECT_GT(document->pages.size(), 1u);
    EXPECT_EQ(pageOf(u"summary"), pageOf(u"detail"));
}

// The show procedure adds its line and hides the progress window before
// the preview; no rows say so; a missing network gives the failure; the
// office dictionary's copy is gone each time.
TEST(IndividualPlanRegister, ShowPreviewsOrSays)
{
    RegisterPrintFolder folder;
    folder.addPlanRegister({planRegisterRow(u"3501010"_s, u"2210"_s, u"11"_s)});
    testsupport::RecordingGauge gauge;
    estimate_change_editors::ShowR_iPlanZmPr(folder.dm(), gauge);
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування звіту про зміни розподілу показників звед. поміс. плану ..."),
                           u"HideGauge"_s}));
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"Utrv.Dbf"_s)));

    ASSERT_TRUE(QFile::remove(folder.file(u"fpo.dbf"_s)));
    estimate_change_editors::ShowR_iPlanZmPr(folder.dm(), gauge);
    RegisterPrintFolder empty;
    empty.addPlanRegister({});
    estimate_change_editors::ShowR_iPlanZmPr(empty.dm(), gauge);
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_TRUE(empty.previews.empty());
    EXPECT_EQ(folder.messages.shown,
              QStringList{u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")});
    EXPECT_EQ(empty.messages.shown, QStringList{u8("message: Інформація відсутня !")});
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"Utrv.Dbf"_s)));
}

} // namespace
