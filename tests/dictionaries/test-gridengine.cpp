/*
 * Runs GridEngine against real table files kept in a DictionaryFolder. A test drives add(), ok(),
 * remove() or beforeCellWrite(), then compares the row in the in-memory cache, the messages shown
 * and the table file read back. For funds the Tag field holds the row's state, and what the engine
 * does with a row depends on it. add() and ok() refuse by returning false, while beforeCellWrite()
 * refuses by throwing qz::Error. The bank tests at the end address rows by position alone.
 */
#include "dictionaryfixture.h"

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/gridengine.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

// Reaches the user in two ways: ok() shows it with the "error: " prefix, and beforeCellWrite()
// throws it as the bare text.
const QString kDuplicate = QStringLiteral("Фонд раніше вже внесено в довідник !");

class GridEngineTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder must stay declared above spec, and spec
    // above engine: each initializer here uses the member before it.
    GridEngineTest()
        : spec(RskDictionary(folder.dm())),
          engine(spec)
    {
    }

    data::MemTable &cache() { return folder.dm().dxMemR_SK; }
    QString rsk() const { return folder.ndiFile(QStringLiteral("Rsk.dbf")); }

    // Types into the pending row the last "Додати" appended.
    void type(int sk, const QString &name)
    {
        // Writes to the current row, so it relies on add() leaving the appended row current. It
        // does not call beforeCellWrite(), which means the typed values are first judged when ok()
        // or the next add() tries to store the row.
        cache().edit();
        cache().setFieldValue(u"Sk", sk);
        cache().setFieldValue(u"Nsk", name);
        cache().post();
    }

    // Searches by code and tag together because the code alone is ambiguous: the test data holds
    // code 2 twice, once as a stored row and once as a read-only row with tag 1.
    int rowOf(int sk, int tag)
    {
        return folder.dm().dxMemR_SK.find({QStringLiteral("Sk"), QStringLiteral("Tag")}, {sk, tag});
    }

    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
    DictionarySpec spec;
    GridEngine engine;
};

TEST_F(GridEngineTest, AddAndOkStoreThePendingRowAsTyped)
{
    ASSERT_TRUE(engine.add());
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Pending);
    EXPECT_EQ(cache().fieldValue(u"Sk").toInt(), 0);
    type(4, QStringLiteral("Інші ґрунтові"));

    // The result says whether the window may close, not whether storing worked. This first call
    // stores the row and returns false; the second finds nothing pending and returns true.
    EXPECT_FALSE(engine.ok()) << "the window stays open after storing";
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Фонд внесено в довідник !")});
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Stored);
    EXPECT_EQ(cache().fieldValue(u"Nsk").toString(), QStringLiteral("Інші ґрунтові")) << "the cache keeps the text";
    EXPECT_TRUE(engine.ok()) << "a stored row lets the window close";

    const ReadBack file = readBack(rsk());
    // The table starts with four live records, so the added one is the fifth and last.
    ASSERT_EQ(file.live.size(), 5u);
    const RawRecord &added = file.live.back();
    EXPECT_EQ(added.at(QStringLiteral("SK")), QByteArray("4"));
    EXPECT_EQ(added.at(QStringLiteral("TAG")), QByteArray(" 0"));
    // Code page 866 has neither the Ukrainian "і" nor "ґ", so the file gets a Latin "i" and a
    // plain "г" in their place. The cache is not converted, which is why the two texts differ.
    EXPECT_EQ(added.at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Iншi грунтовi")));
}

TEST_F(GridEngineTest, SecondAddStoresTheLastPendingRowFirstAndAnEmptyOneSilentlyStays)
{
    ASSERT_TRUE(engine.add());
    type(6, QStringLiteral("Гранти"));
    // add() first stores the row still pending, with the same message as ok(), and only then
    // appends a new empty one.
    ASSERT_TRUE(engine.add());
    // Rows count from zero: after the four original rows, the stored one has index 4.
    EXPECT_EQ(rowOf(6, rowtag::Stored), 4);
    EXPECT_FALSE(engine.add()) << "an empty pending row fails its check";
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Фонд внесено в довідник !")});
    // Four original rows, the stored fund and the one empty pending row. The refused add() must
    // not append a second empty row, and the file holds only the first five.
    EXPECT_EQ(cache().rowCount(), 6);
    EXPECT_EQ(readBack(rsk()).live.size(), 5u);
}

