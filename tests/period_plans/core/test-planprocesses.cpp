// Programs adding the same plan rows into one year table at once, each
// through the register's save door with the editors' duplicate test of the
// key: of the plan of use and of the changes, a change row under a
// certificate with a Cyrillic number. Children are forked, each with its own data module over the folder;
// they never run assertions and report through their exit code and a pipe.

#include "period_plans/planfixture.h"

#include "period_plans/core/planregister.h"
#include "period_plans/core/planrow.h"
#include "period_plans/core/planwriter.h"

#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "support/childprocess.h"
#include "support/recordingmessages.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace period_plans;
using namespace plantests;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;

namespace {

constexpr int kKeys = 150;
// Lets a child tell the parent that a save was neither stored nor refused as a duplicate. The
// writer stops at the first such key, so later keys are not tried.
constexpr int kOtherOutcome = 103;
const QString kDuplicate = QStringLiteral("Такі показники плану використання раніше внесені в базу!");

// The initialiser runs the call while the program starts up, so the code has its text before a
// test can fork a child. The value of the constant itself carries nothing.
const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kOtherOutcome, "a save ended otherwise than stored or refused as a duplicate");
    return true;
}();

const QString kNumber = QStringLiteral("Б-1");

// The callback answers 2281, the same KEKVB that saveRows puts into its rows and keys, so the
// register and the rows it saves agree.
std::unique_ptr<PlanRegister> planRegister(common::Tdm &dm, PlanTable kind)
{
    return std::make_unique<PlanRegister>(dm, kind, [] { return u"2281"_qs; });
}

// Saves a yearly row of every key (KEKV 3000 + key) in turn; reports each
// one it stored.
int saveRows(const QString &folder, const Pipe &stored, PlanTable kind)
{
    const std::unique_ptr<common::Tdm> dm = planModule(folder);
    testsupport::RecordingMessages messages;
    const std::unique_ptr<PlanRegister> reg = planRegister(*dm, kind);
    data::MemTable &table = reg->workingTable();
    table.open();
    const QString number = kind == PlanTable::Change ? kNumber : QString();
    for (int key = 0; key < kKeys; ++key) {
        // The messages must belong to the current key alone, because a refusal is recognised below
        // by comparing the whole list with one expected text.
        messages.shown.clear();
        Values values = {{u"KVK"_qs, 350},    {u"KPOL"_qs, 350021},     {u"KPK"_qs, 3501010}, {u"KFK"_qs, 0},
                         {u"KEKVB"_qs, 2281}, {u"KEKV"_qs, 3000 + key}, {u"SK"_qs, 10},       {u"BUDGET"_qs, u"1"_qs}};
        if (kind == PlanTable::Change)
            values.insert(values.end(), {{u"NOM"_qs, number}, {u"DAT"_qs, QDate(2026, 3, 1)}});
        const bool saved =
            documentwindows::saveYearTableRow(*reg,
                                              {.table = table,
                                               .check =
                                                   [&] {
                                                       // The key carries no date, although a change row is
                                                       // filled with DAT. For the plan of use NOM is given
                                                       // too, as an empty string, and planKeyFields(kind)
                                                       // names the fields of the key.
                                                       const common::YearRowKey row(planKeyFields(kind),
                                                                                    {{u"KPOL"_qs, 350021},
                                                                                     {u"KPK"_qs, 3501010},
                                                                                     {u"KEKVB"_qs, 2281},
                                                                                     {u"KEKV"_qs, 3000 + key},
                                                                                     {u"SK"_qs, 10},
                                                                                     {u"NOM"_qs, number}});
                                                       // The test counts rows in the year table on disk,
                                                       // not in the working table, since a row stored by
                                                       // the other program can be found just there.
                                                       return rowsWithKey(*dm, reg->yearTableName(), row, 0) > 0
                                                           ? kDuplicate
                                                           : QString();
                                                   },
                                               .fill =
                                                   [&] {
                                                       for (const auto &[name, value] : values)
                                                           table.setFieldValue(name, value);
                                                   }},
                                              1, {}, 0);
        if (saved) {
            // A key is sent after its save has returned true, so the parent counts acknowledged
            // saves and not mere attempts.
            if (!stored.send(key))
                return testsupport::kChildPipeFailed;
        } else if (messages.shown != QStringList{u"error: "_qs + kDuplicate}) {
            fprintf(stderr, "key %d: %s\n", key, qPrintable(messages.shown.join(u'\n')));
            return kOtherOutcome;
        }
    }
    // Zero means that all keys ended in one of the two permitted ways. How many this child stored
    // is not fixed: with a fast rival it may be few or none of the 150.
    return 0;
}

// Two children try the same 150 keys, which makes 300 saves per table. Whoever wins a key, 150
// saves must be acknowledged and the other 150 refused, and the file must agree with the
// acknowledgements.
TEST(PlanProcesses, TwoProgramsStoreEveryKeyOnceAndRefuseTheOtherSave)
{
    for (const auto &[kind, yearTable] :
         {std::pair{PlanTable::PlanOfUse, kYearTable}, std::pair{PlanTable::Change, kChangeTable}}) {
        SCOPED_TRACE(yearTable.toStdString());
        PlanFolder folder;
        if (kind == PlanTable::Change)
            folder.addChangeTable(yearTable, {});
        else
            folder.addYearTable(yearTable, {});
        // Both children wait on this pipe until the parent has forked them and sends one value for
        // each, so that their saves overlap instead of running one after the other.
        Pipe gate;
        Pipe stored;
        std::vector<std::unique_ptr<Child>> children;
        for (int writer = 0; writer < 2; ++writer) {
            children.push_back(std::make_unique<Child>("writer", [&, kind = kind] {
                return gate.receive() ? saveRows(folder.path(), stored, kind) : testsupport::kChildPipeFailed;
            }));
        }
        // A pipe reaches its end when all its write ends are closed, so the parent drops its own
        // before it reads until the end.
        stored.closeWrite();
        for (int writer = 0; writer < 2; ++writer)
            ASSERT_TRUE(gate.send(0));
        // Reading comes before waiting, so a child cannot hang on a full pipe while the parent
        // waits for it to exit.
        const std::vector<int> acknowledged = stored.receiveAll();
        for (const auto &child : children)
            EXPECT_TRUE(exitedNormally(child->wait()));

        std::map<int, int> savesOf;
        for (const int key : acknowledged)
            ++savesOf[key];
        // The number of different keys shows that none was refused to both programs; the count of
        // one below shows that none was granted to both.
        EXPECT_EQ(savesOf.size(), size_t(kKeys));
        for (const auto &[key, saves] : savesOf)
            EXPECT_EQ(saves, 1) << "key " << key << " acknowledged " << saves << " times";

        // Rows differ in KEKV alone, 3000 to 3149, so it identifies the key in the file. One
        // record per value and 150 records in all rule out both a doubled row and a lost one.
        std::map<QString, int> storedTimes;
        const auto records = folder.liveRecords(yearTable);
        for (const auto &record : records)
            ++storedTimes[record.at(u"KEKV"_qs)];
        for (const auto &[kekv, times] : storedTimes)
            EXPECT_EQ(times, 1) << "KEKV " << kekv.toStdString() << " stored " << times << " times";
        EXPECT_EQ(records.size(), size_t(kKeys));
    }
}

} // namespace
