// Programs on one program folder running estimate formings at once, each
// with its own data module: every program's formed table, read back through
// its own connection, is the table the same forming makes alone. Children
// are forked; they never run assertions and report through their exit code.

#include "estimates/planfixture.h"

#include "estimates/forming/consolidatedestimate.h"
#include "estimates/forming/planforming.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "support/childprocess.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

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

// Each child forms its table this many times in a row, so the later rounds can meet the other
// program at a different stage of its own forming.
constexpr int kRounds = 3;
constexpr int kOtherTable = 104;
constexpr int kRefused = 105;

// The lambda runs when this constant is initialised, so both exit codes have their names before a
// test waits for a child. The value itself carries nothing.
const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kOtherTable, "a program's formed table differs from the one formed alone");
    testsupport::nameExitCode(kRefused, "a forming said it failed");
    return true;
}();

// A step that forms a work table, and that table.
struct Forming {
    // Used both as the child's name and as the start of what the child writes to stderr.
    const char *name;
    QString table;
    std::function<bool(common::Tdm &)> run;
};

const Forming kConsolidatedEstimate{"the consolidated estimate forming", QStringLiteral("ZdbrTmp.Dbf"),
                                    [](common::Tdm &dm) { return acFormKoshtV2(dm, 1); }};
// The gauge is local to the lambda, so every run records into a fresh one and the two formings
// keep the same signature.
const Forming kPlan{"the consolidated plan forming", QStringLiteral("ZdbmTmp.Dbf"), [](common::Tdm &dm) {
                        testsupport::RecordingGauge gauge;
                        return acFormPlan(dm, gauge, 1, QStringLiteral("ZF"));
                    }};

// Twelve programmes of three departments, each with annual (10) and
// general-fund plan (11) rows of eight economic codes.
std::vector<fixtures::Row> yearRows()
{
    // Gives 3 x 4 x 8 x 2 = 192 rows. Departments 3501000 and 3502000 both get KVK 350 and 3601000
    // gets 360, while KPOL 350021 to 350024 repeats in each department, so KPK is what tells the
    // programmes apart.
    std::vector<fixtures::Row> rows;
    for (const qint64 department : {3501000, 3502000, 3601000}) {
        for (int programme = 1; programme <= 4; ++programme) {
            for (int kekv = 2110; kekv < 2190; kekv += 10) {
                for (const int sk : {10, 11}) {
                    // The amount names its programme and code: programme 3 with code 2140 gives
                    // 340.00. It is the same for SK 10 and 11, and for the same programme number
                    // in another department.
                    const QString amount = QStringLiteral("%1.00").arg(programme * 100 + kekv % 100);
                    rows.push_back(estimateRow({{u"BUDGET"_qs, u"2650000000"_qs},
                                                {u"SRK"_qs, u"2"_qs},
                                                {u"KVK"_qs, QString::number(department / 10000)},
                                                {u"KPOL"_qs, QString::number(350020 + programme)},
                                                {u"UTRV"_qs, u"26"_qs},
                                                {u"VTRV"_qs, u"1"_qs},
                                                {u"KPK"_qs, QString::number(department + programme * 10)},
                                                {u"KFK"_qs, u"0"_qs},
                                                {u"KEKV"_qs, QString::number(kekv)},
                                                {u"SK"_qs, QString::number(sk)},
                                                {u"SUTVG"_qs, amount},
                                                {u"SUTVR"_qs, amount},
                                                {u"SUTV1"_qs, amount}}));
                }
            }
        }
    }
    return rows;
}

