// Two programs running one step of the period plans at once on one folder,
// each with its own data module in a forked child: the consolidated yearly
// forming and the plan-of-use export. Each child's result is the result of
// the step run alone. Children never run assertions; they report through
// their exit code and the files they leave.

#include "period_plans/forming/yearlyrows.h"
#include "period_plans/planfixture.h"

#include "period_plans/core/planloads.h"
#include "period_plans/exchange/planexport.h"
#include "period_plans/forming/yearlyforming.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/folderbuilder.h"
#include "platform/dbf/languagebyte.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace period_plans;
using namespace plantests;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;

namespace {

constexpr int kStepPrograms = 2;
constexpr int kStepRounds = 3;
constexpr int kStepNotDone = 104;
const QString kFormedReport = QStringLiteral("ZpvdrTmp.Dbf");

const bool kStepExitCodesNamed = [] {
    testsupport::nameExitCode(kStepNotDone, "the step ended without its completion");
    return true;
}();

// Yearly rows under 2281 of 30 programmes of two units, each amount its own.
std::vector<fixtures::Row> stepYearlyRows()
{
    std::vector<fixtures::Row> rows;
    for (int n = 0; n < 300; ++n) {
        const QByteArray general = QByteArray::number(100 + n) + ".25";
        rows.push_back(yearlyRow({350, 350021 + n % 2, 26, 3501010 + 10 * (n % 30), 0, 2281, 2210 + 10 * (n % 4), 10,
                                  general.constData(), "1.00"}));
    }
    return rows;
}

// Runs `step` in kStepPrograms children at once, each with its own data module
// over the folder and its own output file out<n> in `media`, kStepRounds times.
void runStepAtOnce(const PlanFolder &folder, const testsupport::TempFolder &media,
                   const std::function<int(common::Tdm &dm, const QString &out)> &step)
{
    for (int round = 0; round < kStepRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe gate;
        std::vector<std::unique_ptr<Child>> children;
        for (int program = 0; program < kStepPrograms; ++program) {
            const QString out = media.file(QStringLiteral("out%1_%2.dbf").arg(round).arg(program));
            children.push_back(std::make_unique<Child>("program", [&, out] {
                const std::unique_ptr<common::Tdm> dm = planModule(folder.path());
                return gate.receive() ? step(*dm, out) : testsupport::kChildPipeFailed;
            }));
        }
        for (int program = 0; program < kStepPrograms; ++program)
            ASSERT_TRUE(gate.send(0));
        for (const auto &child : children)
            EXPECT_TRUE(exitedNormally(child->wait()));
    }
}

// The outputs of every round and program.
std::vector<QString> stepOutputs(const testsupport::TempFolder &media)
{
    std::vector<QString> files;
    for (int round = 0; round < kStepRounds; ++round)
        for (int program = 0; program < kStepPrograms; ++program)
            files.push_back(media.file(QStringLiteral("out%1_%2.dbf").arg(round).arg(program)));
    return files;
}

} // namespace

TEST(PlanStepProcesses, TwoYearlyFormingsAtOnceEachFormWhatOneFormsAlone)
{
    PlanFolder folder;
    addYearlyTemplates(folder);
    folder.addYearTable(kYearTable, stepYearlyRows());
    setBudget(folder.dm(), "ДБ", "ДБ");
    testsupport::RecordingGauge gauge;
    acFormPlanVr(folder.dm(), gauge, 2281);
    const std::vector<testsupport::RawRecord> alone = testsupport::readBack(folder.table(kFormedReport)).live;
    ASSERT_GT(alone.size(), 300U);
    testsupport::TempFolder media;

    runStepAtOnce(folder, media, [](common::Tdm &dm, const QString &out) {
        setBudget(dm, "ДБ", "ДБ");
        testsupport::RecordingGauge childGauge;
        acFormPlanVr(dm, childGauge, 2281);
        return QFile::copy(dm.workPath(kFormedReport), out) ? 0 : kStepNotDone;
    });

    for (const QString &out : stepOutputs(media)) {
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(testsupport::readBack(out).live, alone);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file(kFormedReport)));
}

TEST(PlanStepProcesses, TwoExportsAtOnceEachDeliverWhatOneDeliversAlone)
{
    PlanFolder folder;
    fixtures::FolderBuilder(folder.path())
        .addTable(u"ZzPvdb.Dbf"_qs, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    folder.addYearTable(kYearTable, stepYearlyRows());
    const auto exportTo = [](common::Tdm &dm, const QString &target) {
        testsupport::RecordingGauge gauge;
        testsupport::RecordingMessages messages;
        testsupport::RecordingSaveChooser chooser;
        messages.answers = {true}; // the totals differ: go on
        chooser.answers = {target};
        if (!loadPlanRows(dm, u"2281"_qs, gauge))
            return kStepNotDone;
        acSavePvdbExecute(dm, kYearTable, nullptr);
        const bool done = !messages.shown.isEmpty() && messages.shown.last().contains(u"зформовано"_qs);
        return done && QFileInfo::exists(target) ? 0 : kStepNotDone;
    };
    testsupport::TempFolder media;
    const QString aloneTarget = media.file(u"alone.dbf"_qs);
    ASSERT_EQ(exportTo(folder.dm(), aloneTarget), 0);
    const QByteArray alone = testsupport::readFile(aloneTarget);
    ASSERT_EQ(testsupport::readBack(aloneTarget).live.size(), 300U);

    runStepAtOnce(folder, media, exportTo);

    for (const QString &out : stepOutputs(media)) {
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(testsupport::readFile(out), alone);
    }
    const QStringList left = QDir(folder.path()).entryList({u"fPvdb*"_qs}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}
