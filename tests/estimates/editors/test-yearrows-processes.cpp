// Programs adding the same estimate rows into one year table at once, each
// through the annual editor's save. Children are forked, each with its own
// data module over the folder; they never run assertions and report through
// their exit code and a pipe.

#include "estimates/editors/editorfixture.h"

#include "estimates/editors/tfrmkosht.h"

#include "support/childprocess.h"

#include "common/tdm.h"
#include "platform/ui/ellipsisedit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace estimates;
using namespace estimatetests;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::Pipe;

namespace {

// The codes run from 3000 to 3199 and each program tries all of them, so two programs make 400
// saves, of which 200 may succeed.
constexpr int kKeys = 200;
constexpr qint64 kFirstKekv = 3000;
constexpr int kOtherOutcome = 103;

// Runs during static initialisation, so the code has its name before a test forks; the bool exists
// only to hold the call.
const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kOtherOutcome, "a save ended otherwise than stored or refused as a duplicate");
    return true;
}();

std::vector<qint64> kekvCodes()
{
    std::vector<qint64> codes;
    for (int key = 0; key < kKeys; ++key)
        codes.push_back(kFirstKekv + key);
    return codes;
}

// Saves a row of every key in turn; reports each one it stored.
int saveRows(const QString &folder, const Pipe &stored)
{
    const std::unique_ptr<common::Tdm> dm = estimateModule(folder);
    testsupport::RecordingGauge gauge;
    EditorFolder::prepare(*dm, kekvCodes(), gauge);
    testsupport::RecordingMessages messages;
    EstimateRegister reg(*dm);
    TfrmKosht window(reg, 1);
    window.fill();
    for (int key = 0; key < kKeys; ++key) {
        // Emptied before each save, since the branch below must judge this save's messages alone.
        messages.shown.clear();
        window.cxKpk->setText(u"3501020"_qs);
        window.cxKpol->setText(u"350022"_qs);
        window.cxSrk->setText(u"2"_qs);
        window.cxKekv->setText(QString::number(kFirstKekv + key));
        window.cxSUTVG->setText(u"1"_qs);
        window.acSaveExecute();
        // A key is reported only after the program has told its user that the row is stored, so
        // the parent can hold each acknowledgement against the table.
        if (messages.shown == QStringList{u"message: Запис внесено в базу кошторисів !"_qs}) {
            if (!stored.send(key))
                return testsupport::kChildPipeFailed;
        } else if (messages.shown.size() != 1
                   || !messages.shown.front().endsWith(u" показники кошторису раніше внесені в базу!"_qs)) {
            // Anything but the one duplicate message ends the child at once with the key on
            // stderr, so that a lost save cannot pass as a refusal.
            fprintf(stderr, "key %d: %s\n", key, qPrintable(messages.shown.join(u'\n')));
            return kOtherOutcome;
        }
    }
    return 0;
}

class YearRowsProcesses : public ::testing::TestWithParam<int> { };

TEST_P(YearRowsProcesses, EveryKeyIsStoredOnceAndTheOtherSavesAreRefused)
{
    const int programs = GetParam();
    EditorFolder folder;
    Pipe gate;
    Pipe stored;
    std::vector<std::unique_ptr<Child>> children;
    for (int writer = 0; writer < programs; ++writer) {
        // The child waits in receive until the parent sends a token; if the gate fails, it ends
        // without trying a save.
        children.push_back(std::make_unique<Child>("writer", [&] {
            return gate.receive() ? saveRows(folder.folder.path(), stored) : testsupport::kChildPipeFailed;
        }));
    }
    // The parent must drop its own write end: while one stays open, the pipe never reaches its end
    // and receiveAll could not finish.
    stored.closeWrite();
    // The tokens go out only after the last child is made, so that the saves overlap instead of
    // running one program after another.
    for (int writer = 0; writer < programs; ++writer)
        ASSERT_TRUE(gate.send(0));
    // Drained before the waits, because a child blocked on a full pipe could never exit.
    const std::vector<int> acknowledged = stored.receiveAll();
    for (const auto &child : children)
        EXPECT_TRUE(exitedNormally(child->wait()));

    std::map<int, int> savesOf;
    for (const int key : acknowledged)
        ++savesOf[key];
    EXPECT_EQ(savesOf.size(), size_t(kKeys));
    for (const auto &[key, saves] : savesOf)
        EXPECT_EQ(saves, 1) << "key " << key << " acknowledged " << saves << " times";

    using Key = std::tuple<QString, QString, QString, QString, QString, QString>;
    // The table is counted apart from the acknowledgements: a row written twice but reported once
    // would show only here.
    std::map<Key, int> storedTimes;
    const auto records = folder.folder.liveRecords(kYearTable);
    for (const auto &r : records)
        ++storedTimes[{r.at(u"KPOL"_qs), r.at(u"UTRV"_qs), r.at(u"KPK"_qs), r.at(u"KFK"_qs), r.at(u"KEKV"_qs),
                       r.at(u"SK"_qs)}];
    int twice = 0;
    for (const auto &[key, times] : storedTimes)
        twice += times > 1 ? 1 : 0;
    EXPECT_EQ(twice, 0) << "keys stored more than once";
    EXPECT_EQ(records.size(), size_t(3 + kKeys)); // the fixture's rows and one of each key
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreePrograms, YearRowsProcesses, ::testing::Values(2, 3));

} // namespace
