// Programs on one program folder exporting or splitting the estimate at
// once, each with its own data module: every program is told its file was
// made, and the file it delivered is the one the same job delivers alone.
// Children are forked; they never run assertions and report through their
// exit code.

#include "estimates/exchangefixture.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/exchange/estimateexport.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "support/childprocess.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace estimates;
using namespace estimatetests;

using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;
using testsupport::u8;

namespace {

constexpr int kRounds = 3;
constexpr int kOtherFile = 104;
constexpr int kOtherMessage = 105;

const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kOtherFile, "a program delivered another file than the job delivers alone");
    testsupport::nameExitCode(kOtherMessage, "a job said something else than that its file was made");
    return true;
}();

// An exchange job, the file it delivers in a round of the program numbered
// `program` (0 the job alone), and the beginning of its message.
struct Delivery {
    const char *name;
    std::function<void(common::Tdm &)> run;
    std::function<QString(const EstimateFolder &, int program, int round)> target;
    const char *said;
};

const Delivery kExport{"the export", [](common::Tdm &dm) { exportEstimate(dm, 1, nullptr); },
                       [](const EstimateFolder &folder, int program, int round) {
                           return folder.file(QStringLiteral("media/%1-%2.dbf").arg(program).arg(round));
                       },
                       "message: Файл річного кошторису та помісячного плану"};
// Every program splits the same unit into the same file of TEMP.
const Delivery kSplit{"the split",
                      [](common::Tdm &dm) { splitEstimate(dm, 1, [](data::MemTable &) { return 350021; }); },
                      [](const EstimateFolder &folder, int, int) { return folder.file(u"TEMP/Zvdb_26_350021.dbf"_qs); },
                      "message: Індивідуальний кошторис"};

// An annual and a plan row of each of 600 economic codes, the plan agreeing.
std::vector<fixtures::Row> yearRows()
{
    std::vector<fixtures::Row> rows;
    for (int kekv = 1000; kekv < 1600; ++kekv) {
        const QString amount = QStringLiteral("%1.25").arg(kekv);
        rows.push_back(amountRow(kekv, 10, amount));
        rows.push_back(amountRow(kekv, 11, amount));
    }
    return rows;
}

// The module of a program with the year's rows loaded.
std::unique_ptr<common::Tdm> exportModule(const QString &folder)
{
    std::unique_ptr<common::Tdm> dm = estimateModule(folder);
    dm->OwnKpol = u"123"_qs;
    testsupport::RecordingGauge gauge;
    loadEstimateTables(*dm, 1, gauge);
    return dm;
}

// Runs the job `kRounds` times once the gate opens, each time comparing the
// delivered file with `alone`.
int deliverAtOnce(const EstimateFolder &folder, const Delivery &delivery, int program, const QByteArray &alone,
                  const Pipe &gate)
{
    const std::unique_ptr<common::Tdm> dm = exportModule(folder.path());
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    if (!gate.receive())
        return testsupport::kChildPipeFailed;
    for (int round = 0; round < kRounds; ++round) {
        const QString target = delivery.target(folder, program, round);
        messages.shown.clear();
        chooser.answers = {target};
        delivery.run(*dm);
        if (messages.shown.size() != 1 || !messages.shown.front().startsWith(u8(delivery.said))) {
            fprintf(stderr, "%s, round %d: %s\n", delivery.name, round + 1, qPrintable(messages.shown.join(u'\n')));
            return kOtherMessage;
        }
        const QByteArray delivered = testsupport::readFile(target);
        if (delivered != alone) {
            fprintf(stderr, "%s, round %d: a file of %lld bytes, not the %lld bytes made alone\n", delivery.name,
                    round + 1, static_cast<long long>(delivered.size()), static_cast<long long>(alone.size()));
            return kOtherFile;
        }
    }
    return 0;
}

TEST(ExportProcesses, EachProgramDeliversTheFileTheJobDeliversAlone)
{
    for (const Delivery &delivery : {kExport, kSplit}) {
        SCOPED_TRACE(delivery.name);
        EstimateFolder folder;
        addExchangeTemplates(folder);
        folder.addYearTable(kYearTable, yearRows());
        QDir(folder.path()).mkdir(u"media"_qs);
        QByteArray alone;
        {
            const std::unique_ptr<common::Tdm> dm = exportModule(folder.path());
            testsupport::RecordingMessages messages;
            testsupport::RecordingSaveChooser chooser;
            chooser.answers = {delivery.target(folder, 0, 0)};
            delivery.run(*dm);
            ASSERT_EQ(messages.shown.size(), 1);
            ASSERT_TRUE(messages.shown.front().startsWith(u8(delivery.said))) << messages.shown.front().toStdString();
            alone = testsupport::readFile(delivery.target(folder, 0, 0));
            ASSERT_EQ(dbf::DbfTable(delivery.target(folder, 0, 0)).header().recordCount, 1200);
        }

        Pipe gate;
        std::vector<std::unique_ptr<Child>> children;
        for (int program = 1; program <= 2; ++program) {
            children.push_back(std::make_unique<Child>(delivery.name, [&, program] {
                return deliverAtOnce(folder, delivery, program, alone, gate);
            }));
        }
        for (size_t program = 0; program < children.size(); ++program)
            ASSERT_TRUE(gate.send(0));
        for (const auto &child : children)
            EXPECT_TRUE(exitedNormally(child->wait()));
    }
}

} // namespace
