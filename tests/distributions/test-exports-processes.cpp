// Two programs on one program folder exporting different marked rows at once,
// each to a folder of its own, through the export the register window calls.
// Children are forked, each with its own data module over the folder; they
// never run assertions and report through their exit code.

#include "distributions/exchange/exchangerows.h"
#include "orders/orderfixture.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/orders/orderexport.h"
#include "distributions/register/markedexport.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using distributiontests::DrRow;
using testsupport::Child;
using testsupport::exitedNormally;

namespace {

// Bounds the KPOL values too: program 1 gets 1001 to 1400 and program 2 gets 2001 to 2400. Above
// 1000 rows the two ranges would overlap, and a row in the wrong file could pass for one of its
// own.
constexpr int kRows = 400;
constexpr int kRounds = 3;
constexpr int kNotExported = 103;

// Initialised for the lambda's side effect: the exit code has its text before a test body forks a
// child.
const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kNotExported, "the export did not say the file was made");
    return true;
}();

// A marked row of an order as the register holds it.
DrRow orderRow()
{
    // KPOL is left out here because rowsOf adds it, the one value that differs between the rows.
    return {{"Kvkd", documents::op::Marked},
            {"Kvk", 350},
            {"Dagl", QDate(2026, 3, 5)},
            {"Nrgl", u"12"_s},
            {"Nlsa", QString::fromLatin1(distributiontests::kPayerIban)},
            {"Polut", u"Лікарня"_s},
            {"Nlsk", QString::fromLatin1(distributiontests::kRecipientIban)},
            {"Kekv", 2610},
            {"Kpk", 813},
            {"S0", QVariant::fromValue(data::Money::parse(u"10.00"))},
            {"Naz", u"зарплата"_s},
            {"Sk", 1},
            {"Budget", u"0100000000"_s}};
}

// The rows of one program: KPOL 1000·program + 1, 2, ...
std::vector<DrRow> rowsOf(const DrRow &base, int program)
{
    std::vector<DrRow> rows;
    for (int i = 1; i <= kRows; ++i)
        rows.push_back(distributiontests::with(base, {{"Kpol", program * 1000 + i}}));
    return rows;
}

// Keeps the order of the file, so comparing two results also catches reordered rows. Text that is
// not a number becomes 0 and shows up as a mismatch.
std::vector<int> kpolsOf(const std::vector<testsupport::RawRecord> &records)
{
    std::vector<int> kpols;
    for (const testsupport::RawRecord &record : records)
        kpols.push_back(record.at(u"KPOL"_s).trimmed().toInt());
    return kpols;
}

// One export under test. The test body puts each entry of kCases through the same rounds, so
// another export needs only a function of this shape and an entry there.
struct ExportCase {
    const char *name;
    // Exports the program's rows of a program folder into `chosen`; whether
    // it said the file was made.
    std::function<bool(const QString &folder, int program, const QString &chosen)> run;
};

// The file delivered for the chosen one: in the payer account's folder beside it.
QString delivered(const QString &chosen)
{
    // Only builds the path and does not look for the file: p1/x.dbf becomes p1/, then the payer
    // IBAN, then /x.dbf.
    const QFileInfo file(chosen);
    return file.path() + u'/' + QLatin1String(distributiontests::kPayerIban) + u'/' + file.fileName();
}

bool exportOrderRows(const QString &folder, int program, const QString &chosen)
{
    const std::unique_ptr<common::Tdm> dm = ordertests::orderModule(folder);
    distributiontests::appendRows(dm->dxMemR_OR, rowsOf(orderRow(), program));
    // Neither the chooser nor the recorder is passed to the export, so both are set up before the
    // call and stay in scope until its result is judged.
    testsupport::RecordingSaveChooser chooser;
    chooser.answers = {chosen};
    testsupport::RecordingMessages messages;
    // Success needs the export's own true and exactly one message, so an extra warning counts as
    // failure. The size check also guards shown[0].
    return distributions::exportOrder(*dm, QString::fromLatin1(distributiontests::kPayerIban))
        && messages.shown.size() == 1 && messages.shown[0].contains(u"зформовано!");
}

