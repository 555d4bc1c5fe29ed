/*
 * Tests adding, changing, deleting and listing purpose texts against a Bnp.dbf in a temporary
 * folder. Changes go through the dictionary functions and are checked in one of two ways:
 * LoadBnpList gives each text joined into one string, while stored() shows the three pieces as the
 * columns hold them. A refused text raises qz::Error and must leave the table as it was, whereas a
 * number that has no row only gives false. One test runs two child processes against the same
 * table.
 */
#include "payment_documents/purposes/purposedictionary.h"

#include "payment_documents/purposefixture.h"

#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "support/childprocess.h"
#include "support/printers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

using namespace payment_documents;
using purposetests::PurposeFolder;
using purposetests::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// The fields follow the column order of stored(), and the numbers are given as text because
// stored() returns them so. Pieces left out are empty strings.
Row row(const char *group, const char *number, const QString &nap, const QString &nap1 = QString(),
        const QString &nap2 = QString())
{
    return {QString::fromUtf8(group), QString::fromUtf8(number), nap, nap1, nap2};
}

// The texts of the list by row.
QStringList textsOf(const data::MemTable &list)
{
    QStringList texts;
    for (int i = 0; i < list.rowCount(); ++i)
        texts << list.value(i, u"NAP").toString();
    return texts;
}

TEST(PurposeDictionary, NumbersANewTextAfterTheLargestNumber)
{
    struct Case {
        const char *what;
        std::vector<Row> rows;
        int number;
    };
    // The second case tells the largest number plus one from the count plus one: three rows
    // numbered 1, 7 and 2 must give 8, not 4.
    const Case cases[] = {
        {"an empty table", {}, 1},
        {"numbers 1, 2 and 7", {row("1", "1", u"а"_s), row("0", "7", u"б"_s), row("3", "2", u"в"_s)}, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PurposeFolder folder(c.rows);
        int number = 0;
        ASSERT_TRUE(AddBnpText(folder.dm(), u"Оплата послуг"_s, &number));
        EXPECT_EQ(number, c.number);
        const std::vector<Row> stored = folder.stored();
        // stored() sorts by NOM, so the row with the new largest number is the last. A new text is
        // expected in group "0".
        EXPECT_EQ(stored.back(), row("0", std::to_string(c.number).c_str(), u"Оплата послуг"_s));
    }
}

// Two programs adding texts at once: each text is stored, each under a
// number of its own.
TEST(PurposeDictionary, TwoProgramsAddingAtOnceGiveEveryTextANumberOfItsOwn)
{
    constexpr int kTexts = 100;
    PurposeFolder folder({});
    const QString programFolder = QFileInfo(folder.ndiDir()).path();
    // Holds both children back until the parent has started them. Otherwise the first could finish
    // its texts before the second begins, and the two would never compete for a number.
    testsupport::Pipe gate;
    auto writer = [&](int id) {
        // The id is copied because the parameter is gone once writer returns; the other captures
        // refer to locals of the test that outlive the children.
        return [&, id] {
            if (!gate.receive())
                return testsupport::kChildPipeFailed;
            // Each child opens a data module of its own, so the numbering is tried over two
            // separate connections instead of the one opened by the parent.
            common::Tdm dm(common::ProgramFolders{programFolder, folder.ndiDir()});
            dm.ADOConnection1.open();
            for (int i = 0; i < kTexts; ++i) {
                if (!AddBnpText(dm, u"Призначення %1/%2"_s.arg(id).arg(i)))
                    return 1;
            }
            return 0;
        };
    };
    testsupport::Child first("writer 1", writer(1));
    testsupport::Child second("writer 2", writer(2));
    // Each child takes one value from the pipe, so two have to be sent.
    ASSERT_TRUE(gate.send(0) && gate.send(0));
    EXPECT_TRUE(testsupport::exitedNormally(first.wait())) << "writer 1";
    EXPECT_TRUE(testsupport::exitedNormally(second.wait())) << "writer 2";

    const std::vector<Row> stored = folder.stored();
    ASSERT_EQ(stored.size(), size_t(2 * kTexts));
    std::set<QString> texts;
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i][1], QString::number(i + 1)) << "the numbers run from 1 without a gap or a repeat";
        texts.insert(stored[i][2]);
    }
    // The set drops repeats, so its size of 200 shows that no text was lost or stored twice; the
    // numbers alone would not show that.
    EXPECT_EQ(texts.size(), size_t(2 * kTexts));
}