TEST_F(GridEngineTest, PendingRowOfAStoredCodeIsRefusedAndStaysPending)
{
    ASSERT_TRUE(engine.add());
    // Code 1 already belongs to a stored fund. The row has to stay pending after the refusal, so
    // that the user can correct it and try again.
    type(1, QStringLiteral("Ще один"));
    // Comparing the raw bytes is stricter than reading records back: it also catches a changed
    // header or a rewritten record with equal values.
    const QByteArray before = testsupport::readFile(rsk());
    EXPECT_FALSE(engine.ok());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: ") + kDuplicate});
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Pending);
    EXPECT_EQ(testsupport::readFile(rsk()), before);
}

TEST_F(GridEngineTest, FailingInsertLeavesFileAndCacheRowAsTheyWere)
{
    ASSERT_TRUE(engine.add());
    type(12, QStringLiteral("Не вміщається")); // SK is one digit wide
    const QByteArray before = testsupport::readFile(rsk());
    EXPECT_FALSE(engine.ok());
    ASSERT_EQ(messages.shown.size(), 1);
    // Only the prefix is checked, since this failure comes from the write itself and not from one
    // of the dictionary's own checks.
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: "))) << messages.shown[0].toStdString();
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Pending);
    EXPECT_EQ(testsupport::readFile(rsk()), before);
}

TEST_F(GridEngineTest, CellOfAStoredRowIsWrittenAtOnceByItsOldKey)
{
    const int row = rowOf(2, rowtag::Stored);
    engine.beforeCellWrite(row, QStringLiteral("Nsk"), QStringLiteral("Ґрантовий і інший"));
    // The test does not put the new values in the cache, so the row still holds code 2 there. The
    // update must find its record by that old code together with the tag; by code alone it would
    // also renumber the read-only row.
    engine.beforeCellWrite(row, QStringLiteral("Sk"), 7);

    const ReadBack file = readBack(rsk());
    ASSERT_EQ(file.live.size(), 4u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("SK")), QByteArray("7"));
    EXPECT_EQ(file.live[1].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Грантовий i iнший")));
    EXPECT_EQ(file.live[2].at(QStringLiteral("SK")), QByteArray("2")) << "the read-only row keeps its code";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GridEngineTest, AValueTheRowHoldsAlreadyIsNotWritten)
{
    const int row = rowOf(2, rowtag::Stored);
    // Another copy of the program renames the fund meanwhile.
    folder.dm().ADOConnection1.execute(QStringLiteral(R"(UPDATE "Rsk.dbf" SET NSK='Гранти' WHERE SK=2 AND TAG=0)"));
    // Hands back the value the cache already holds. Writing it would overwrite the name stored by
    // the other program with a stale one, so the engine has to compare first and skip the update.
    engine.beforeCellWrite(row, QStringLiteral("Nsk"), cache().value(row, u"Nsk"));
    EXPECT_EQ(readBack(rsk()).live[1].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Гранти")));
}

TEST_F(GridEngineTest, RefusedCellValuesWriteNothing)
{
    struct Case {
        const char *what;
        int sk;
        const char *field;
        QVariant value;
        // Left empty where only the refusal matters and the wording is not checked.
        QString message;
    };
    const Case cases[] = {
        {"a code changed to another stored code", 1, "Sk", 2, kDuplicate},
        {"a zero code", 1, "Sk", 0, QStringLiteral("Не вказано код коштів!")},
        {"a blank name", 1, "Nsk", QStringLiteral("  "), QStringLiteral("Не вказано назву фонду!")},
        {"a code too wide for the table", 1, "Sk", 12, QString()},
        {"a tab in a name", 1, "Nsk", QStringLiteral("Загальний\tфонд"),
         QStringLiteral("Поле «Назва»: символ табуляції не можна зберегти. Значення: «Загальний␉фонд»")},
    };
    const QByteArray before = testsupport::readFile(rsk());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // A refusal must leave by exception. If the call returns, the next line records a
            // failure and the loop goes on to the other cases.
            engine.beforeCellWrite(rowOf(c.sk, rowtag::Stored), QString::fromLatin1(c.field), c.value);
            ADD_FAILURE() << "accepted";
        } catch (const qz::Error &error) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.message(), c.message);
            }
        }
        EXPECT_EQ(testsupport::readFile(rsk()), before);
    }
}

TEST_F(GridEngineTest, CellsOfReadOnlyAndPendingRowsAreNeitherCheckedNorWritten)
{
    const QByteArray before = testsupport::readFile(rsk());
    // A zero code here, and code 1 in the pending row below, would both throw for a stored row.
    // Neither may throw now: a read-only row is not written at all, and a pending row is checked
    // as a whole when it is stored.
    engine.beforeCellWrite(rowOf(5, 1), QStringLiteral("Sk"), 0);
    ASSERT_TRUE(engine.add());
    engine.beforeCellWrite(cache().currentRow(), QStringLiteral("Sk"), 1);
    EXPECT_EQ(testsupport::readFile(rsk()), before);
}

