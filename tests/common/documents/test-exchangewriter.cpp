/*
 * Checks how rows of an in-memory table become records of DBF files: letters converted, values
 * copied, computed, summed, cut or left blank as a layout says, and nothing added when a write
 * fails. The fixture makes two empty files in a temporary folder and opens an SQL connection
 * there. A test then fills the table, appends rows through a writer and reads the file back with
 * records(), which does not go through the connection. The last test writes in a child process
 * that is killed part way, and the parent judges what is left on disk.
 */
#include "common/documents/exchangewriter.h"

#include "common/documents/exchangerow.h"

#include "platform/core/codepage.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/posixfile.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QDate>

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

using data::MemFieldKind;
using documents::ExchangeWriter;

namespace {

// A small kind of file: a number, a name written through the letter routine,
// the same name as typed, a date, and a field no row fills.
const std::vector<documents::ExchangeField> kFields = {
    {{"NUM", 'N', 3, 0}}, {{"NAME", 'C', 12, 0}, true}, {{"TYPED", 'C', 12, 0}},
    {{"DAT", 'D', 8, 0}}, {{"SPARE", 'C', 4, 0}},
};

// The writer puts this text in front of a refusal, so a row with NUM 7 is refused as "Документ №
// 7: поле ...". It reads the table's NUM, not the value computed for the file's field.
QString documentName(const data::MemTable &table, int row)
{
    return QStringLiteral("Документ № %1").arg(table.value(row, u"NUM").toLongLong());
}

// NAME and TYPED both take the table's NAME, but only NAME is flagged in kFields for the letter
// routine, so a record shows the two forms side by side. SPARE has no source here and stays blank.
documents::ExchangeLayout layout()
{
    using documents::ExchangeSource;
    return {kFields,
            {ExchangeSource::copy("NUM"), ExchangeSource::copy("NAME"), ExchangeSource::copy("TYPED", "NAME"),
             ExchangeSource::copy("DAT")},
            documentName};
}

// The step of an append that counts towards the kill.
int g_killStep = 0;
// Runs in the child as the append hook. Other steps are ignored, so the count armed with armKill()
// is of the chosen step alone: step 1 with a count of 20 ends the process at the 20th record.
void killAtStep(int step)
{
    if (step == g_killStep)
        testsupport::countDownToKill();
}

class ExchangeWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files get the fields of kFields in its order, which is why records() can use an
        // index into kFields as the field number in the record.
        std::vector<dbf::FieldDef> defs;
        for (const documents::ExchangeField &field : kFields)
            defs.push_back(field.def);
        // The language byte agrees with the code page with which records() decodes the fields.
        for (const char *name : {"a.dbf", "b.dbf"})
            dbf::DbfTable::create(folder.file(QLatin1String(name)), defs, {dbf::kLanguageByte1251});
        connection.open();
    }

    // Each row must give its values in the order NUM, NAME, DAT. There is no TYPED or SPARE
    // column, so a layout has to name another source for them or leave them blank.
    void fill(std::vector<std::vector<QVariant>> rows)
    {
        table.replaceContent({{QStringLiteral("NUM"), MemFieldKind::Integer},
                              {QStringLiteral("NAME"), MemFieldKind::Text},
                              {QStringLiteral("DAT"), MemFieldKind::Date}},
                             std::move(rows));
    }

    // The records of a file, each as its fields' trimmed texts joined by "|".
    QStringList records(const char *name) const
    {
        // The file is opened anew on each call, so the result is what is on disk at that moment
        // and not what a writer or the connection remembers.
        const dbf::DbfTable file(folder.file(QLatin1String(name)));
        QStringList records;
        // No record's deleted flag is looked at here: a record left behind within the count would
        // show up in the comparison.
        for (int i = 0; i < file.recordCount(); ++i) {
            const dbf::RecordBuffer record = file.readRecord(i);
            QStringList fields;
            // Trimming takes off the padding of the fixed-width fields, so a null, an empty text
            // and blanks all read back as nothing between two bars.
            for (int f = 0; f < int(kFields.size()); ++f)
                fields << qz::decode(qz::CodePage::Cp1251, record.view().raw(f)).trimmed();
            records << fields.join(u'|');
        }
        return records;
    }

    testsupport::TempFolder folder;
    sql::Connection connection{folder.path()};
    data::MemTable table{QStringLiteral("dxMemDoc")};
};

} // namespace

