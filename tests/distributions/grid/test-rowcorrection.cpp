/*
 * Checks the rules for cell values and the writing of accepted values, from the bare rule check up
 * to edits through the grid and removal of rows. The first test calls ListCorrection directly and
 * compares the error texts; the others go through GridFolder and compare the row in dxMemR_DR with
 * its record in "Vdd.dbf". Both sides are examined because a refused edit or failed removal must
 * leave them as they were, while an accepted edit may also change dependent fields such as S0,
 * NAZB or POLUT.
 */
#include "distributions/grid/gridfixture.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "distributions/core/distributiontables.h"
#include "distributions/grid/cellchecks.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "support/dbfreadback.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using distributions::ListCorrection;
using distributiontests::GridFolder;
using distributiontests::GridRow;

// Begins with \r because it follows the row prefix, which ends in another.
const QString kBoth = QStringLiteral("\rОдночасно не можна вводити суми на фінансування та оплату рахунків!");

// Row 1 is served by the regional office of the organ code 2601, row 2 by
// another; row 1 finances 5.00.
std::vector<GridRow> twoOffices()
{
    // The tests count these rows from 0: index 0 is the row of office 26 with bank, account and
    // 5.00 in S1, and index 1 the row of office 30 without them.
    return {GridRow{}, GridRow{.utrv = 30, .kpol = 200, .mfo = 0, .nlsk = "", .s1 = "0"}};
}