TEST_F(GridEngineTest, ATextTheTableCannotHoldIsRefusedAsItIsTypedIntoAPendingRow)
{
    ASSERT_TRUE(engine.add());
    try {
        // The one check that does reach a pending row's cell: a character the code page lacks is
        // refused at once, although code and duplicate checks wait until the row is stored.
        engine.beforeCellWrite(cache().currentRow(), QStringLiteral("Nsk"), QStringLiteral("Фонд €"));
        ADD_FAILURE() << "accepted";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Поле «Назва»: символ «€» (U+20AC), якого немає в кодовій сторінці 866, "
                                 "не можна зберегти. Значення: «Фонд €»"));
    }
}

TEST_F(GridEngineTest, DeleteAsksThenMarksOnlyTheUsersRow)
{
    cache().setCurrentRow(rowOf(2, rowtag::Stored));
    // Answers the coming question with yes.
    messages.answers = {true};
    engine.remove();

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("question: Ви бажаєте вилучити запис \n з довідника ?")});
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Deleted) << "the row stays, shown as deleted";
    const ReadBack file = readBack(rsk());
    ASSERT_EQ(file.deleted.size(), 1u);
    EXPECT_EQ(file.deleted[0].at(QStringLiteral("SK")), QByteArray("2"));
    // Deleting does two things to the record: it sets TAG to 3 and puts the table's deletion mark
    // on it.
    EXPECT_EQ(file.deleted[0].at(QStringLiteral("TAG")), QByteArray(" 3"));
    ASSERT_EQ(file.live.size(), 3u);
    // The read-only row with the same code moves up from index 2 to 1 among the live records, and
    // must keep its tag 1.
    EXPECT_EQ(file.live[1].at(QStringLiteral("SK")), QByteArray("2"));
    EXPECT_EQ(file.live[1].at(QStringLiteral("TAG")), QByteArray(" 1"));
}

TEST_F(GridEngineTest, DeleteDoesNothingOnNoOrOnAnotherRowState)
{
    const QByteArray before = testsupport::readFile(rsk());
    cache().setCurrentRow(rowOf(1, rowtag::Stored));
    // One answer for two remove() calls: the second must return before it asks anything.
    messages.answers = {false};
    engine.remove();
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Stored);
    cache().setCurrentRow(rowOf(5, 1));
    engine.remove();
    EXPECT_EQ(messages.shown.size(), 1) << "no question for a read-only row";
    EXPECT_EQ(testsupport::readFile(rsk()), before);
}

} // namespace

namespace {

// The initializers below depend on declaration order: folder, then spec, then engine.
class BankCellsTest : public ::testing::Test {
protected:
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
    DictionarySpec spec = BnkDictionary(folder.dm());
    GridEngine engine{spec};
    QString bnk() const { return folder.ndiFile(QStringLiteral("BNK.dbf")); }
};

TEST_F(BankCellsTest, EveryRowsCellIsWrittenAsTypedAndACodeOfAnotherBankIsRefused)
{
    engine.beforeCellWrite(1, QStringLiteral("Naz"), QStringLiteral("Ґудзик і банк"));
    // Taken after the first cell was written, so the comparison covers only the refused code.
    const QByteArray before = testsupport::readFile(bnk());
    try {
        // 820172 is the code of the other bank in the table.
        engine.beforeCellWrite(1, QStringLiteral("Mfo"), 820172);
        ADD_FAILURE() << "accepted";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Банк раніше вже внесено в довідник !"));
    }
    EXPECT_EQ(testsupport::readFile(bnk()), before);
    engine.beforeCellWrite(1, QStringLiteral("Mfo"), 300002);

    const ReadBack file = readBack(bnk());
    ASSERT_EQ(file.live.size(), 2u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("MFO")).trimmed(), QByteArray("300002"));
    EXPECT_EQ(file.live[1].at(QStringLiteral("NAZ")).trimmed(), cp866(QStringLiteral("Гудзик i банк")));
}

TEST_F(BankCellsTest, ACodeOfOtherThanSixDigitsIsRefusedAndNotWritten)
{
    const QByteArray before = testsupport::readFile(bnk());
    // One digit too few and one too many, so both ends of the length check are tried.
    for (const qint64 code : {30000, 3000010}) {
        SCOPED_TRACE(code);
        try {
            engine.beforeCellWrite(1, QStringLiteral("Mfo"), code);
            ADD_FAILURE() << "accepted";
        } catch (const qz::Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("МФО має складатися з шести цифр !"));
        }
    }
    EXPECT_EQ(testsupport::readFile(bnk()), before);
}

} // namespace
