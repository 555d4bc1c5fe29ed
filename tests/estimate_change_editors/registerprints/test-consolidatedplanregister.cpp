#include "estimate_change_editors/registerprints/consolidatedfolder.h"
#include "estimate_change_editors/registerprints/consolidatedplanregister.h"

#include "common/tdm.h"
#include "common/worksteps.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "support/laidouttexts.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using consolidatedtests::bandSequence;
using consolidatedtests::Fields;
using consolidatedtests::RegisterFolder;
using estimate_change_editors::layOutR_PlanZmPr;
using testsupport::textOf;
using testsupport::u8;

// The estimate register's row turned monthly, of the row code `skr`: the
// general fund's change in March and for the year, the special fund's in
// December.
Fields registerPlanRow(Fields row, const char *skr = "11")
{
    row["SKR"] = QLatin1String(skr);
    row["SUTVRR"] = row["SUTVGR"];
    row["SUTV3R"] = row["SUTVGR"];
    row["SUTV12R"] = row["SUTVSGR"];
    return row;
}

// The estimate register's rows turned monthly; under the local classifiers
// a consolidated row of no programme or functional code first, which prints
// in neither (the grand total of "ТКВМБ" is the head-unit total).
std::vector<Fields> registerPlanRows(const QString &vidB, const char *skr = "11")
{
    std::vector<Fields> rows;
    if (vidB == u"ПКВМБ")
        rows.push_back(registerPlanRow(consolidatedtests::registerRow(vidB, -2, 0, 0, 0, "307", "30", 350, 0), skr));
    for (const Fields &row : consolidatedtests::registerRows(vidB))
        rows.push_back(registerPlanRow(row, skr));
    return rows;
}

const QStringList kRegisterPlanCells = {u"dLevel"_s,  u"dCode"_s,   u"dKekv"_s,   u"dSUTVRR"_s,
                                        u"dSUTV1R"_s, u"dSUTV3R"_s, u"dSUTV12R"_s};

