/*
 * Tests how the refined estimate is formed and when its prints may run. Forming adds the
 * ministry's and the main unit's changes to the yearly estimate, key by key, and writes a refined
 * table with the date of the latest change. The tests build the source tables in an
 * EstimateFolder, call formRefinedEstimate and read the written table back, together with the
 * recorded messages. A failed write must leave the earlier refined table untouched. The print test
 * replaces the forms with callbacks that record their arguments, so it checks the dispatch without
 * laying anything out.
 */
#include "estimates/exchangefixture.h"

#include "estimates/refined/refinedestimate.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cerrno>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

using Records = std::vector<std::map<QString, QString>>;

// Returns the first record with this KEKV as a pointer into the caller's list, valid only while
// that list lives, or null when there is none.
const std::map<QString, QString> *rowOf(const Records &records, const char *kekv)
{
    for (const auto &record : records) {
        if (record.at(u"KEKV"_qs) == QLatin1String(kekv))
            return &record;
    }
    return nullptr;
}

// The path is filled in with native separators, so the expected text must be converted the same
// way.
const QString kFormed = u8("message: Уточнений кошторис %1 зформовано!");

TEST(RefinedForming, SumsTheEstimateAndTheChangesOfEachKey)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> ministry;
        std::vector<fixtures::Row> mainUnit;
        // A negative result is still written; it adds a warning and a row in the table of negative
        // rows.
        bool negative;
        std::vector<std::tuple<const char *, const char *, const char *>> expected; // KEKV, SUTVG, DAGL
    };
    // In the second case 2210 gives 1000 - 200 + 50 = 850 and takes the later of its two change
    // dates, 2240 gives 30 + 5 = 35, and 2282 comes from a change alone. In the third, 1000 - 1200
    // = -200. A key without changes keeps the first day of the year as its date.
    const Case cases[] = {
        {"no change tables", {}, {}, false, {{"2210", "1000.00", "20260101"}, {"2240", "30.00", "20260101"}}},
        {"both changes on one key, a key of its own, a blank VTRV as 0",
         {changeRow(2210, "-200.00", "20260301"), changeRow(2240, "5.00", "20260115", "0")},
         {changeRow(2210, "50.00", "20260410"), changeRow(2282, "7.00", "20260205")},
         false,
         {{"2210", "850.00", "20260410"}, {"2240", "35.00", "20260115"}, {"2282", "7.00", "20260205"}}},
        {"a negative result",
         {changeRow(2210, "-1200.00", "20260301")},
         {},
         true,
         {{"2210", "-200.00", "20260301"}, {"2240", "30.00", "20260101"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addExchangeTemplates(folder);
        // The estimate row of 2240 has a blank VTRV while its change has "0". They add up to 35 in
        // one row only if blank counts as 0 in the key.
        std::map<QString, QString> blankVtrv = unitRow(2240, 10);
        blankVtrv[u"VTRV"_qs] = QString();
        blankVtrv[u"SUTVG"_qs] = u"30.00"_qs;
        // The 2250 row differs from the 2210 row in its last argument and is in none of the
        // expected lists, so forming has to leave it out.
        folder.addYearTable(kYearTable,
                            {amountRow(2210, 10, u"1000.00"_qs), estimateRow(blankVtrv),
                             amountRow(2250, 10, u"5.00"_qs, u"0"_qs)});
        // A change table is created only when the case has rows for it. The first case thus runs
        // with neither table, and their absence must not be an error.
        if (!c.ministry.empty())
            addChanges(folder, u"Zminv_26.dbf"_qs, c.ministry);
        if (!c.mainUnit.empty())
            addChanges(folder, u"Zmglv_26.dbf"_qs, c.mainUnit);
        RecordingMessages messages;
        EXPECT_TRUE(formRefinedEstimate(folder.dm(), 1));

        // The warning about negative amounts comes before the message that the table was formed.
        QStringList expectedMessages;
        if (c.negative)
            expectedMessages << u8("message: Увага! Уточнений кошторис містить рядки з від\"ємними сумами!");
        expectedMessages << kFormed.arg(QDir::toNativeSeparators(folder.file(u"UZvdb_26.dbf"_qs)));
        EXPECT_EQ(messages.shown, expectedMessages);
        const Records records = folder.liveRecords(u"UZvdb_26.dbf"_qs);
        // The equal count catches extra rows, and the lookup of each expected KEKV catches absent
        // ones.
        ASSERT_EQ(records.size(), c.expected.size());
        for (const auto &[kekv, sutvg, dagl] : c.expected) {
            const auto *row = rowOf(records, kekv);
            ASSERT_TRUE(row) << kekv;
            EXPECT_EQ(row->at(u"SUTVG"_qs), QLatin1String(sutvg)) << kekv;
            EXPECT_EQ(row->at(u"DAGL"_qs), QLatin1String(dagl)) << kekv;
            // The view compares the characters; comparing the bare pointers would compare
            // addresses.
            EXPECT_EQ(row->at(u"VTRV"_qs), QLatin1String(QByteArrayView(kekv) == "2240" ? "0" : "1")) << kekv;
        }
        // One key falls below zero in the negative case, so one row is expected there and none in
        // the others.
        EXPECT_EQ(folder.liveRecords(u"ZzdbUTmV.Dbf"_qs).size(), c.negative ? 1u : 0u);
    }
}

// Stands in for the write check of the table layer: an input/output error for the new refined
// table, and 0, meaning success, for other files.
int refuseNewRefined(const QString &path)
{
    return QFileInfo(path).fileName() == QLatin1String("ZzdbUNew.Dbf") ? EIO : 0;
}

TEST(RefinedForming, AFailureLeavesTheOldRefinedTable)
{
    EstimateFolder folder;
    addExchangeTemplates(folder);
    folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1000.00"_qs)});
    RecordingMessages messages;
    // The first forming has to succeed, since its table is what the failed one is compared with.
    ASSERT_TRUE(formRefinedEstimate(folder.dm(), 1));
    const QByteArray before = testsupport::readFile(folder.file(u"UZvdb_26.dbf"_qs));

    // The estimate changes to other amounts and a second row, so a table replaced in spite of the
    // failure would differ in its bytes.
    folder.addYearTable(kYearTable, {amountRow(2210, 10, u"3.00"_qs), amountRow(2240, 10, u"4.00"_qs)});
    dbf::testhooks::countWriteError = refuseNewRefined;
    // The hook is global. The guard clears it even when an assertion leaves the test early, so
    // later tests can write again.
    const auto unhook = qScopeGuard([] { dbf::testhooks::countWriteError = nullptr; });
    messages.shown.clear();
    EXPECT_FALSE(formRefinedEstimate(folder.dm(), 1));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(u"ZzdbUNew.Dbf"_qs)) << messages.shown[0].toStdString();
    EXPECT_EQ(testsupport::readFile(folder.file(u"UZvdb_26.dbf"_qs)), before);
}

TEST(RefinedForming, WithoutTheEstimateTableSaysWhichIsMissing)
{
    EstimateFolder folder;
    addExchangeTemplates(folder);
    RecordingMessages messages;
    // Kind 2 reads its own yearly table, and the error has to name that one.
    EXPECT_FALSE(formRefinedEstimate(folder.dm(), 2));
    EXPECT_EQ(messages.shown,
              QStringList{u8("error: Файл річного кошторису та помісячного плану Zkdb_26.dbf відсутній!")});
}

TEST(RefinedPrints, IndividualModeRunsTheFormsOnlyForOneKpol)
{
    EstimateFolder folder;
    addExchangeTemplates(folder);
    folder.dm().settings.Vrosp = u8("інд.");
    QStringList ran;
    // The callbacks note their name and arguments in ran, which shows which forms ran, in what
    // order and for which kind.
    RefinedPrints prints;
    prints.ShowR_ikoshtUzPr = [&](int kind) { ran << u"ikosht %1"_qs.arg(kind); };
    prints.ShowR_ikoshtzsfUzPr = [&](int kind) { ran << u"ikoshtzsf %1"_qs.arg(kind); };
    prints.ShowR_iplanUzPr = [&](int kind, int fund) { ran << u"iplan %1 %2"_qs.arg(kind).arg(fund); };
    EXPECT_TRUE(refinedPrintGiven(folder.dm(), prints, RefinedPrint::Estimate));
    // A set without callbacks offers no print, so the item counts as not given.
    EXPECT_FALSE(refinedPrintGiven(folder.dm(), RefinedPrints{}, RefinedPrint::SpecialPlan));

    // Changing KPOL makes a second unit in the same table. Individual mode prints one unit, so it
    // must refuse and say how many it found.
    fixtures::Row other = amountRow(2210, 10, u"1.00"_qs);
    other[3] = u"123"_qs; // KPOL
    folder.builder().addTable(u"UZkdb_26.dbf"_qs, fixtures::RefinedRowFieldList(),
                              {amountRow(2210, 10, u"1.00"_qs), other}, dbf::kLanguageByte1251);
    RecordingMessages messages;
    printRefined(folder.dm(), 2, prints, RefinedPrint::Estimate);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(messages.shown,
              QStringList{u8("error: Уточнений кошторис містить дані по 2 розпорядниках коштів. "
                             "Звіт формуватися не буде!")});

    EstimateFolder single;
    addExchangeTemplates(single);
    single.dm().settings.Vrosp = u8("інд.");
    single.builder().addTable(u"UZkdb_26.dbf"_qs, fixtures::RefinedRowFieldList(), {amountRow(2210, 10, u"1.00"_qs)},
                              dbf::kLanguageByte1251);
    // The annual item runs two forms, the estimate and then the special fund summary. The special
    // plan runs one form with kind 2 and fund 2. Nothing was recorded for the first folder, so the
    // list holds these calls alone.
    printRefined(single.dm(), 2, prints, RefinedPrint::Estimate);
    printRefined(single.dm(), 2, prints, RefinedPrint::SpecialPlan);
    EXPECT_EQ(ran, (QStringList{u"ikosht 2"_qs, u"ikoshtzsf 2"_qs, u"iplan 2 2"_qs}));
}

} // namespace