TEST_F(ExchangeWriterTest, RowsGoIntoTheirFilesWithLettersConvertedWhereTheLayoutSays)
{
    // The letter routine changes Ў and І in NAME while TYPED keeps them; Ї passes through it
    // unchanged. The second row has only a number, so its other fields must come out blank.
    fill({{qint64(1), QStringLiteral("Ўжгород Іван"), QDate(2024, 3, 5)},
          {qint64(2), QVariant(), QVariant()},
          {qint64(3), QStringLiteral("Їжак"), QDate(2024, 12, 31)}});
    // One writer goes from a.dbf to b.dbf and back, so anything it keeps between appends must not
    // send a row to the file used before.
    ExchangeWriter writer(connection, layout());
    writer.append(QStringLiteral("a.dbf"), table, 0);
    writer.append(QStringLiteral("b.dbf"), table, 1);
    writer.append(QStringLiteral("a.dbf"), table, 2);

    EXPECT_EQ(records("a.dbf"),
              (QStringList{QStringLiteral("1|Іжгород Iван|Ўжгород Іван|20240305|"),
                           QStringLiteral("3|Їжак|Їжак|20241231|")}));
    EXPECT_EQ(records("b.dbf"), QStringList{QStringLiteral("2||||")});
}

TEST_F(ExchangeWriterTest, EachRowIsWrittenWholeWhateverTheRowsBeforeItHeld)
{
    // NUM as the row's number, or as a text the number's field takes only
    // through the binding; NAME trimmed, and computed where it is "Ш".
    using documents::ExchangeSource;
    const documents::ExchangeLayout computed{kFields,
                                             {ExchangeSource::computed("NUM",
                                                                       [](const documents::ExchangeRow &r) {
                                                                           // The number 7 comes back as the text " 7" and the
                                                                           // others as integers, so one write has to change its
                                                                           // way of storing NUM for the third row and change
                                                                           // back for the fourth.
                                                                           const qint64 number = r.integer("NUM");
                                                                           return number == 7
                                                                               ? QVariant(QStringLiteral(" 7"))
                                                                               : QVariant(number);
                                                                       }),
                                              ExchangeSource::trimmedCopy("NAME"),
                                              ExchangeSource::copy("TYPED", "NAME"), ExchangeSource::copy("DAT")},
                                             documentName};
    // Rows 0 and 1 are equal, row 2 has another number and name, row 3 loses its date and row 4
    // its name. A value carried over from the row before would show as 20240305 in row 3 or as
    // Iван in row 4.
    fill({{qint64(5), QStringLiteral(" Іван "), QDate(2024, 3, 5)},
          {qint64(5), QStringLiteral(" Іван "), QDate(2024, 3, 5)},
          {qint64(7), QStringLiteral("Петро"), QDate(2024, 3, 5)},
          {qint64(5), QStringLiteral(" Іван "), QVariant()},
          {qint64(5), QVariant(), QDate(2024, 3, 5)}});
    ExchangeWriter(connection, computed).write(QStringLiteral("a.dbf"), table, {0, 1, 2, 3, 4});

    EXPECT_EQ(records("a.dbf"),
              (QStringList{QStringLiteral("5|Iван|Іван|20240305|"), QStringLiteral("5|Iван|Іван|20240305|"),
                           QStringLiteral("7|Петро|Петро|20240305|"), QStringLiteral("5|Iван|Іван||"),
                           QStringLiteral("5|||20240305|")}));
}

TEST_F(ExchangeWriterTest, AConditionIsTestedOnEachRowsOwnValue)
{
    // TYPED takes NAME only after a date; the rows repeat and change the
    // tested date and the copied name apart.
    using documents::ExchangeSource;
    // The condition gets the tested field as text, and a null date gives an empty one. Where it
    // fails, TYPED is left blank.
    const documents::ExchangeCondition dated{"DAT", [](QStringView text) { return !text.isEmpty(); }};
    const documents::ExchangeLayout conditional{
        kFields, {ExchangeSource::copy("NUM"), ExchangeSource::copy("TYPED", "NAME").onlyWhen(dated)}, documentName};
    // Row 2 keeps the date and changes the name, row 3 keeps the name and loses the date, row 4
    // repeats row 3, and row 5 has a date again. An answer or a text reused from the row before
    // would be wrong in one of them.
    fill({{qint64(1), QStringLiteral("Іван"), QDate(2024, 3, 5)},
          {qint64(2), QStringLiteral("Петро"), QDate(2024, 3, 5)},
          {qint64(3), QStringLiteral("Петро"), QVariant()},
          {qint64(4), QStringLiteral("Петро"), QVariant()},
          {qint64(5), QStringLiteral("Петро"), QDate(2024, 3, 6)}});
    ExchangeWriter(connection, conditional).write(QStringLiteral("a.dbf"), table, {0, 1, 2, 3, 4});

    // NAME and DAT are blank throughout because this layout gives them no source; DAT is only read
    // for the condition.
    EXPECT_EQ(records("a.dbf"),
              (QStringList{QStringLiteral("1||Іван||"), QStringLiteral("2||Петро||"), QStringLiteral("3||||"),
                           QStringLiteral("4||||"), QStringLiteral("5||Петро||")}));
}

