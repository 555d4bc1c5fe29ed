#include "period_plans/planfixture.h"

#include "period_plans/core/planloads.h"
#include "period_plans/exchange/planexport.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

const QString kTemplate = u"ZzPvdb.Dbf"_qs;
const QString kWorkFile = u"fPvdb__350021.dbf"_qs;
const QString kMismatch = u"question: Виявлено помилки:\r\rСуми річного плану використання бюджетних коштів"
                          u"\rне відповідають сумам помісячного плану!\r\rВи бажаєте виконати запис на змінний "
                          u"магнітний носій ?"_qs;

// A stored row of unit 350021 under KEKVB 2281.
fixtures::Row exportRow(int kvk, int sk, const char *sutvg, const char *sutvsg, const char *sutvr)
{
    return planRow({{u"BUDGET"_qs, u"9900000000"_qs},
                    {u"KVK"_qs, QString::number(kvk)},
                    {u"KPOL"_qs, u"350021"_qs},
                    {u"KPK"_qs, u"3501010"_qs},
                    {u"KEKVB"_qs, u"2281"_qs},
                    {u"KEKV"_qs, u"2210"_qs},
                    {u"SK"_qs, QString::number(sk)},
                    {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
                    {u"SUTVSG"_qs, QString::fromLatin1(sutvsg)},
                    {u"SUTVR"_qs, QString::fromLatin1(sutvr)}});
}

fixtures::Row yearlyPlan(int kvk, const char *general, const char *special = "0")
{
    return exportRow(kvk, 10, general, special, "0");
}

fixtures::Row monthlyPlan(int kvk, int sk, const char *year)
{
    return exportRow(kvk, sk, "0", "0", year);
}

class PlanExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::FolderBuilder(folder.path())
            .addTable(kTemplate, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    }

    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    testsupport::TempFolder media;
};

} // namespace

TEST_F(PlanExport, TheGeneralFundTotalsAreComparedPerKvkOverEveryGroup)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
        bool differs;
    };
    const std::vector<Case> cases = {
        {"equal", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "1000000.00")}, false},
        {"one kopeck apart", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "999999.99")}, true},
        {"yearly rows only", {yearlyPlan(350, "100.00")}, true},
        {"monthly rows only", {monthlyPlan(350, 11, "100.00")}, true},
        {"no general-fund rows", {monthlyPlan(350, 12, "100.00")}, true},
        {"the special fund apart",
         {yearlyPlan(350, "100.00", "50.00"), monthlyPlan(350, 11, "100.00"), monthlyPlan(350, 12, "70.00")},
         false},
        {"two kvks, the second apart",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "200.00"),
          monthlyPlan(351, 11, "150.00")},
         true},
        {"two kvks in different order, equal",
         {yearlyPlan(351, "200.00"), yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "60.00"),
          monthlyPlan(351, 11, "200.00"), monthlyPlan(350, 11, "40.00")},
         false},
        {"a kvk of one side only",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "0.00")},
         true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString table = QStringLiteral("Pvdb_%1.dbf").arg(i + 50);
        folder.addYearTable(table, c.rows);
        const QString mismatch = planTotalsMismatch(folder.dm(), table);
        EXPECT_EQ(!mismatch.isEmpty(), c.differs) << mismatch.toStdString();
    }
}

TEST_F(PlanExport, SaysWhatStopsItAndLeavesNoWorkFile)
{
    struct Case {
        const char *name;
        bool loaded;
        std::deque<bool> answers; // to the question of the totals
        QString target;           // the save dialog's answer, empty a cancel
        bool templateMissing;
        QStringList shown; // the messages, a trailing "*" any text after
    };
    const QString good = media.file(u"Pvdb__350021.dbf"_qs);
    const QString blocked = folder.file(kYearTable) + u"/Pvdb__350021.dbf"_qs;
    const QString done =
        u"message: Файл річного та помісячного плану використання бюджетних коштів "_qs + good + u" зформовано!"_qs;
    const QString missing =
        u"message: Файл ZzPvdb.Dbf не знайдено!\rПеревірте його існування в папці "_qs + folder.path();
    const std::vector<Case> cases = {
        {"nothing loaded", false, {}, good, false, {u"message: Потрібно завантажити дані!"_qs}},
        {"No to the question", true, {false}, good, false, {kMismatch}},
        {"the dialog cancelled", true, {true}, {}, false, {kMismatch}},
        {"the template missing", true, {true}, good, true, {kMismatch, missing}},
        {"the final copy failing", true, {true}, blocked, false, {kMismatch, u"message: *"_qs}},
        {"written", true, {true}, good, false, {kMismatch, done}},
    };
    folder.addYearTable(kYearTable, {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "90.00")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = c.answers;
        chooser.answers = {c.target};
        QFile::remove(good);
        folder.dm().dxMemPvdb_gg.close();
        if (c.loaded) {
            ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
        }
        if (c.templateMissing)
            QFile::rename(folder.file(kTemplate), folder.file(u"away.dbf"_qs));

        acSavePvdbExecute(folder.dm(), kYearTable, nullptr);

        ASSERT_EQ(messages.shown.size(), c.shown.size()) << messages.shown.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.shown.size(); ++i) {
            if (c.shown[i].endsWith(u'*'))
                EXPECT_TRUE(messages.shown[i].startsWith(c.shown[i].chopped(1)));
            else
                EXPECT_EQ(messages.shown[i], c.shown[i]);
            EXPECT_FALSE(c.shown[i] != done && messages.shown[i].contains(u"зформовано"_qs));
        }
        EXPECT_FALSE(QFileInfo::exists(folder.table(kWorkFile))) << "the work file goes with the export";
        EXPECT_FALSE(QFileInfo::exists(folder.file(kWorkFile)));
        EXPECT_EQ(QFileInfo::exists(good), c.target == good && c.shown.contains(done));
        if (c.templateMissing)
            QFile::rename(folder.file(u"away.dbf"_qs), folder.file(kTemplate));
    }
    EXPECT_EQ(chooser.captions.value(0), u"Зберегти документи в файлі DBF "_qs);
    EXPECT_EQ(QFileInfo(chooser.offered.value(0)).fileName(), u"Pvdb__350021.dbf"_qs);
}