TEST(ConsolidatedPlanRegister, BandsOfTheStateBudgetByRegion)
{
    RegisterFolder folder;
    folder.addPlanRegister(registerPlanRows(u8("ДБ")));
    const auto document = layOutR_PlanZmPr(folder.dm(), folder.gauge, 2);
    ASSERT_TRUE(document);
    EXPECT_EQ(bandSequence(*document),
              (QStringList{u"title"_s,        u"detail"_s,       u"regionHeader"_s, u"officeHeader"_s, u"unitHeader"_s,
                           u"detail"_s,       u"unitFooter"_s,   u"unitHeader"_s,   u"detail"_s,       u"unitFooter"_s,
                           u"officeFooter"_s, u"regionFooter"_s, u"regionHeader"_s, u"officeHeader"_s, u"unitHeader"_s,
                           u"detail"_s,       u"unitFooter"_s,   u"officeFooter"_s, u"regionFooter"_s, u"summary"_s}));
    // Zeros show on the consolidated rows only; the removed line (KVK 0) is
    // left out; -0.4 is no whole hryvnia.
    EXPECT_EQ(certificatetests::detailLines(*document, kRegisterPlanCells),
              (QStringList{u" | 3501010 |  | 307 | 0 | 307 | 30"_s, u" | 3501010 | 2210 | 200 | 0 | 200 | 30"_s,
                           u"3 | 3501010 | 2210 | 100 |  | 100 | 10"_s, u"3 | 3501010 | 2240 | 50 |  | 50 | "_s,
                           u"3 | 3501010 | 2210 | 100 |  | 100 | 20"_s, u"3 | 3501010 | 2210 | 50 |  | 50 | "_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"officeFooter"_s, u"officeFooterCode"_s),
              (QStringList{u"(2601)"_s, u"(2702)"_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"regionFooter"_s, u"regionFooterCode"_s),
              (QStringList{u"(26)"_s, u"(27)"_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"regionHeader"_s, u"regionCode"_s), (QStringList{u"26"_s, u"27"_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"unitFooter"_s, u"sSUTVRR"_s),
              (QStringList{u"150"_s, u"100"_s, u"50"_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"columnHeader"_s, u"hMonth9"_s).value(0), u8("вересень"));
}

// Which headers and footers print under each classifier and network level;
// the rows "ПКВМБ" leaves out (a programme code of five zeros at the end)
// and the grand total of "ТКВМБ" are not lines, and every footer adds up
// to the lines printed under it in all thirteen amounts.
TEST(ConsolidatedPlanRegister, FootersAddUpToTheLinesPrinted)
{
    for (const char *vidB : {"ДБ", "ТКВМБ", "ПКВМБ"}) {
        for (const char *riv : {"1", "2"}) {
            SCOPED_TRACE(std::string(vidB) + " cxRiv " + riv);
            RegisterFolder folder;
            folder.dm().settings.BudgetVidB = u8(vidB);
            folder.dm().settings.cxRiv = QLatin1String(riv);
            folder.addPlanRegister(registerPlanRows(u8(vidB)));
            const auto document = layOutR_PlanZmPr(folder.dm(), folder.gauge, 2);
            ASSERT_TRUE(document);
            const QStringList bands = bandSequence(*document);
            const bool byRegion = QLatin1String(riv) == u"1";
            EXPECT_EQ(bands.count(u"regionHeader"_s), byRegion ? 2 : 0);
            EXPECT_EQ(bands.count(u"regionFooter"_s), byRegion ? 2 : 0);
            EXPECT_EQ(bands.count(u"officeFooter"_s), 2);
            EXPECT_EQ(bands.count(u"unitFooter"_s), 3);
            EXPECT_EQ(bands.count(u"kvkHeader"_s), u8(vidB) == u"ТКВМБ" ? 1 : 0);
            EXPECT_EQ(certificatetests::detailLines(*document, kRegisterPlanCells).size(), 6);
            EXPECT_EQ(consolidatedtests::checkFootersAddUp(*document), (3 + 2 + (byRegion ? 2 : 0)) * 13);
        }
    }
}

// By SumK: whole hryvnias, rounded half away from zero, or kopecks, and a
// change below a hryvnia blank or shown.
TEST(ConsolidatedPlanRegister, AmountsBySumK)
{
    for (const bool kopecks : {false, true}) {
        SCOPED_TRACE(kopecks ? "kopecks" : "hryvnias");
        RegisterFolder folder;
        folder.dm().settings.SumK = kopecks ? u8("коп.") : u8("грн.");
        std::vector<Fields> rows = registerPlanRows(u8("ДБ"));
        rows.back()["SUTV3R"] = u"1234567.5"_s;
        folder.addPlanRegister(rows);
        const auto document = layOutR_PlanZmPr(folder.dm(), folder.gauge, 2);
        ASSERT_TRUE(document);
        const QStringList lines = certificatetests::detailLines(*document, kRegisterPlanCells);
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines.back(),
                  kopecks ? u"3 | 3501010 | 2210 | 50.00 |  | 1 234 567.50 | -0.40"_s
                          : u"3 | 3501010 | 2210 | 50 |  | 1 234 568 | "_s);
        EXPECT_EQ(testsupport::linesOf(*document, u"officeFooter"_s, u"sSUTV3R"_s).back(),
                  kopecks ? u"1 234 567.50"_s : u"1 234 568"_s);
    }
}

// The plan, second and year lines by the row code and the classifier, each
// year the working one though the clock is in the next; the certificate
// line by the mode, for the state budget only.
TEST(ConsolidatedPlanRegister, TitleLinesByRowCodeAndClassifier)
{
    qz::setClockForTesting(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    struct Case {
        const char *skr;
        const char *vidB;
        int mode;
        const char *plan;
        const char *second;
        const char *year;
        const char *certificate;
    } cases[] = {
        {"11", "ДБ", 2, "розподілу показників зведених планів асигнувань загального фонду державного бюджету",
         "(за винятком надання кредитів з державного бюджету)", "на 2025 рік",
         "( згідно з довідкою МФУ № 12/3 від 05 березня 2025р.)"},
        {"11", "ТКВМБ", 2, "розподілу показників зведених планів асигнувань загального фонду місцевих бюджетів",
         "(за винятком надання кредитів з місцевих бюджетів)", "на 2025 рік", ""},
        {"12", "ДБ", 1, "розподілу показників зведених планів спеціального фонду державного бюджету",
         "(за винятком власних надходжень бюджетних установ та відповідних видатків)", "на 2025 рік",
         "( згідно з довідкою № 12/3 від 05 березня 2025р.)"},
        {"12", "ПКВМБ", 1, "розподілу показників зведених планів асигнувань спеціального фонду місцевих бюджетів",
         "(за винятком власних надходжень бюджетних установ та відповідних видатків)", "на 2025 рік", ""},
        {"22", "ДБ", 2, "розподілу показників зведених планів надання кредитів із загального фонду державного бюджету",
         "на 2025 рік", "", "( згідно з довідкою МФУ № 12/3 від 05 березня 2025р.)"},
        {"22", "ПКВМБ", 2,
         "розподілу показників зведених планів надання кредитів із загального фонду місцевих бюджетів", "на 2025 рік",
         "", ""},
        {"24", "ДБ", 2,
         "розподілу показників зведених планів повернення кредитів із загального фонду державного бюджету",
         "на 2025 рік", "", "( згідно з довідкою МФУ № 12/3 від 05 березня 2025р.)"},
        {"24", "ТКВМБ", 1,
         "розподілу показників зведених планів повернення кредитів із загального фонду місцевих бюджетів",
         "на 2025 рік", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vidB) + " row code " + c.skr + " mode " + std::to_string(c.mode));
        RegisterFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.vidB);
        folder.addPlanRegister(registerPlanRows(u8(c.vidB), c.skr));
        const auto document = layOutR_PlanZmPr(folder.dm(), folder.gauge, c.mode);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"approve"_s), u8("\"ЗАТВЕРДЖУЮ\""));
        EXPECT_EQ(textOf(*document, u"title"_s, u"register"_s), u8("РЕЄСТР ЗМІН № 4 від 15 січня 2026р."));
        EXPECT_EQ(textOf(*document, u"title"_s, u"plan"_s).toStdString(), c.plan);
        EXPECT_EQ(textOf(*document, u"title"_s, u"second"_s).toStdString(), c.second);
        EXPECT_EQ(textOf(*document, u"title"_s, u"year"_s).toStdString(), c.year);
        EXPECT_EQ(textOf(*document, u"title"_s, u"certificate"_s).toStdString(), c.certificate);
    }
    qz::resetClock();
}

// The main unit's name takes two lines over 130 characters, and the
// caption under it moves down.
TEST(ConsolidatedPlanRegister, LongMainUnitNameMovesItsCaption)
{
    const auto captionTop = [](const QString &name) {
        RegisterFolder folder;
        folder.dm().dxMemR_ZPP.replaceContent({{"Kpk", data::MemFieldKind::Integer},
                                               {"Namep", data::MemFieldKind::Text}},
                                              {{3500000, name}});
        folder.addPlanRegister(registerPlanRows(u8("ДБ")));
        const auto document = layOutR_PlanZmPr(folder.dm(), folder.gauge, 2);
        EXPECT_TRUE(document);
        for (const report::TextRun &run : document->pages.front().texts) {
            if (run.band == u"title" && run.element == u"mainUnitCaption")
                return run.box.top();
        }
        return 0.0;
    };
    EXPECT_GT(captionTop(QString(131, u'Ж')), captionTop(QString(130, u'Ж')) + 3);
}

// The Show procedure keeps the mode and closes the progress window before
// it says that there is nothing, or the failure when a table is missing,
// without a preview; the office dictionary's copy is gone again.
TEST(ConsolidatedPlanRegister, MessagesInsteadOfAPreview)
{
    const QString failure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    struct Case {
        const char *name;
        bool rows;
        const char *missing;
        QString shown;
    } cases[] = {
        {"no rows", false, nullptr, u8("message: Інформація відсутня !")},
        {"no network", true, "fpo.dbf", failure},
        {"no register", true, "ZminmTmp.dbf", failure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        folder.addPlanRegister(c.rows ? registerPlanRows(u8("ДБ")) : std::vector<Fields>{});
        const QString missing = QLatin1String(c.missing);
        if (c.missing)
            ASSERT_TRUE(
                QFile::remove(common::isJobFile(missing) ? folder.dm().workPath(missing) : folder.file(missing)));
        folder.gauge.calls.clear();
        estimate_change_editors::ShowR_PlanZmPr(folder.dm(), folder.gauge, 1);
        EXPECT_EQ(folder.dm().EditMode, 1);
        EXPECT_TRUE(folder.previews.empty());
        EXPECT_EQ(folder.messages.shown, QStringList{c.shown});
        EXPECT_EQ(
            folder.gauge.calls,
            (QStringList{u8("AddGaugeLine: Формування звіту про зміни розподілу показників звед. поміс. плану ..."),
                         u"HideGauge"_s}));
        EXPECT_FALSE(QFile::exists(folder.file(u"Utrv.Dbf"_s)));
    }
}

} // namespace