TEST_F(ExchangeWriterTest, SumsMappedCopiesAndCutTextsAreWrittenAlikeStraightOrThroughTheBinding)
{
    // NUM the sum of A and B, TYPED the first three letters of NAME, SPARE
    // the row's NUM with 1 as 0. B as a text goes only through the binding.
    using documents::ExchangeSource;
    const documents::ExchangeLayout derived{kFields,
                                            {ExchangeSource::sum("NUM", "A", "B"), ExchangeSource::copy("NAME"),
                                             ExchangeSource::copy("TYPED", "NAME").cutTo(3),
                                             ExchangeSource::mappedCopy(
                                                 "SPARE", [](qint64 number) { return number == 1 ? 0 : number; },
                                                 "NUM")},
                                            documentName};
    // Money counts in ten-thousandths, so 120000 units are 12.
    const QVariant twelve = QVariant::fromValue(data::Money::fromUnits(120000));
    // The table's NUM and the file's NUM differ here: the file's is A + B, while SPARE takes the
    // table's. Row 0 gives 12 + null = 12 and SPARE 1 -> 0; row 1 gives null + null = 0 and SPARE
    // 7; row 2 gives 12 + "3" = 15.
    table.replaceContent({{QStringLiteral("NUM"), MemFieldKind::Integer},
                          {QStringLiteral("NAME"), MemFieldKind::Text},
                          {QStringLiteral("A"), MemFieldKind::Money},
                          {QStringLiteral("B"), MemFieldKind::Text}},
                         {{qint64(1), QStringLiteral("Петрусь"), twelve, QVariant()},
                          {qint64(7), QVariant(), QVariant(), QVariant()},
                          {qint64(1), QStringLiteral("Петрусь"), twelve, QStringLiteral("3")}});
    ExchangeWriter(connection, derived).write(QStringLiteral("a.dbf"), table, {0, 1, 2});

    EXPECT_EQ(records("a.dbf"),
              (QStringList{QStringLiteral("12|Петрусь|Пет||0"), QStringLiteral("0||||7"),
                           QStringLiteral("15|Петрусь|Пет||0")}));
}

// The file is the program's work file, which the user never sees: the
// refusal names the row's document, the field and the value instead.
TEST_F(ExchangeWriterTest, AValueWiderThanItsFieldIsRefusedNamingTheDocumentAndTheField)
{
    // Each row goes just past a limit of kFields: 13 letters for the 12 of NAME, and four digits
    // for the three of NUM. In the last case 12 letters and the "?" that stands for the surrogate
    // make 13.
    struct Case {
        const char *name;
        std::vector<QVariant> row;
        const char *refusal;
    } const cases[] = {
        {"a long text",
         {qint64(7), QString(13, u'Ш'), QVariant()},
         "Документ № 7: поле NAME: значення «ШШШШШШШШШШШШШ» довше за 12 символів"},
        {"a long number",
         {qint64(1000), QStringLiteral("Іван"), QVariant()},
         "Документ № 1000: поле NUM: значення «1000» ширше за поле (3.0)"},
        // A lone surrogate keeps the text from going straight into its field:
        // it goes through the binding, which gives "?" for it.
        {"a long text written through the binding",
         {qint64(8), QString(12, u'Ш') + QChar(0xD800), QVariant()},
         "Документ № 8: поле NAME: значення «ШШШШШШШШШШШШ?» довше за 12 символів"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Row 0 fits and goes in first, so that there is a record which the refusal of row 1 must
        // leave as it was.
        fill({{qint64(1), QStringLiteral("Іван"), QVariant()}, c.row});
        ExchangeWriter writer(connection, layout());
        writer.append(QStringLiteral("a.dbf"), table, 0);
        // Taken anew for each case, since the cases share a.dbf and each adds its row 0: the file
        // holds one record here in the first case and three in the last.
        const QStringList before = records("a.dbf");
        try {
            writer.append(QStringLiteral("a.dbf"), table, 1);
            ADD_FAILURE() << "written";
        } catch (const documents::ExchangeWriteError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.refusal)) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QLatin1String("a.dbf"), Qt::CaseInsensitive));
        }
        EXPECT_EQ(records("a.dbf"), before);
    }
}