// Each case runs one field's rule on a proposed value against a stored row, under a given level
// and budget kind. The same value can pass or fail by context: Mfo 0 is refused in row 0 at level
// 2, but passes there at level 1, and passes in row 1 at level 2 because that row belongs to
// another office.
TEST(DistributionCellChecks, EveryRuleOfTheFields)
{
    struct Case {
        const char *field;
        QVariant value;
        int row;
        const char *level;
        const char *vidB;
        const char *failure; // after "Запис №<n>\r"; "" passes
    };
    const QString iban = QString::fromLatin1(distributiontests::kIban);
    // The rule check gets amounts as Money here, whereas the edits through the grid below hand
    // over text.
    const auto money = [](const char *text) {
        return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
    };
    // Neighbouring cases differ in one thing so that a failure points at one rule. The account
    // 26007233566001 is refused by itself, differing from the row's own in the fifth digit, yet it
    // is accepted inside the IBAN, which also carries bank 322313. The tax id 14360571 differs
    // from a valid one in its last digit. S2 of 3.00 is refused in row 0, where S1 is 5.00, and
    // passes in row 1, where S1 is 0.
    const Case cases[] = {
        {"Utrv", 0, 0, "2", "ДБ", "\rВідсутній код ГУТРВ !"},
        {"Utrv", 99, 0, "2", "ДБ", "\rКод ГУТРВ відсутній в довіднику!"},
        {"Utrv", 30, 0, "2", "ДБ", ""},
        {"Vtrv", 9, 0, "2", "ДБ", "\rКод УТРВ відсутній в довіднику!"},
        {"Vtrv", 5, 0, "3", "ДБ", ""},
        {"Vtrv", 9, 0, "1", "ДБ", ""},
        {"Kpol", 0, 0, "2", "ДБ", "\rВідсутній код одержувача(КПОЛ) !"},
        {"Kpol", 300, 0, "2", "ДБ", "\rНе вірний код одержувача(КПОЛ)!"},
        {"Kpol", 200, 0, "2", "ДБ", ""},
        {"Mfo", 0, 0, "2", "ДБ", "\rВідсутній код МФО!"},
        {"Mfo", 0, 0, "1", "ДБ", ""},
        {"Mfo", 0, 1, "2", "ДБ", ""}, // another regional office: no bank needed
        {"Mfo", 111111, 1, "1", "ДБ", "\rКод МФО відсутній в довіднику банків!"},
        {"Mfo", 322313, 1, "2", "ДБ", ""},
        {"Nlsk", QStringLiteral("26005"), 0, "2", "ДБ", "\rНе повністю заданий рахунок!"},
        {"Nlsk", QStringLiteral("26007233566001"), 0, "2", "ДБ", "\rПомилка значення рахунку!"},
        {"Nlsk", QStringLiteral("26005233566001"), 0, "2", "ДБ", ""},
        {"Nlsk", iban, 0, "2", "ДБ", ""},                                    // an IBAN of the row's bank
        {"Nlsk", iban, 1, "2", "ДБ", "\rПомилка значення рахунку!"},         // the row has no bank
        {"Nlsk", QStringLiteral(" "), 0, "2", "ДБ", "\rВідсутній рахунок!"}, // own regional office
        {"Nlsk", QStringLiteral(" "), 1, "2", "ДБ", ""},
        {"Nlsk", QStringLiteral(" "), 0, "1", "ДБ", ""},
        {"Kokpo", QStringLiteral(" "), 0, "2", "ДБ", "\rВідсутній ідентифікаційний код!"},
        {"Kokpo", QStringLiteral("14360571"), 0, "2", "ДБ", "\rПомилка в ідентифікаційному коді одержувача!"},
        {"Kokpo", QStringLiteral("00032129"), 0, "2", "ДБ", ""},
        {"Polut", QStringLiteral("  "), 0, "2", "ДБ", "\rВідсутня назва одержувача!"},
        {"Polut", QVariant(), 0, "2", "ДБ", "\rВідсутня назва одержувача!"},
        {"Kpk", 0, 0, "2", "ДБ", "\rВідсутній КПК!"},
        {"Kpk", 3509999, 0, "2", "ДБ", "\rВведений КПК відсутній в довіднику!"},
        {"Kpk", 3501020, 0, "2", "ДБ", ""},
        {"Kpk", 3501020, 0, "2", "ПКВМБ", "\rВведений КПК відсутній в довіднику!"}, // not a local programme code
        {"Kpk", 0, 0, "2", "ТКВМБ", ""},
        {"Kfk", 0, 0, "2", "ТКВМБ", "\rВідсутній КФК!"},
        {"Kfk", 250404, 0, "2", "ТКВМБ", "\rВведений КФК відсутній в довіднику!"},
        {"Kfk", 0, 0, "2", "ДБ", ""},
        {"Kekv", 0, 0, "2", "ДБ", "\rВідсутній КЕКВ!"},
        {"Kekv", 9999, 0, "2", "ДБ", "\rВведений КЕКВ відсутній в довіднику!"},
        {"Kekv", 2240, 0, "2", "ДБ", ""},
        {"S2", money("3.00"), 0, "2", "ДБ", "\rОдночасно не можна вводити суми на фінансування та оплату рахунків!"},
        {"S2", money("0"), 0, "2", "ДБ", ""},
        {"S2", money("3.00"), 1, "2", "ДБ", ""},
        {"S1", money("2.00"), 0, "2", "ДБ", ""},
        {"Naz", QStringLiteral(""), 0, "2", "ДБ", ""},
    };
    // One folder serves the whole table, so the cases count on the check leaving the rows
    // unchanged: the S2 cases, for example, need S1 of row 0 to be still 5.00.
    GridFolder folder(twoOffices());
    common::Tdm &dm = folder.dm();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 row %3 level %4 %5")
                         .arg(QLatin1String(c.field), c.value.toString())
                         .arg(c.row)
                         .arg(QLatin1String(c.level), QString::fromUtf8(c.vidB))
                         .toStdString());
        dm.settings.cxRiv = QLatin1String(c.level);
        dm.settings.BudgetVidB = QString::fromUtf8(c.vidB);
        // Built anew for each case, after the settings, because both the stored rows and the rules
        // are derived from the data module's settings.
        const ListCorrection checks(dm.ADOConnection2, dm.dxMemR_DR,
                                    distributions::distributionStoredRows(dm.settings.BudgetVidB),
                                    distributions::distributionCellRules(dm));
        QString failure;
        // A passing check returns normally and leaves the text empty, which is what a case with an
        // empty failure expects.
        try {
            checks.check(QLatin1String(c.field), c.value, c.row);
        } catch (const qz::Error &error) {
            failure = error.message();
        }
        const QString expected = QString::fromUtf8(c.failure);
        // The message counts rows from 1, so a failure in row 0 begins with "Запис №1". The prefix
        // is added just when a failure is expected.
        EXPECT_EQ(failure, expected.isEmpty() ? QString() : QStringLiteral("Запис №%1\r").arg(c.row + 1) + expected);
    }
}

