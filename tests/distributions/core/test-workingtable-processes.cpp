// Programs making and editing distributions in one folder at once, each
// through what the register's New, Edit, Save and the row editors run:
// WorkingTable::take, the next number or the archived rows, the row insert,
// archiveWorkingRows, WorkingTable::release. A New or an Edit refused while
// another program has the working table is tried again. Children are forked,
// each with its own data module over the folder; they never run assertions
// and report every acknowledged save through a pipe of their own.

#include "distributions/distributionfixture.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/distributiontables.h"
#include "distributions/core/rowinsert.h"
#include "distributions/core/workingtable.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace distributions;
using namespace Qt::StringLiterals;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;

namespace {

constexpr int kOperations = 80;

// Who made a distribution: the program and its New, in every row's POLUT.
int documentOf(int program, int operation)
{
    return program * 1000 + operation;
}

QString polutOf(int document)
{
    return u"DOC %1"_s.arg(document);
}

// A row as a row editor leaves it, stored through the register's insert.
void addRow(DistributionRegister &reg, int document)
{
    data::MemTable &rows = reg.dm().dxMemR_DR;
    rows.append();
    rows.setFieldValue(u"Nrgl", reg.number);
    rows.setFieldValue(u"Dagl", QDate(2025, 3, 1));
    rows.setFieldValue(u"Nlsa", u"UA628201720324110001000012345"_s);
    rows.setFieldValue(u"Kpol", rows.rowCount());
    rows.setFieldValue(u"Polut", polutOf(document));
    rows.setFieldValue(u"S0", QVariant::fromValue(data::Money::parse(u"1")));
    rows.post();
    insertDistributionRow(reg);
}

// What a save acknowledged: the number, the distribution and its rows.
struct Saved {
    int number = 0;
    int document = 0;
    int rows = 0;
};

// One program's operations: a New with two rows, and every fourth time the
// Edit of its last distribution with a row more; each ends in a Save.
int editDistributions(const QString &folder, int program, const Pipe &acknowledged)
{
    common::Tdm dm(common::ProgramFolders{folder, folder + u"/NDI"_s});
    dm.settings.BudgetVidB = u"ДБ"_s;
    dm.settings.cxRiv = u"2"_s;
    dm.ADOConnection2.open();
    dm.dxMemR_DR.open();
    testsupport::RecordingMessages messages;
    DistributionRegister reg(dm);
    WorkingTable working(dm);
    working.clearUnlessTaken();
    Saved last;
    for (int operation = 0; operation < kOperations;) {
        try {
            working.take();
        } catch (const WorkingTableTakenError &) {
            // Tried again a moment later, as a user would.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const bool edit = last.number != 0 && operation % 4 == 3;
        Saved save{0, documentOf(program, operation), 2};
        if (edit) {
            copyArchivedRows(dm, last.number);
            loadWorkingRows(dm);
            save = {last.number, last.document, last.rows + 1};
        } else {
            save.number = int(nextDistributionNumber(dm));
        }
        reg.number = save.number;
        while (dm.dxMemR_DR.rowCount() < save.rows)
            addRow(reg, save.document);
        archiveWorkingRows(dm, edit ? last.number : 0, save.number);
        if (!acknowledged.send(save.number) || !acknowledged.send(save.document) || !acknowledged.send(save.rows))
            return testsupport::kChildPipeFailed;
        working.release();
        last = save;
        ++operation;
    }
    return 0;
}

// The number of programs at work at once.
class WorkingTableProcesses : public ::testing::TestWithParam<int> { };

TEST_P(WorkingTableProcesses, EveryAcknowledgedSaveKeepsItsRowsUnderANumberOfItsOwn)
{
    const int programs = GetParam();
    distributiontests::DistributionFolder folder;
    const QString path = QFileInfo(folder.file(u"Vdd.dbf"_s)).path();
    testsupport::Pipe gate;
    std::vector<std::unique_ptr<Pipe>> pipes;
    std::vector<std::unique_ptr<Child>> children;
    for (int program = 1; program <= programs; ++program) {
        pipes.push_back(std::make_unique<Pipe>());
        const Pipe &acknowledged = *pipes.back();
        children.push_back(std::make_unique<Child>("program", [&, program] {
            return gate.receive() ? editDistributions(path, program, acknowledged) : testsupport::kChildPipeFailed;
        }));
    }
    for (int program = 0; program < programs; ++program)
        ASSERT_TRUE(gate.send(0));

    for (int program = 0; program < programs; ++program)
        EXPECT_TRUE(exitedNormally(children[size_t(program)]->wait())) << "program " << program + 1;
    std::map<int, Saved> lastSaveOf; // by distribution
    for (const std::unique_ptr<Pipe> &pipe : pipes) {
        pipe->closeWrite();
        const std::vector<int> values = pipe->receiveAll();
        EXPECT_EQ(values.size(), size_t(3 * kOperations));
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            lastSaveOf[values[i + 1]] = {values[i], values[i + 1], values[i + 2]};
    }

    std::map<int, std::map<QString, int>> archived; // rows of each number by POLUT
    for (const testsupport::RawRecord &row : testsupport::readBack(folder.file(u"VddArh.dbf"_s)).live)
        ++archived[row.at(u"NRGL"_s).trimmed().toInt()][QString::fromLatin1(row.at(u"POLUT"_s).trimmed())];
    int missing = 0;
    int mixed = 0;
    for (const auto &[document, save] : lastSaveOf) {
        const std::map<QString, int> expected{{polutOf(document), save.rows}};
        const auto found = archived.find(save.number);
        if (found == archived.end() || found->second != expected) {
            ++missing;
            ADD_FAILURE() << "number " << save.number << " does not hold the " << save.rows
                          << " rows of its acknowledged save";
        }
    }
    for (const auto &[number, documents] : archived) {
        if (documents.size() > 1)
            ++mixed;
    }
    EXPECT_EQ(missing, 0) << "acknowledged saves without their rows";
    EXPECT_EQ(mixed, 0) << "numbers holding rows of several distributions";
    EXPECT_EQ(archived.size(), lastSaveOf.size());
}

INSTANTIATE_TEST_SUITE_P(Programs, WorkingTableProcesses, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::to_string(info.param) + "Programs";
                         });

} // namespace