TEST(PurposeDictionary, QuotesAndApostrophesComeBackAsWritten)
{
    PurposeFolder folder({});
    // Mixes paired and single double quotes, apostrophes inside and around words, and two
    // apostrophes in a row, which must not shrink to one as a doubled quote does in an SQL
    // literal.
    const QString text = u"Оплата за зобов\"язанням, м'ясо та \"товари\" за 'рахунком' ''"_s;
    int number = 0;
    ASSERT_TRUE(AddBnpText(folder.dm(), text, &number));
    data::MemTable list(u"dxMemR_BNP"_s);
    LoadBnpList(folder.dm(), list);
    EXPECT_EQ(textsOf(list), QStringList{text});

    const QString changed = text + u" \"ще\" д'"_s;
    ASSERT_TRUE(UpdateBnpText(folder.dm(), changed, number));
    // The list is already filled here, and one text is expected afterwards, so loading must
    // replace the old content instead of adding to it.
    LoadBnpList(folder.dm(), list);
    EXPECT_EQ(textsOf(list), QStringList{changed});
}

TEST(PurposeDictionary, SplitsALongTextIntoPiecesOf140)
{
    PurposeFolder folder({});
    // 139 letters and a blank, so that the first piece ends in the blank.
    const QString text = QString(139, u'а') + u' ' + QString(140, u'б') + QString(20, u'в');
    ASSERT_TRUE(AddBnpText(folder.dm(), text));
    // The 300 characters split into 140, 140 and 20. The blank ending the first piece is missing
    // from the value read back, which has 139 letters.
    EXPECT_EQ(folder.stored(),
              std::vector<Row>{row("0", "1", QString(139, u'а'), QString(140, u'б'), QString(20, u'в'))});
    data::MemTable list(u"dxMemR_BNP"_s);
    LoadBnpList(folder.dm(), list);
    // The lost blank has to return on loading: joining the pieces as read would run the two words
    // together and give 299 characters.
    EXPECT_EQ(textsOf(list), QStringList{text});
}

TEST(PurposeDictionary, WritesTheLettersOfTheTablesAndReadsThemAsStored)
{
    PurposeFolder folder({});
    // These letters are given by code point because two of them look just like Latin ones, and the
    // test depends on which is which.
    const QChar shortU(0x040E), cyrillicI(0x0456), yi(0x0457);
    const QString text = shortU + u"н"_s + u'i' + u"версальн"_s + cyrillicI + u' ' + yi + yi;
    ASSERT_TRUE(AddBnpText(folder.dm(), text));
    data::MemTable list(u"dxMemR_BNP"_s);
    LoadBnpList(folder.dm(), list);
    // Ў is written as І and every І and і as the Latin letter; nothing turns
    // them back on reading.
    EXPECT_EQ(textsOf(list), QStringList{u"I"_s + u"н"_s + u'i' + u"версальн"_s + u'i' + u' ' + yi + yi});
}

TEST(PurposeDictionary, ATooLongTextNeverReachesTheTable)
{
    PurposeFolder folder({row("0", "1", u"а"_s)});
    // The message is compared too, so a try block is used; ADD_FAILURE reports the case where
    // nothing is thrown. 421 is one character more than three pieces of 140 hold.
    try {
        AddBnpText(folder.dm(), QString(421, u'x'));
        ADD_FAILURE() << "no error";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(),
                  u"Ви ввели призначення платежу довжиною 421 символів!\r Допустима довжина - 420 символів."_s);
    }
    // Row 1 exists, so the refusal is due to the text and not to a missing number.
    EXPECT_THROW(UpdateBnpText(folder.dm(), QString(421, u'x'), 1), qz::Error);
    EXPECT_EQ(folder.stored(), std::vector<Row>{row("0", "1", u"а"_s)});
}

TEST(PurposeDictionary, ATextTheTableCannotHoldNeverReachesIt)
{
    PurposeFolder folder({row("0", "1", u"а"_s)});
    try {
        AddBnpText(folder.dm(), u"Оплата\tпослуг"_s);
        ADD_FAILURE() << "no error";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(),
                  u"Поле «Призначення платежу»: символ табуляції не можна зберегти. "
                  u"Значення: «Оплата␉послуг»"_s);
    }
    // The euro sign has no place in code page 866, in which the table is written.
    EXPECT_THROW(UpdateBnpText(folder.dm(), u"Оплата €"_s, 1), qz::Error);
    EXPECT_EQ(folder.stored(), std::vector<Row>{row("0", "1", u"а"_s)});
}

TEST(PurposeDictionary, ChangesOnlyTheRowOfTheNumber)
{
    PurposeFolder folder({row("0", "1", u"перший"_s), row("3", "2", u"другий"_s)});
    EXPECT_FALSE(UpdateBnpText(folder.dm(), u"новий"_s, 9));
    data::MemTable list(u"dxMemR_BNP"_s);
    LoadBnpList(folder.dm(), list);
    // DeleteBnpText takes the text to delete from the current row of the list, so the row is
    // chosen first; index 1 is the text numbered 2.
    list.setCurrentRow(1);
    EXPECT_TRUE(DeleteBnpText(folder.dm(), list));
    EXPECT_FALSE(DeleteBnpText(folder.dm(), list)); // already gone
    EXPECT_EQ(folder.stored(), std::vector<Row>{row("0", "1", u"перший"_s)});
}

} // namespace