// One row may carry an amount in S1 or in S2, but not in both. The row starts with 5.00 in S1, so
// 3.00 in S2 has to wait until S1 is zero.
TEST(DistributionRowCorrection, AnAmountBesideTheOtherIsRefusedUntilThatIsZero)
{
    GridFolder folder({GridRow{}});
    EXPECT_FALSE(folder.type(0, "S2", QStringLiteral("3.00")));
    EXPECT_EQ(folder.messages.shown, QStringList{QStringLiteral("error: Запис №1\r") + kBoth});
    EXPECT_EQ(folder.stored(0, "S2"), QStringLiteral("0.00"));
    EXPECT_TRUE(folder.dm().dxMemR_DR.value(0, u"S2").value<data::Money>().isZero());

    // The order matters: with S1 still at 5.00 the second edit would be refused as above.
    ASSERT_TRUE(folder.type(0, "S1", QStringLiteral("0")));
    ASSERT_TRUE(folder.type(0, "S2", QStringLiteral("3.00")));
    EXPECT_EQ(folder.stored(0, "S1"), QStringLiteral("0.00"));
    EXPECT_EQ(folder.stored(0, "S2"), QStringLiteral("3.00"));
    // S0 follows the two amounts: 0 in S1 and 3.00 in S2 give 3.00.
    EXPECT_EQ(folder.stored(0, "S0"), QStringLiteral("3.00"));
}