// The folder both formings work on.
void addFormingFiles(EstimateFolder &folder)
{
    // The year table gets the rows above. The template and the other two year tables are there but
    // empty, so the amounts in a formed table don't come from them.
    addPlanFiles(folder);
    folder.builder().addTable(u"Zzdbr.Dbf"_qs, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
    folder.addYearTable(kYearTable, yearRows());
    folder.addYearTable(u"Zkdb_26.dbf"_qs, {});
    folder.addYearTable(u"Zpdb_26.dbf"_qs, {});
}

// The parent and every child build their module here, so a difference between two formed tables
// can't come from different settings.
std::unique_ptr<common::Tdm> formingModule(const QString &folder)
{
    std::unique_ptr<common::Tdm> dm = estimateModule(folder);
    dm->settings.BudgetVidB = u8("ДБ");
    return dm;
}

// The live rows of the table in file order, read through the program's own
// connection, each as its values joined by "|".
QStringList formedRows(common::Tdm &dm, const QString &table)
{
    // No ORDER BY is given on purpose: the rows are compared as an ordered list, so a table with
    // the same rows in another order counts as different.
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT * FROM %1").arg(sql::quoteTableName(table)));
    query.open();
    QStringList rows;
    for (int row = 0; row < query.rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < query.columnCount(); ++column)
            values << query.value(row, column).toString();
        rows << values.join(u'|');
    }
    return rows;
}

// Runs the forming `kRounds` times once the gate opens, each time comparing
// the table with `alone`.
int formAtOnce(const QString &folder, const Forming &forming, const QStringList &alone, const Pipe &gate)
{
    // The module is made in the child, which gives it its own connection, and before the gate, so
    // that the time spent opening it doesn't keep the formings from overlapping.
    const std::unique_ptr<common::Tdm> dm = formingModule(folder);
    testsupport::RecordingMessages messages;
    if (!gate.receive())
        return testsupport::kChildPipeFailed;
    for (int round = 0; round < kRounds; ++round) {
        if (!forming.run(*dm)) {
            fprintf(stderr, "%s: %s\n", forming.name, qPrintable(messages.shown.join(u'\n')));
            return kRefused;
        }
        const QStringList formed = formedRows(*dm, forming.table);
        if (formed != alone) {
            // The rows are compared whole but only their numbers are printed, so two equal counts
            // here mean that the contents or the order differ.
            fprintf(stderr, "%s, round %d: %lld rows instead of %lld\n", forming.name, round + 1,
                    static_cast<long long>(formed.size()), static_cast<long long>(alone.size()));
            return kOtherTable;
        }
    }
    return 0;
}

// Each case first makes the expected tables with one module in the parent, then lets one child per
// forming repeat its forming on the same folder while the others do the same.
TEST(FormingProcesses, EachProgramFormsTheTableTheFormingMakesAlone)
{
    const struct {
        const char *name;
        std::vector<Forming> formings;
    } cases[] = {
        {"two consolidated estimate formings", {kConsolidatedEstimate, kConsolidatedEstimate}},
        {"the estimate and the plan forming, both making \"KpkTmp.Dbf\"", {kConsolidatedEstimate, kPlan}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addFormingFiles(folder);
        std::vector<QStringList> alone;
        {
            // The scope closes the parent's module before the children are made, so they inherit
            // no open connection and the parent isn't a further program at work on the folder.
            const std::unique_ptr<common::Tdm> dm = formingModule(folder.path());
            testsupport::RecordingMessages messages;
            for (const Forming &forming : c.formings) {
                ASSERT_TRUE(forming.run(*dm)) << messages.shown.join(u'\n').toStdString();
                alone.push_back(formedRows(*dm, forming.table));
                // Two empty tables would compare equal and prove nothing, so the table must have
                // more rows than there are programmes.
                ASSERT_GT(alone.back().size(), 12) << forming.name;
            }
        }

        // One pipe serves all the children. Nothing is sent until every child has been made, so
        // the first can't finish its forming before the last one exists.
        Pipe gate;
        std::vector<std::unique_ptr<Child>> children;
        for (size_t program = 0; program < c.formings.size(); ++program) {
            children.push_back(std::make_unique<Child>(c.formings[program].name, [&] {
                return formAtOnce(folder.path(), c.formings[program], alone[program], gate);
            }));
        }
        // One value for each child, since formAtOnce receives exactly once.
        for (size_t program = 0; program < c.formings.size(); ++program)
            ASSERT_TRUE(gate.send(0));
        // EXPECT rather than ASSERT, so that one failing child doesn't keep the others from being
        // waited for and reported.
        for (const auto &child : children)
            EXPECT_TRUE(exitedNormally(child->wait()));
    }
}

} // namespace
