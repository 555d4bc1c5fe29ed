/*
 * Checks the receipts list against its table file, without a window, by driving ReceiptsFolder.
 * The parameterised test takes one folder through adding, editing, switching the kind, refusals
 * and removal, so its steps rely on the rows left by the earlier ones and can't be reordered. The
 * remaining tests cover which rows are listed, a month that is not a number, the check that raises
 * the editor's total, and a table that has disappeared. Results are judged by the records read
 * back, the rows in memory and the recorded messages.
 */
#include "receiptsfolder.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace receipttests;
using dictionaries::ReceiptKind;

// The window's operations, read back from the file after each step, for a
// line of an ordinary KVK and one of KVK 49, which once marked a new row.
class ChangeReceiptsOperations : public ::testing::TestWithParam<qint64> {
protected:
    ReceiptsFolder f;
};

TEST_P(ChangeReceiptsOperations, WriteThroughTheFileStepByStep)
{
    const QString kvk = QString::number(GetParam());
    // The stored row carries the tested KVK, otherwise it would not belong to the line open()
    // builds. Its year sum equals its single month, 40, so later sums can be followed by hand.
    f.stored = {storedReceipt(
        {{u"KVK"_qs, kvk}, {u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"40"_qs}, {u"SUTVF1"_qs, u"40"_qs}})};
    f.open(GetParam());
    ASSERT_EQ(f.receipts->rows().rowCount(), 1);
    EXPECT_EQ(f.receipts->rows().fieldValue(u"N_kr").toString(), u"Інші"_qs);

    // An income row added is inserted with the line's values.
    f.add(11010100, {{1, "100"}, {2, "50.25"}});
    std::vector<Fields> rows = f.live();
    ASSERT_EQ(rows.size(), 2u);
    // The new record comes after the stored one, hence index 1. An income keeps its code in KFD
    // and leaves KFB at 0; financing does the reverse.
    EXPECT_EQ(rows[1].at(u"KFD"_qs), u"11010100"_qs);
    EXPECT_EQ(rows[1].at(u"KFB"_qs), u"0"_qs);
    // 100 + 50.25: add() sets just the months, so the year sum has to be worked out on writing.
    EXPECT_EQ(rows[1].at(u"SUTVF"_qs), u"150.25"_qs);
    EXPECT_EQ(rows[1].at(u"KVK"_qs), kvk);
    EXPECT_EQ(rows[1].at(u"NOM"_qs), u"12"_qs);
    EXPECT_EQ(rows[1].at(u"NR"_qs), u"1"_qs);
    EXPECT_EQ(rows[1].at(u"DAT"_qs), u"20260302"_qs);
    EXPECT_EQ(rows[1].at(u"VTRV"_qs), u"7"_qs); // the line's KPOL in the network, not the current row
    EXPECT_EQ(f.messages.shown.back(),
              u"message: Запис внесено в базу змін інших надходжень ( доходи, фінансування )!"_qs);

    // A month of a stored row: the month and the year sum in the file.
    f.goTo(208100);
    ASSERT_TRUE(f.type(u"Sutvf3"_qs, QVariant::fromValue(data::Money::parse(u"9.50"))));
    rows = f.live();
    EXPECT_EQ(rows[0].at(u"SUTVF3"_qs), u"9.50"_qs);
    // The 40 already in SUTVF1 plus the new 9.50; the row in memory must show the same sum.
    EXPECT_EQ(rows[0].at(u"SUTVF"_qs), u"49.50"_qs);
    EXPECT_EQ(f.receipts->rows().fieldValue(u"SUTVF"_qs).value<data::Money>(), data::Money::parse(u"49.50"));

    // The same code as financing is accepted, as income again refused.
    f.switchTo(ReceiptKind::Financing);
    // Duplicates are looked for within one kind: the income 208100 does not block the financing
    // 208100, which becomes the third record.
    f.add(208100, {{12, "7"}});
    EXPECT_EQ(f.live().size(), 3u);
    EXPECT_EQ(f.live()[2].at(u"KFB"_qs), u"208100"_qs);
    f.switchTo(ReceiptKind::Incomes);
    f.add(208100, {{1, "5"}});
    EXPECT_EQ(f.messages.shown.back(), u"error: Цей код доходів вже внесено в базу змін інших надходжень!"_qs);
    EXPECT_EQ(f.live().size(), 3u);

    // A stored row's code changed to another stored code is refused.
    f.open(GetParam());
    f.goTo(11010100);
    // Serves both this refusal and the removal of the unwritten row below, neither of which may
    // change the file.
    const std::vector<Fields> before = f.live();
    EXPECT_FALSE(f.type(u"Kr"_qs, 208100));
    EXPECT_EQ(f.messages.shown.back(), u"error: Цей код доходів вже внесено в базу змін інших надходжень!"_qs);
    EXPECT_EQ(f.live(), before);
    EXPECT_EQ(f.receipts->rows().fieldValue(u"Kr").toLongLong(), 11010100);

    // A never-written new row of a stored code removed: the stored row stays.
    f.engine->add();
    f.receipts->rows().edit();
    // Set directly, past the check type() makes, so that an unwritten row carries a code the table
    // already holds. A removal that went by the code alone would hit the stored record here.
    f.receipts->rows().setFieldValue(u"Kr", 208100);
    f.receipts->rows().post();
    f.messages.answers = {true};
    f.engine->remove();
    EXPECT_EQ(f.live(), before);

    // Removal: KVK 0 and the deletion mark.
    f.goTo(208100);
    // The answer to the confirmation question, set anew for this removal.
    f.messages.answers = {true};
    f.engine->remove();
    rows = f.live();
    // Of three records two stay live: the income 11010100 and the financing 208100. The latter
    // shares the removed code, so removal has to respect the kind.
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<Fields> gone = f.deleted();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].at(u"KFD"_qs), u"208100"_qs);
    EXPECT_EQ(gone[0].at(u"KVK"_qs), u"0"_qs);
    // The removed row keeps its mark until the list is loaded again.
    EXPECT_EQ(f.receipts->rows().fieldValue(u"Tag").toInt(), dictionaries::rowtag::Deleted);
}