bool exportDistributionRows(const QString &folder, int program, const QString &chosen)
{
    // The NDI subfolder has to exist by now; the test body creates it before the first child
    // starts.
    common::Tdm dm(common::ProgramFolders{folder, folder + u"/NDI"_s});
    dm.OwnKpol = u"123456"_s;
    dm.ADOConnection2.open();
    dm.dxMemR_DR.open();
    // The base row is given the marked status before it is multiplied, so all 400 rows are up for
    // export.
    distributiontests::appendRows(dm.dxMemR_DR,
                                  rowsOf(distributiontests::with(distributiontests::allocationRow(),
                                                                 {{"Kvkd", documents::op::Marked}}),
                                         program));
    // Declared after dm, so the register is destroyed before the module it was built over.
    distributions::DistributionRegister reg(dm);
    reg.account = QString::fromLatin1(distributiontests::kPayerIban);
    testsupport::RecordingSaveChooser chooser;
    chooser.answers = {chosen};
    testsupport::RecordingMessages messages;
    return distributions::exportDistribution(reg) && messages.shown.size() == 1
        && messages.shown[0].contains(u"зформовано!");
}

const ExportCase kCases[] = {
    {"orders", exportOrderRows},
    {"distributions", exportDistributionRows},
};

// Turns the result into an exit code, the only thing the parent learns directly from the child;
// the rows themselves are checked from the delivered file.
int runInChild(const ExportCase &c, const QString &folder, int program, const QString &chosen)
{
    return c.run(folder, program, chosen) ? 0 : kNotExported;
}

} // namespace

TEST(ExportProcesses, TwoProgramsExportingOtherRowsAtOnceEachDeliverTheFileTheExportMakesAlone)
{
    for (const ExportCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // Shared by the lone exports and all rounds of one case, but made anew for the next case.
        testsupport::TempFolder program;
        ASSERT_TRUE(QDir(program.path()).mkdir(u"NDI"_s));
        testsupport::TempFolder alone;
        std::vector<QString> expected;
        for (int id : {1, 2}) {
            const QString chosen = alone.file(u"p%1/x.dbf"_s.arg(id));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(chosen).path()));
            // Waited for within the same pass, so program 2 starts only after program 1 has ended
            // and each reference file is made without competition.
            Child exporter("alone", [&] { return runInChild(c, program.path(), id, chosen); });
            ASSERT_TRUE(exitedNormally(exporter.wait())) << "program " << id << " alone";
            expected.push_back(delivered(chosen));
            // Without this count, two equally empty or short files would later compare as equal.
            ASSERT_EQ(testsupport::readBack(expected.back()).live.size(), size_t(kRows));
        }

        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            testsupport::TempFolder together;
            // Holds both children back until both exist; otherwise the first could finish its
            // export before the second was forked.
            testsupport::Pipe gate;
            auto exporter = [&](int id) {
                const QString chosen = together.file(u"p%1/x.dbf"_s.arg(id));
                QDir().mkpath(QFileInfo(chosen).path());
                // id and chosen are copied because they belong to the outer call, which has
                // returned by the time the child runs this. The rest lives in the enclosing loops
                // and is taken by reference.
                return [&, id, chosen] {
                    return gate.receive() ? runInChild(c, program.path(), id, chosen) : testsupport::kChildPipeFailed;
                };
            };
            Child first("program 1", exporter(1));
            Child second("program 2", exporter(2));
            // One send for each child, since each takes one value from the shared pipe.
            ASSERT_TRUE(gate.send(0) && gate.send(0));
            // EXPECT rather than ASSERT, so the second child is still waited for and reported when
            // the first fails.
            EXPECT_TRUE(exitedNormally(first.wait())) << "program 1";
            EXPECT_TRUE(exitedNormally(second.wait())) << "program 2";
            for (int id : {1, 2}) {
                const std::vector<testsupport::RawRecord> got =
                    testsupport::readBack(delivered(together.file(u"p%1/x.dbf"_s.arg(id)))).live;
                // The reference files were pushed in id order, so program 1 is at index 0.
                const std::vector<testsupport::RawRecord> single = testsupport::readBack(expected[id - 1]).live;
                // The KPOL lists come first because they show which rows are missing, foreign or
                // out of order; the full comparison below covers the other fields.
                EXPECT_EQ(kpolsOf(got), kpolsOf(single)) << "program " << id;
                EXPECT_TRUE(got == single) << "program " << id << ": the records differ from the export alone";
            }
        }
    }
}
