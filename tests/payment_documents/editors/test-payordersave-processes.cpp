// Two programs saving payment instructions of one account into one folder at
// once, each through the editor's save with the number its register
// proposes. Children are forked, each with its own data module over the
// folder; they never run assertions and report through their exit code.

#include "payment_documents/payorderfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/childprocess.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/payordersave.h"
#include "platform/core/clock.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace payment_documents;
using namespace registertests;
using namespace payordertests;
using namespace Qt::StringLiterals;
using testsupport::Child;
using testsupport::exitedNormally;

namespace {

constexpr int kSaves = 200;
constexpr int kSaveRefused = 103;

const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kSaveRefused, "a save was refused");
    return true;
}();

// The purpose naming the writer and its save, read back from NAZ.
QString purposeOf(int writer, int save)
{
    return u"Повернення %1/%2"_s.arg(writer).arg(save);
}

// The saves of one program, as its editor makes them: the number the
// register proposed, then after each save the one after the number stored.
int saveInstructions(const QString &folder, int writer)
{
    common::Tdm dm(common::ProgramFolders{folder, folder + u"/NDI"_s});
    dm.settings.BudgetVidB = u"ДБ"_s;
    dm.ADOConnection2.open();
    DocumentRegister reg(dm);
    reg.account = RegisterFolder::kAccount;
    reg.fundCode = u"1"_s;
    reg.periodKind = PeriodKind::Year;
    reg.stDa = QDate(qz::today().year(), 1, 1);
    reg.FinDA = QDate(qz::today().year(), 12, 31);
    testsupport::RecordingMessages messages;
    loadPaymentInstructions(reg);
    reg.refreshNextNd();

    PayOrderFields f = validInstruction();
    f.kind = kKindOtherClients;
    f.number = reg.NextNd.trimmed().toLongLong();
    for (int save = 0; save < kSaves; ++save) {
        f.purpose = purposeOf(writer, save);
        data::Money remainder;
        if (!SavePayOrder(reg, f, remainder)) {
            fprintf(stderr, "writer %d, save %d: %s\n", writer, save, qPrintable(messages.shown.join(u'\n')));
            return kSaveRefused;
        }
        f.number += 1;
    }
    return 0;
}

} // namespace

TEST(PayOrderSaveProcesses, TwoProgramsSavingAtOnceStoreEveryInstructionUnderANumberOfItsOwn)
{
    RegisterFolder folder;
    const QString path = QFileInfo(folder.file(u"QZ.DBF"_s)).path();
    testsupport::Pipe gate;
    auto writer = [&](int id) {
        return [&, id] { return gate.receive() ? saveInstructions(path, id) : testsupport::kChildPipeFailed; };
    };
    Child first("writer 1", writer(1));
    Child second("writer 2", writer(2));
    ASSERT_TRUE(gate.send(0) && gate.send(0));
    EXPECT_TRUE(exitedNormally(first.wait())) << "writer 1";
    EXPECT_TRUE(exitedNormally(second.wait())) << "writer 2";

    const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
    EXPECT_EQ(stored.live.size(), size_t(2 * kSaves));
    std::map<QByteArray, int> numbers;
    std::set<QByteArray> purposes;
    for (const RawRecord &r : stored.live) {
        EXPECT_EQ(r.at(u"ND"_s).size(), 10);
        ++numbers[r.at(u"ND"_s)];
        purposes.insert(r.at(u"NAZ"_s).trimmed());
    }
    for (const auto &[nd, times] : numbers)
        EXPECT_EQ(times, 1) << "number " << nd.trimmed().toStdString() << " is stored " << times << " times";
    for (int id : {1, 2}) {
        for (int save = 0; save < kSaves; ++save)
            EXPECT_TRUE(purposes.count(cp866Field(purposeOf(id, save), 0))) << "writer " << id << ", save " << save;
    }
}
