/*
 * Checks what choosing an estimate kind does to the folder of year tables. One test derives the
 * table names from the prefix arrays, then runs chooseKind in both modes and compares the folder's
 * file list before and after. The other gives it a table that already exists under another letter
 * case, then takes a template away and expects an error with no table left behind.
 */
#include "estimates/estimatefixture.h"

#include "estimates/core/estimatekinds.h"

#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "support/recordingmessages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

namespace {

// Each kind with the names of its year tables in 2026 and the tables the kind
// choice copies from the templates in consolidated and individual mode.
struct KindCase {
    int kind;
    const char *estimate;
    const char *schedule;
    const char *change;
    const char *changeTotal;
    // Compared as ordered lists, so the names must stand in the sorted order in which QDir returns
    // them.
    QStringList madeConsolidated;
    QStringList madeIndividual;
};

TEST(KindChoice, NamesTheYearTablesAndCopiesTheTemplatesOfTheKindAndMode)
{
    const KindCase cases[] = {
        {1,
         "Zvdb_26.dbf",
         "Rvdb_26.dbf",
         "Zminv_26.dbf",
         "Zmglv_26.dbf",
         {u"Zvdb_26.dbf"_qs},
         {u"Zvdb_26.dbf"_qs, u"Zvdbf_26.dbf"_qs}},
        {2, "Zkdb_26.dbf", "Rkdb_26.dbf", "Zmink_26.dbf", "Zmglk_26.dbf", {u"Zkdb_26.dbf"_qs}, {u"Zkdb_26.dbf"_qs}},
        {3, "Zpdb_26.dbf", "Rpdb_26.dbf", "Zminp_26.dbf", "Zmglp_26.dbf", {u"Zpdb_26.dbf"_qs}, {u"Zpdb_26.dbf"_qs}},
    };
    const QString year = QStringLiteral("2026");
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds count from 1 and the prefix arrays from 0, so kind 3 reads element 2.
        const std::size_t k = std::size_t(c.kind - 1);
        EXPECT_EQ(common::YearTableName(QLatin1String(common::kEstimatePrefixes[k]), year), QLatin1String(c.estimate));
        EXPECT_EQ(common::YearTableName(QLatin1String(common::kSchedulePrefixes[k]), year), QLatin1String(c.schedule));
        EXPECT_EQ(common::YearTableName(QLatin1String(common::kChangePrefixes[k]), year), QLatin1String(c.change));
        EXPECT_EQ(common::YearTableName(QLatin1String(common::kChangeTotalPrefixes[k]), year),
                  QLatin1String(c.changeTotal));
        for (const bool individual : {false, true}) {
            SCOPED_TRACE(individual ? "інд." : "звед.");
            testsupport::RecordingMessages messages;
            // A new folder for each mode: a table made in the consolidated pass would otherwise
            // count as already present in the individual one.
            EstimateFolder folder;
            folder.dm().settings.Vrosp = individual ? QStringLiteral("інд.") : QStringLiteral("звед.");
            const QStringList before = QDir(folder.path()).entryList(QDir::Files);

            chooseKind(folder.dm(), c.kind);

            QStringList made = QDir(folder.path()).entryList(QDir::Files);
            // What remains after taking away the earlier names is what chooseKind made.
            for (const QString &name : before)
                made.removeAll(name);
            EXPECT_EQ(made, individual ? c.madeIndividual : c.madeConsolidated);
        }
    }
}

TEST(KindChoice, ExistingTableIsKeptAndAMissingTemplateLeavesNoTable)
{
    testsupport::RecordingMessages messages;
    EstimateFolder folder;
    folder.addYearTable(QStringLiteral("ZVDB_26.DBF"), {estimateRow({{u"KPOL"_qs, u"350021"_qs}})});
    chooseKind(folder.dm(), 1);
    // The one record shows that the table was not replaced by a copy of the template; the next
    // check shows that no second table appeared beside it under the usual spelling.
    EXPECT_EQ(folder.liveRecords(QStringLiteral("ZVDB_26.DBF")).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Zvdb_26.dbf"))));

    QFile::remove(folder.file(QStringLiteral("Zzdb.Dbf")));
    EXPECT_THROW(chooseKind(folder.dm(), 2), qz::Error);
    // Name filters of QDir ignore case by default, so a leftover table is found however its name
    // is spelled.
    EXPECT_EQ(QDir(folder.path()).entryList({u"Zkdb*"_qs}, QDir::Files), QStringList());
}

} // namespace