TEST_F(ExchangeWriterTest, TheRowsOfOneWriteTakeTheLockAsOftenHoweverManyTheyAre)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({qint64(i), QStringLiteral("Іван"), QDate(2024, 3, 5)});
    fill(rows);
    std::vector<quint64> lockCalls;
    // Each count gets a file and a writer of its own, so neither write profits from what the other
    // opened or left behind.
    for (const auto &[file, count] : {std::pair{"a.dbf", 1}, std::pair{"b.dbf", 40}}) {
        SCOPED_TRACE(count);
        std::vector<int> written(static_cast<size_t>(count));
        std::iota(written.begin(), written.end(), 0);
        ExchangeWriter writer(connection, layout());
        // The counter only runs on, so the difference gives the calls of this write. The writer is
        // made before it and records() is called after it, which keeps their locks out.
        const quint64 before = dbf::fileCalls().locks;
        writer.write(QLatin1String(file), table, written);
        lockCalls.push_back(dbf::fileCalls().locks - before);
        EXPECT_EQ(records(file).size(), count);
    }
    // The two are compared with each other rather than with a number: how many calls a write needs
    // may change, but it must not grow with the rows.
    EXPECT_EQ(lockCalls[0], lockCalls[1]);
}

TEST_F(ExchangeWriterTest, ARowRefusedLeavesNoneOfTheRowsOfItsWrite)
{
    // Row 2 fits and comes before row 3, whose name is one letter too long. The refusal of row 3
    // must therefore take back row 2 as well, while row 1, from an earlier append, stays.
    fill({{qint64(1), QStringLiteral("Іван"), QVariant()},
          {qint64(2), QStringLiteral("Петро"), QVariant()},
          {qint64(3), QString(13, u'Ш'), QVariant()}});
    ExchangeWriter writer(connection, layout());
    writer.append(QStringLiteral("a.dbf"), table, 0);
    try {
        writer.write(QStringLiteral("a.dbf"), table, {1, 2});
        ADD_FAILURE() << "written";
    } catch (const documents::ExchangeWriteError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Документ № 3: "))) << error.message().toStdString();
    }
    EXPECT_EQ(records("a.dbf"), QStringList{QStringLiteral("1|Iван|Іван||")});
}

TEST_F(ExchangeWriterTest, AWriteKilledAtAnyStepLeavesTheFileWithNoneOfItsRows)
{
    // The occurrence counts the calls of the hook with that step number. Step 1 comes once for
    // each record, so 40 is the last one; steps 2 and 3 belong to the commit.
    struct Case {
        const char *name;
        int step; // of dbf::testhooks::afterAppendStep
        int occurrence;
    } const cases[] = {
        {"killed after the 20th record of 40", 1, 20},
        {"killed after the last record, before the commit", 1, 40},
        {"killed after the commit's count", 2, 1},
        {"killed after the commit gave the records their flags", 3, 1},
    };
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({qint64(i), QStringLiteral("Іван"), QDate(2024, 3, 5)});
    fill(rows);
    std::vector<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    // One row is stored before the kills, so a file that was emptied would fail just like one with
    // extra rows.
    ExchangeWriter(connection, layout()).append(QStringLiteral("a.dbf"), table, 0);
    const QStringList before = records("a.dbf");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Child writer("killed writer", [&] {
            // The child opens its own connection and leaves the fixture's to the parent.
            sql::Connection own(folder.path());
            own.open();
            // The step and the count are set before the hook goes in. All three live in the
            // child's memory, so the parent never counts down.
            g_killStep = c.step;
            testsupport::armKill(c.occurrence);
            dbf::testhooks::afterAppendStep = killAtStep;
            ExchangeWriter(own, layout()).write(QStringLiteral("a.dbf"), table, all);
            // Reached only if the kill did not come; the child then ends normally and the check on
            // its signal fails.
            return 0;
        });
        ASSERT_TRUE(testsupport::killedBySigkill(writer.wait()));
        // SIGKILL lets no destructor run, so the child cannot tidy up after itself. The next case
        // writes to the same file, so it also needs a file that is still usable after the kill.
        EXPECT_EQ(records("a.dbf"), before);
    }
}
