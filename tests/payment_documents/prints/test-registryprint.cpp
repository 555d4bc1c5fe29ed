/*
 * Tests the registry of payment instructions by writing exchange files, laying them out and
 * reading the result back by band and element name. PrintR_ZPR leaves its document in the folder's
 * previews, while layOutRegistry returns it directly; both are used here. The grouping behind the
 * summary is also tested alone, by running FillKekvSummary on a table built by hand. One test goes
 * on to the finished PDF and checks the order of the texts in it.
 */
#include "payment_documents/printfixture.h"

#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/prints/registryprint.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/render.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;
using exchangetest::with;
using payment_documents::ExchangeKind;
using printtests::linesOf;
using printtests::PrintFolder;
using printtests::textOf;
using testsupport::u8;

// toStdString gives UTF-8, which lets Cyrillic results be compared with plain literals and shown
// as text when a check fails.
std::string registryText(const QString &text)
{
    return text.toStdString();
}

QVariant registryMoney(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// Differs from the account of the default row in a check digit and the last three digits, so a row
// with it forms a summary group of its own.
const QString kOther = QStringLiteral("UA113223130000026007233566999");

Row instruction(const char *nd, qint64 kekv, const char *sum)
{
    // The number is padded on the left to ten characters, "1" becoming nine blanks and "1"; the
    // checks on ND expect the digits alone.
    return with(exchangetest::instructionRow(),
                {{"ND", QString::fromLatin1(nd).rightJustified(10)},
                 {"KEKV", kekv},
                 {"S", registryMoney(sum)},
                 {"NAMER", QStringLiteral("Школа №1")},
                 {"POLUT", QStringLiteral("ТОВ Сокол")}});
}

TEST(RegistryPrint, ListSummaryByAccountAndKekvCounterAndSignatures)
{
    PrintFolder folder;
    // The blanks around the title are deliberate: the signature is expected below as "Директор"
    // without them.
    folder.dm().settings.PKeru = QStringLiteral("  Директор  ");
    folder.dm().settings.Keru = QStringLiteral("Петренко П.П.");
    folder.dm().settings.PBuh = QStringLiteral("Головний бухгалтер");
    folder.dm().settings.Buh = QStringLiteral("Коваль К.К.");
    // The three rows differ in account or code, so no two of them share a summary group: the
    // default account with 2240, kOther with 2240, and the default account with 2210. The first
    // also has a 25-character document number, too long for one line of its cell.
    const QString path = folder.writeExchangeFile(
        ExchangeKind::Instructions,
        {with(instruction("1", 2240, "100"), {{"NDOC", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")}}),
         with(instruction("2", 2240, "50.25"), {{"NLSA", kOther}}), instruction("3", 2210, "7")});

    payment_documents::PrintR_ZPR(folder.dm(), path, nullptr);
    // The document is taken from previews with front(), which is undefined on an empty vector, so
    // the size has to be asserted first.
    ASSERT_EQ(folder.previews.size(), 1u);
    const report::LaidOutDocument &doc = folder.previews.front();

    EXPECT_EQ(registryText(textOf(doc, QStringLiteral("title"), QStringLiteral("DateLine"))), "від 05 березня 2024р.");
    EXPECT_EQ(textOf(doc, QStringLiteral("title"), QStringLiteral("Account")), "UA213223130000026007233566001");
    EXPECT_EQ(linesOf(doc, QStringLiteral("detail"), QStringLiteral("ND")), QStringList({"1", "2", "3"}));
    // The 25 characters break after the 20th. Only the first two lines are compared, because those
    // of the other rows follow in the same list.
    EXPECT_EQ(linesOf(doc, QStringLiteral("detail"), QStringLiteral("NDOC")).mid(0, 2),
              QStringList({"ABCDEFGHIJKLMNOPQRST", "UVWXY"}));
    EXPECT_EQ(linesOf(doc, QStringLiteral("detail"), QStringLiteral("AccountK")).value(0),
              "UA903052992990004149123456789");
    EXPECT_EQ(linesOf(doc, QStringLiteral("detail"), QStringLiteral("S")), QStringList({"100.00", "50.25", "7.00"}));
    EXPECT_EQ(textOf(doc, QStringLiteral("summary"), QStringLiteral("Total")), "157.25");

    // The exported file has no NLSA: the summary goes by IBANA.
    EXPECT_EQ(linesOf(doc, QStringLiteral("kekvDetail"), QStringLiteral("NLSA")),
              QStringList({"UA213223130000026007233566001", kOther, "UA213223130000026007233566001"}));
    EXPECT_EQ(linesOf(doc, QStringLiteral("kekvDetail"), QStringLiteral("KEKV")),
              QStringList({"2240", "2240", "2210"}));
    EXPECT_EQ(registryText(textOf(doc, QStringLiteral("kekvSummary"), QStringLiteral("Count"))), "Введено:  3 док");
    EXPECT_EQ(textOf(doc, QStringLiteral("kekvSummary"), QStringLiteral("Total")), "157.25");
    EXPECT_EQ(registryText(textOf(doc, QStringLiteral("kekvSummary"), QStringLiteral("PKeru"))), "Директор");
    EXPECT_EQ(registryText(textOf(doc, QStringLiteral("kekvSummary"), QStringLiteral("Buh"))), "Коваль К.К.");
    EXPECT_EQ(printtests::countOf(doc, u8("М.П.")), 1);
    EXPECT_GE(printtests::countOf(doc, QStringLiteral("Стор. 2")), 1) << "the summary starts its own page";

    const QString pdf = folder.programDir() + QStringLiteral("/registry.pdf");
    report::writePdf(doc, pdf);
    // The "-" makes pdftotext write to standard output, so the text arrives as the result of the
    // call and no second file is needed.
    const QString read = testsupport::runPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The search resumes just past the start of the last hit, so the list fixes the order of the
    // texts as well as their presence. For example, "157.25" must be found before "По КЕКВ:",
    // which means the total of the list and not the one of the summary.
    qsizetype from = 0;
    for (const char *text : {"Реєстр платіжних інструкцій розпорядників", "від 05 березня 2024р.", "Школа №1",
                             "Найменування розпорядника коштів", "Код коштів:", "ТОВ Сокол", "157.25",
                             "По КЕКВ:", "Введено:", "Директор", "Петренко П.П.", "М.П."}) {
        SCOPED_TRACE(text);
        const qsizetype at = read.indexOf(u8(text), from);
        // On a miss the next 300 characters after the last hit are shown, which tells what stands
        // where the text was expected.
        ASSERT_GE(at, 0) << registryText(read.mid(from, 300));
        from = at + 1;
    }
}

// Amounts of any length keep every group of three digits apart: a row's,
// the sum of an account and code, and both totals.
TEST(RegistryPrint, AmountsSeparateEveryGroupOfThree)
{
    PrintFolder folder;
    // Both rows have the same account and code, so they fall into one group and their sum is
    // printed in the summary as a single line.
    const QString path = folder.writeExchangeFile(ExchangeKind::Instructions,
                                                  {instruction("1", 2240, "999999999999.99"),
                                                   instruction("2", 2240, "999999999999.99")});

    payment_documents::PrintR_ZPR(folder.dm(), path, nullptr);

    ASSERT_EQ(folder.previews.size(), 1u);
    const report::LaidOutDocument &doc = folder.previews.front();
    // Twice 999999999999.99 is 1999999999999.98: the sum grows to thirteen digits before the point
    // and so needs one separator more than the rows do.
    const QString sum = QStringLiteral("1 999 999 999 999.98");
    EXPECT_EQ(linesOf(doc, QStringLiteral("detail"), QStringLiteral("S")),
              QStringList(2, QStringLiteral("999 999 999 999.99")));
    EXPECT_EQ(textOf(doc, QStringLiteral("summary"), QStringLiteral("Total")), sum);
    EXPECT_EQ(linesOf(doc, QStringLiteral("kekvDetail"), QStringLiteral("S")), QStringList{sum});
    EXPECT_EQ(textOf(doc, QStringLiteral("kekvSummary"), QStringLiteral("Total")), sum);
}

TEST(RegistryPrint, TheFundCodeAsTheAuthorityNumbersIt)
{
    // 7 is printed as 1, and 1 as 0, while 2 stays as it is. The first two together show that the
    // code is converted once: a second pass would turn 7 into 0.
    const struct {
        qint64 sk;
        const char *printed;
    } cases[] = {{7, "1"}, {1, "0"}, {2, "2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sk);
        PrintFolder folder;
        const QString path =
            folder.writeExchangeFile(ExchangeKind::Instructions, {with(instruction("1", 2240, "1"), {{"SK", c.sk}})});
        const report::LaidOutDocument doc = payment_documents::layOutRegistry(folder.dm(), path);
        EXPECT_EQ(registryText(textOf(doc, QStringLiteral("title"), QStringLiteral("SK"))), c.printed);
    }
}

TEST(RegistryPrint, TheSummaryTakesThePayerAccountAsTheListDoes)
{
    data::MemTable rows(QStringLiteral("rows"));
    // The rows cover an account in IBANA alone, in NLSA alone and in both. The third must join the
    // first under "UA1", which shows that a filled IBANA is preferred here to the NLSA beside it.
    rows.replaceContent({{QStringLiteral("MFOP"), data::MemFieldKind::Integer, 9},
                         {QStringLiteral("IBANA"), data::MemFieldKind::Text, 29},
                         {QStringLiteral("NLSA"), data::MemFieldKind::Text, 19},
                         {QStringLiteral("KEKV"), data::MemFieldKind::Integer, 4},
                         {QStringLiteral("S"), data::MemFieldKind::Money, 17}},
                        {{qint64(0), QStringLiteral("UA1"), QString(), qint64(2240), registryMoney("1")},
                         {qint64(820172), QString(), QStringLiteral("3511"), qint64(2240), registryMoney("2")},
                         {qint64(0), QStringLiteral("UA1"), QStringLiteral("3511"), qint64(2240), registryMoney("4")}});
    data::MemTable summary(QStringLiteral("dxMemR_ZPS"));
    // The result counts the rows read, not the groups made: three rows go in and two groups come
    // out, with the sums 1 + 4 = 5 and 2.
    EXPECT_EQ(payment_documents::FillKekvSummary(rows, summary), 3);
    ASSERT_EQ(summary.rowCount(), 2);
    EXPECT_EQ(summary.value(0, u"NLSA").toString(), "UA1");
    EXPECT_EQ(summary.value(0, u"S").value<data::Money>(), data::Money::parse(u"5"));
    EXPECT_EQ(summary.value(1, u"NLSA").toString(), "3511");
    EXPECT_EQ(summary.value(1, u"S").value<data::Money>(), data::Money::parse(u"2"));
    // The source NLSA is 19 wide, but the summary column also takes values from IBANA, so it needs
    // that field's width of 29 to hold them uncut.
    EXPECT_EQ(summary.field(summary.fieldIndex(u"NLSA")).width, 29);
}

TEST(RegistryPrint, AnEmptyFileShowsNothingAndABadOneItsError)
{
    PrintFolder folder;
    testsupport::RecordingMessages messages;
    payment_documents::PrintR_ZPR(folder.dm(),
                                  folder.writeExchangeFile(ExchangeKind::Instructions, {}, QStringLiteral("empty.dbf")),
                                  nullptr);
    // A file without rows is no error: the call returns with neither a message nor a preview.
    EXPECT_TRUE(messages.shown.isEmpty());
    // none.dbf was never written, so this call has to report a failure. The total of one message
    // belongs to it alone, as the count was still zero before it.
    payment_documents::PrintR_ZPR(folder.dm(), folder.programDir() + QStringLiteral("/none.dbf"), nullptr);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(folder.previews.empty());
}

} // namespace