INSTANTIATE_TEST_SUITE_P(Kvk, ChangeReceiptsOperations, ::testing::Values(350, 49));

TEST(ChangeReceipts, OnlyTheLinesOwnRowsOfTheKindAreListed)
{
    ReceiptsFolder f;
    // The second, third and fourth rows each differ from the line in one key besides the code:
    // NOM, KPOL or KEKV. "12/1" also shows that NOM is compared whole and not by its beginning.
    // The last row belongs to the line but is financing.
    f.stored = {storedReceipt({{u"KFD"_qs, u"11010100"_qs}, {u"SUTVF"_qs, u"1"_qs}}),
                storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"NOM"_qs, u"12/1"_qs}}),
                storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"KPOL"_qs, u"350022"_qs}}),
                storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"KEKV"_qs, u"2210"_qs}}),
                storedReceipt({{u"KFB"_qs, u"602100"_qs}})};
    f.open();
    EXPECT_EQ(changetests::fieldValues(f.receipts->rows(), u"Kr"_qs), QStringList{u"11010100"_qs});
    f.switchTo(ReceiptKind::Financing);
    EXPECT_EQ(changetests::fieldValues(f.receipts->rows(), u"Kr"_qs), QStringList{u"602100"_qs});
}

TEST(ChangeReceipts, AMonthThatIsNotANumberWritesNothing)
{
    ReceiptsFolder f;
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"40"_qs}, {u"SUTVF1"_qs, u"40"_qs}})};
    f.open();
    const std::vector<Fields> before = f.live();
    // The refusal comes before the value is set, so neither SUTVF1 nor the year sum in the file
    // moves.
    EXPECT_FALSE(f.type(u"Sutvf1"_qs, u"12a"_qs));
    EXPECT_EQ(f.live(), before);
}

// The SUTVI check: the largest year sum of the certificate's line, both
// kinds, against the total the editor holds.
struct SutviCase {
    const char *name;
    const char *nom;
    std::vector<std::pair<const char *, const char *>> stored; // KFD, KFB with SUTVF
    const char *total;
    const char *after;
    // The amount as the message prints it, which may differ from `after`: a total of 1500.50 is
    // announced as 1500.5.
    const char *warning; // "" when none
};