// Follows accepted edits into the file and the row, including the fields that change along with
// the typed one. Being accepted does not mean that something is written: an emptied Kpk keeps
// 3501010, and Vtrv typed at level 1 stays 0.
TEST(DistributionRowCorrection, WritesWhatTheCellsTake)
{
    struct Written {
        const char *field;
        const char *stored; // in "Vdd.dbf"
        const char *shown;  // in the row on screen; nullptr: not compared
    };
    struct Case {
        const char *name;
        const char *level;
        int row;
        const char *column;
        const char *typed;
        std::vector<Written> written;
    };
    // The bank code cases use row 1 because at level 2 row 0 must have a bank, so a code that
    // turns into 0 would be refused there. Typed Ukrainian і is expected in the file as Latin i.
    // The bank name shows both spellings: Latin in the file, Ukrainian on screen.
    const Case cases[] = {
        {"clearing S1 writes 0 to S1 and S0", "2", 0, "S1", "", {{"S1", "0.00", "0"}, {"S0", "0.00", nullptr}}},
        {"clearing КПК keeps the code", "2", 0, "Kpk", "", {{"KPK", "3501010", "3501010"}}},
        {"Kpol writes the recipient's name and code",
         "2",
         0,
         "Kpol",
         "200",
         {{"KPOL", "200", "200"}, {"POLUT", "Лiкарня 2", "Лiкарня 2"}, {"KOKPO", "00032129", "00032129"}}},
        {"a one-character bank code writes 0 and no bank name",
         "2",
         1,
         "Mfo",
         "5",
         {{"MFO", "0", "0"}, {"NAZB", "", ""}}},
        {"a bank code writes its name",
         "2",
         1,
         "Mfo",
         "322313",
         {{"MFO", "322313", nullptr}, {"NAZB", "Банк Iнвест", "Банк Інвест"}}},
        {"a regional office writes its name",
         "2",
         0,
         "Utrv",
         "30",
         {{"UTRV", "30", "30"}, {"NOB", "ГУ Київ", "ГУ Київ"}}},
        {"at level 1 a typed Vtrv writes nothing", "1", 0, "Vtrv", "5", {{"VTRV", "0", "0"}}},
        {"a note in the letters of the table", "2", 0, "Naz", "Примітка і", {{"NAZ", "Примiтка i", nullptr}}},
        {"an IBAN of the row's bank",
         "2",
         0,
         "Nlsk",
         distributiontests::kIban,
         {{"NLSK", distributiontests::kIban, nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GridRow> rows = twoOffices();
        // Gives row 1 a bank, so that the one-character code has a nonzero value to replace with
        // 0.
        rows[1].mfo = 322313;
        // A new folder for each case, since the edits change both the file and the rows.
        GridFolder folder(rows);
        folder.dm().settings.cxRiv = QLatin1String(c.level);
        EXPECT_TRUE(folder.type(c.row, c.column, QString::fromUtf8(c.typed)));
        EXPECT_EQ(folder.messages.shown, QStringList());
        for (const Written &w : c.written) {
            SCOPED_TRACE(w.field);
            EXPECT_EQ(folder.stored(c.row, w.field), QString::fromUtf8(w.stored));
            if (w.shown) {
                EXPECT_EQ(folder.dm().dxMemR_DR.value(c.row, QString::fromLatin1(w.field)).toString().trimmed(),
                          QString::fromUtf8(w.shown));
            }
        }
    }
}

// A refusal must be complete: the edit returns false, one error is shown, and both the record and
// the row keep the old value.
TEST(DistributionRowCorrection, RefusedValuesLeaveFileAndRow)
{
    struct Case {
        const char *column;
        QString typed;
        const char *field;
    };
    // The three values fail for different reasons: the first as an amount, the second by its
    // length, since 39 letters take 39 bytes in CP866, and the third in the dictionary lookup.
    const Case cases[] = {
        {"S1", QStringLiteral("5,50"), "S1"},     // a decimal comma
        {"Polut", QString(39, u'Я'), "POLUT"},    // wider than the field
        {"Kekv", QStringLiteral("9999"), "KEKV"}, // not in the dictionary
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        GridFolder folder({GridRow{}});
        // Both sides are read before the edit, so the comparison needs no knowledge of how the row
        // was stored.
        const QString before = folder.stored(0, c.field);
        const QVariant shown = folder.dm().dxMemR_DR.value(0, QString::fromLatin1(c.column));
        EXPECT_FALSE(folder.type(0, c.column, c.typed));
        // An ASSERT, because the next line takes the first message and must not run on an empty
        // list.
        ASSERT_EQ(folder.messages.shown.size(), 1);
        EXPECT_TRUE(folder.messages.shown[0].startsWith(u"error: ")) << folder.messages.shown[0].toStdString();
        EXPECT_EQ(folder.stored(0, c.field), before);
        EXPECT_EQ(folder.dm().dxMemR_DR.value(0, QString::fromLatin1(c.column)), shown);
    }
}

// Two rows can agree in the values that identify a record, and an edit or removal of the first
// must then leave the second alone. The second record is compared as a whole, so a change to any
// of its fields would show.
TEST(DistributionRowCorrection, RowsOfOneKeyAreChangedAndRemovedOneAtATime)
{
    struct Case {
        const char *name;
        std::vector<GridRow> rows;
    };
    // In the first case the rows differ in the programme code alone, in the second in the
    // recipient and the amount while the tax id is empty.
    const Case cases[] = {
        {"one recipient and KEKV under two programme codes", {GridRow{}, GridRow{.kpk = 3501020}}},
        {"transfers without KOKPO of one KEKV and KPK",
         {GridRow{.kpol = 100, .kokpo = "", .s1 = "0", .s2 = "1.00"},
          GridRow{.kpol = 200, .kokpo = "", .s1 = "0", .s2 = "2.00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridFolder folder(c.rows);
        const QString vdd = folder.file(QStringLiteral("Vdd.dbf"));
        const testsupport::RawRecord other = testsupport::readBack(vdd).live.at(1);

        ASSERT_TRUE(folder.type(0, "Naz", QStringLiteral("перший")));
        // The second edit has to find the record again after the first one has changed it, and it
        // changes KEKV itself, which the removal below then has to cope with.
        ASSERT_TRUE(folder.type(0, "Kekv", QStringLiteral("2240")));
        testsupport::ReadBack back = testsupport::readBack(vdd);
        EXPECT_EQ(back.live.at(0).at(QStringLiteral("KEKV")).trimmed(), "2240");
        EXPECT_EQ(back.live.at(1), other);

        folder.messages.answers = {true};
        folder.dm().dxMemR_DR.setCurrentRow(0);
        EXPECT_TRUE(folder.correction->removeCurrentRow());
        back = testsupport::readBack(vdd);
        ASSERT_EQ(back.live.size(), 1u);
        // With the first record deleted, the second moves from index 1 to index 0 of the live
        // list. For the same reason stored(), which indexes that list by RecNo, is not used here.
        EXPECT_EQ(back.live.at(0), other);
        ASSERT_EQ(back.deleted.size(), 1u);
        EXPECT_EQ(back.deleted.at(0).at(QStringLiteral("KVKD")), "3");
    }
}

// The row is matched to its record by the values it shows. Once the file says 2240 in KEKV and the
// row still says 2210, no record fits, and the edit is refused instead of overwriting the change.
TEST(DistributionRowCorrection, RecordChangedBehindTheGridIsNotWritten)
{
    GridFolder folder({GridRow{}});
    sql::Query change(&folder.dm().ADOConnection2);
    change.setSql(QStringLiteral(R"(UPDATE "Vdd.dbf" SET KEKV = 2240)"));
    // Exactly one record must have changed, otherwise the refusal below would prove nothing.
    ASSERT_EQ(change.execute(), 1);
    // Read after the direct update, so the comparison shows that the refused edit added nothing to
    // it.
    const testsupport::RawRecord before = testsupport::readBack(folder.file(QStringLiteral("Vdd.dbf"))).live.at(0);

    EXPECT_FALSE(folder.type(0, "Naz", QStringLiteral("нова")));
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown[0].startsWith(u"error: У файлі Vdd.dbf немає запису з ключем"))
        << folder.messages.shown[0].toStdString();
    EXPECT_EQ(testsupport::readBack(folder.file(QStringLiteral("Vdd.dbf"))).live.at(0), before);
    // The note typed on screen is taken back as well, leaving the field empty as it was stored.
    EXPECT_EQ(folder.dm().dxMemR_DR.value(0, u"Naz").toString(), QString());
}

// A mark lives in the memory table alone. The edit must neither write it to the file, where KVKD
// stays 0, nor lose it from the row.
TEST(DistributionRowCorrection, MarkedRowIsWrittenAndStaysMarked)
{
    GridFolder folder({GridRow{}});
    data::MemTable &rows = folder.dm().dxMemR_DR;
    documents::setStatus(rows, 0, u"Kvkd", documents::op::Marked);
    ASSERT_TRUE(folder.type(0, "Kekv", QStringLiteral("2240")));
    EXPECT_EQ(folder.stored(0, "KEKV"), QStringLiteral("2240"));
    EXPECT_EQ(folder.stored(0, "KVKD"), QStringLiteral("0"));
    EXPECT_EQ(documents::statusAt(rows, 0, u"Kvkd"), documents::op::Marked);
}

// After removal the row stays in the table with the status Deleted, and each later operation on it
// has to be turned down quietly.
TEST(DistributionRowCorrection, RemovedRowIsReadOnlyUnmarkableAndLeavesTheArchive)
{
    GridFolder folder({GridRow{}, GridRow{.kpol = 200}});
    data::MemTable &rows = folder.dm().dxMemR_DR;
    rows.setCurrentRow(1);
    folder.messages.answers = {true};
    ASSERT_TRUE(folder.correction->removeCurrentRow());
    EXPECT_EQ(folder.messages.shown,
              QStringList{QStringLiteral("question: Ви бажаєте вилучити запис\r з бази розподілу ?")});
    EXPECT_EQ(documents::statusAt(rows, 1, u"Kvkd"), documents::op::Deleted);
    EXPECT_EQ(documents::statusImage(documents::statusAt(rows, 1, u"Kvkd")),
              documents::statusImage(documents::op::Deleted));

    // The refusal comes without a message: the count of shown messages checked below is still the
    // one question from the removal.
    EXPECT_FALSE(folder.type(1, "Naz", QStringLiteral("x")));
    // Works on the current row, which is still the removed one, and reports that no mark was
    // changed.
    EXPECT_EQ(documents::toggleMark(rows, u"Kvkd"), 0);
    // A second removal must stop before asking, as there is no further answer queued and nothing
    // left to remove.
    EXPECT_FALSE(folder.correction->removeCurrentRow()) << "asked again";
    EXPECT_EQ(folder.messages.shown.size(), 1);

    distributions::archiveWorkingRows(folder.dm(), 0, 7);
    // The register has the number 7 from the fixture. It is expected once, for the remaining row,
    // although the table still holds two.
    EXPECT_EQ(folder.archivedNumbers(), std::vector<int>{7});
}

// A removal that fails partway must be undone on both sides: the record returns to KVKD 0 and the
// row to Stored.
TEST(DistributionRowCorrection, FailedDeleteTakesTheRemovedStatusBack)
{
    GridFolder folder({GridRow{}});
    // Throws after the first step of the removal, when the work has begun but is not finished.
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("disk full");
    };
    folder.messages.answers = {true};
    folder.dm().dxMemR_DR.setCurrentRow(0);
    EXPECT_FALSE(folder.correction->removeCurrentRow());
    // Cleared before the checks because the hook is shared by the whole program and would fail the
    // next removal too.
    documents::testhooks::afterRemovalStep = nullptr;
    // The question comes first in the list and the error last.
    EXPECT_EQ(folder.messages.shown.last(), QStringLiteral("error: disk full"));
    EXPECT_EQ(folder.stored(0, "KVKD"), QStringLiteral("0"));
    EXPECT_EQ(documents::statusAt(folder.dm().dxMemR_DR, 0, u"Kvkd"), documents::op::Stored);
}

} // namespace