class SutviCheck : public ::testing::TestWithParam<SutviCase> { };

TEST_P(SutviCheck, RaisesTheTotalToTheLargestReceipt)
{
    const SutviCase &c = GetParam();
    ReceiptsFolder f;
    int code = 100;
    // `kind` is itself the field name, KFD or KFB, and the codes run 101, 102 and so on, so no two
    // rows of a case share one.
    for (const auto &[kind, amount] : c.stored)
        f.stored.push_back(storedReceipt({{QString::fromLatin1(kind), QString::number(++code)},
                                          {u"SUTVF"_qs, QString::fromLatin1(amount)},
                                          {u"NOM"_qs, QString::fromUtf8(c.nom)}}));
    // A large receipt of another certificate. If the check ignored NOM, each case would end at
    // 99999.
    f.stored.push_back(storedReceipt({{u"KFD"_qs, u"999"_qs}, {u"SUTVF"_qs, u"99999"_qs}, {u"NOM"_qs, u"x"_qs}}));
    f.open();
    const QStringList texts = {u"9900000000"_qs, u"10"_qs, u"1"_qs,   QString::fromUtf8(c.nom),
                               u"26"_qs,         u"2"_qs,  u"350"_qs, u"350021"_qs,
                               u"3501010"_qs,    u"0"_qs,  u"2240"_qs};
    // open() above is needed to write the table, but its own line has NOM "12". The receipts under
    // test are therefore built separately with the NOM of the case.
    estimate_change_editors::ChangeReceipts receipts(
        f.dm(), kReceipts, estimate_change_editors::ChangeReceiptLine::fromTexts(texts, QDate(2026, 3, 2)));
    f.total.value = data::Money::parse(QString::fromLatin1(c.total));
    receipts.raiseTotal(f.total);
    EXPECT_EQ(f.total.value, data::Money::parse(QString::fromLatin1(c.after))) << c.name;
    const QStringList expected = *c.warning
        ? QStringList{u"message: УВАГА!!! Сума інші надходження менша за "_qs + QString::fromLatin1(c.warning)}
        : QStringList{};
    EXPECT_EQ(f.messages.shown, expected) << c.name;
}

// The largest single receipt counts, not the sum: 600 and 1500 against 1000 give 1500, not 2100.
// An equal total stays as it is and brings no message. Without rows the largest is 0, so 10 is
// kept while -5 is raised to 0 with a warning. The apostrophe in "1'2" checks that such a NOM
// still finds its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SutviCheck,
    ::testing::Values(SutviCase{"no rows", "12", {}, "10", "10", ""},
                      SutviCase{"no rows, negative", "12", {}, "-5", "0", "0"},
                      SutviCase{"below", "12", {{"KFD", "600"}, {"KFB", "1500"}}, "1000", "1500", "1500"},
                      SutviCase{"equal", "12", {{"KFD", "600"}, {"KFB", "1500"}}, "1500", "1500", ""},
                      SutviCase{"above", "12", {{"KFD", "600"}, {"KFB", "1500"}}, "1600", "1600", ""},
                      SutviCase{"fractional", "12", {{"KFD", "1500.50"}}, "1000", "1500.50", "1500.5"},
                      SutviCase{"quote in NOM", "1'2", {{"KFD", "700"}}, "0", "700", "700"}),
    [](const ::testing::TestParamInfo<SutviCase> &info) { return "Case" + std::to_string(info.index); });

TEST(ChangeReceipts, AMissingTableAtTheCheckNamesItAndKeepsTheTotal)
{
    ReceiptsFolder f;
    f.open();
    // Removed after loading, so that the check is the step that meets the missing file.
    QFile::remove(f.folder.file(kReceipts));
    // A negative total tells the two outcomes apart: a table taken for empty would raise -5 to 0,
    // as in the "no rows, negative" case, while a failed check leaves it.
    f.total.value = data::Money::parse(u"-5");
    f.receipts->raiseTotal(f.total);
    EXPECT_EQ(f.total.value, data::Money::parse(u"-5"));
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown[0].contains(kReceipts, Qt::CaseInsensitive)) << f.messages.shown[0].toStdString();
}

} // namespace
