/*
 * Checks the printed payment instruction, both from a record stored in "QZ.dbf" and from exchange
 * files. Each test makes its own PrintFolder, writes rows to a table or file, and then either
 * takes the laid-out document directly or lets a print procedure deliver it to the folder's
 * previews. Printed texts are looked up by band and element, while failures are seen in the
 * recorded messages. The last test goes one step further and reads the text back from a PDF.
 */
#include "payment_documents/printfixture.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/tablelayouts.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/prints/instructionprint.h"
#include "platform/data/money.h"
#include "platform/report/render.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;
using exchangetest::with;
using payment_documents::ExchangeKind;
using payment_documents::InstructionForm;
using printtests::linesOf;
using printtests::PrintFolder;
using printtests::textOf;
using testsupport::u8;

// Comparing as std::string lets a failed check show the Cyrillic as readable text.
std::string s(const QString &text)
{
    return text.toStdString();
}

// The amount is parsed from its text, so 888888888888.88 does not pass through a floating-point
// number on its way to the table.
QVariant money(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// Stores an instruction in a new "QZ.dbf" of the program folder.
void storeInstruction(PrintFolder &folder, const Row &row)
{
    common::Tdm &dm = folder.dm();
    common::createTable(dm.folders, QStringLiteral("QZ.dbf"), common::QzFieldList().fields, 0);
    // Both lists are filled in the same loop, which keeps each placeholder at the position of its
    // field: the fields DA and ND give (DA,ND) and (:DA,:ND).
    QStringList names, places;
    for (const auto &[name, value] : row) {
        names << name;
        places << QLatin1Char(':') + name;
    }
    sql::Query insert(&dm.ADOConnection2);
    insert.setSql(QStringLiteral(R"(INSERT INTO "QZ.dbf" (%1) VALUES (%2))").arg(names.join(u','), places.join(u',')));
    // Values are bound by name rather than written into the statement, so dates, amounts and
    // quotes need no SQL notation.
    for (const auto &[name, value] : row)
        insert.setParameter(name, value);
    insert.execute();
}

// Texts without the letters the tables store as Latin look-alikes.
Row instruction()
{
    return with(exchangetest::instructionRow(),
                {{"NAMER", QStringLiteral("Школа №1")}, {"POLUT", QStringLiteral("ТОВ Сокол")}});
}

Row stored()
{
    // Characters 5 to 10 of UA903004650000004149123456789 are 300465, which the fixture's BNK
    // table holds. MFO is 0, so it cannot be the source of the bank name that the test expects.
    return with(instruction(),
                {{"OP", qint64(0)},
                 {"DA", QDate(2025, 3, 5)},
                 {"MFO", qint64(0)},
                 {"NLSK", QStringLiteral("UA903004650000004149123456789")}});
}

TEST(InstructionPrint, TheRegisterPrintsTwoCopiesOfAStoredInstruction)
{
    PrintFolder folder;
    storeInstruction(folder, stored());
    testsupport::RecordingMessages messages;

    // The document is named by number, payer account and date. The number is passed padded to ten
    // characters, and the checks below expect it printed as plain 15.
    payment_documents::PrintR_ZPD(folder.dm(), QStringLiteral("        15"),
                                  QStringLiteral("UA213223130000026007233566001"), QDate(2025, 3, 5), nullptr);

    // This has to be an ASSERT, because front() on an empty list is undefined; the recorded
    // messages are added to tell why no preview came.
    ASSERT_EQ(folder.previews.size(), 1u) << s(messages.shown.join(u'\n'));
    const report::LaidOutDocument &doc = folder.previews.front();
    EXPECT_EQ(s(doc.fileName), "Платіжна інструкція № 15 від 05.03.2025") << "the name a saved copy is offered under";
    for (const QString &heading : {QStringLiteral("heading"), QStringLiteral("heading2")}) {
        SCOPED_TRACE(s(heading));
        EXPECT_EQ(textOf(doc, heading, QStringLiteral("ND")), "15");
        EXPECT_EQ(s(textOf(doc, heading, QStringLiteral("DateLine"))), "від 05 березня 2025 року");
        // "QZ.dbf" has no IBAN fields: the accounts are NLSA and NLSK, and the
        // bank comes from characters 5 to 10 of NLSK.
        EXPECT_EQ(textOf(doc, heading, QStringLiteral("AccountA")), "UA213223130000026007233566001");
        EXPECT_EQ(textOf(doc, heading, QStringLiteral("AccountK")), "UA903004650000004149123456789");
        EXPECT_EQ(s(textOf(doc, heading, QStringLiteral("PayeeBank"))), "АТ Ощадбанк");
        EXPECT_EQ(s(textOf(doc, heading, QStringLiteral("Sum"))), "1 500,50");
        EXPECT_EQ(s(textOf(doc, heading, QStringLiteral("PayerBank"))), "Тарвель");
    }
    for (const char *text : {"ПЛАТІЖНА ІНСТРУКЦІЯ №", "Школа №1", "ТОВ Сокол", "ДР-1", "Підписи платника"}) {
        SCOPED_TRACE(text);
        // Each of these texts stands once on a copy, so two copies give exactly 2; a missing or a
        // third copy would both fail.
        EXPECT_EQ(printtests::countOf(doc, u8(text)), 2);
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    payment_documents::PrintR_ZPD(folder.dm(), QStringLiteral("        15"),
                                  QStringLiteral("UA213223130000026007233566001"), QDate(2024, 3, 5), nullptr);
    // The list keeps the earlier preview, so a size still at 1 means that this second call added
    // nothing.
    EXPECT_EQ(folder.previews.size(), 1u) << "an instruction of another date is not printed";

    // The register prints its current instruction.
    payment_documents::DocumentRegister reg(folder.dm());
    exchangetest::fillWorkingTable(folder.dm().dxMemR_ZP, common::QzFieldList(), {stored()});
    // The call below names no number, account or date, so the row made current here is what tells
    // the register which instruction to print.
    folder.dm().dxMemR_ZP.first();
    payment_documents::PrintR_ZPD(reg, nullptr);
    ASSERT_EQ(folder.previews.size(), 2u);
    EXPECT_EQ(textOf(folder.previews.back(), QStringLiteral("heading2"), QStringLiteral("ND")), "15");
}

TEST(InstructionPrint, ThePayeeBankOfAnExchangeFileRow)
{
    struct Case {
        const char *name;
        InstructionForm form;
        const char *nlsk; // written to the file as IBANK
        const char *bank;
    };
    // The bank code is cut out of the account: UA90305299... gives 305299, which is found in BNK.
    // UA90820172... gives 820172, whose printed name differs from the one the fixture stored for
    // it in BNK. ABCDEF is not a number and 111111 has no record, and both print a run of blanks
    // instead of failing.
    const Case cases[] = {
        {"characters 5 to 10 of IBANK", InstructionForm::TwoCopies, "UA903052992990004149123456789",
         "АТ КБ ПриватБанк"},
        {"the authority's code prints its name", InstructionForm::TwoCopies, "UA908201720000004149123456789",
         "Тарвель"},
        {"a code that is no number is no bank", InstructionForm::TwoCopies, "UA90ABCDEF0000004149123456789",
         "                                      "},
        {"the same on the one-copy form", InstructionForm::OneCopy, "UA90ABCDEF0000004149123456789",
         "                                      "},
        {"a code not in BNK", InstructionForm::OneCopy, "UA901111110000004149123456789",
         "                                      "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of one from reaching the next, as they all
        // use the same default name.
        PrintFolder folder;
        const QString path = folder.writeExchangeFile(ExchangeKind::Instructions,
                                                      {with(instruction(), {{"NLSK", QString::fromLatin1(c.nlsk)}})});
        const report::LaidOutDocument doc = payment_documents::layOutInstructionFile(folder.dm(), path, c.form);
        // value(0) yields an empty string when the element printed no line, so that case ends in a
        // failed comparison and not in an index out of range. The blanks are compared as they are,
        // without trimming.
        EXPECT_EQ(s(linesOf(doc, QStringLiteral("heading"), QStringLiteral("PayeeBank")).value(0)), c.bank);
        EXPECT_EQ(textOf(doc, QStringLiteral("heading"), QStringLiteral("AccountA")), "UA213223130000026007233566001");
        EXPECT_EQ(textOf(doc, QStringLiteral("heading"), QStringLiteral("AccountK")), QString::fromLatin1(c.nlsk));
        // The band "heading2" belongs to the second copy, so its number appears once on the
        // two-copy form and not at all on the one-copy form.
        EXPECT_EQ(linesOf(doc, QStringLiteral("heading2"), QStringLiteral("ND")).size(),
                  c.form == InstructionForm::TwoCopies ? 1 : 0);
    }
}

TEST(InstructionPrint, WordsArePiecesOfSeventyAndTheStructuredBlockShowsTaxAlone)
{
    PrintFolder folder;
    // The other structured fields are emptied so that the tax amount alone has a value, which
    // shows that one filled field is enough to bring out the whole block with its labels.
    const Row row = with(instruction(),
                         {{"S", money("888888888888.88")},
                          {"NAZ", QStringLiteral("Оплата за товар")},
                          {"NAZ1", QString()},
                          {"NAZ2", QString()},
                          {"ADMZNE", QString()},
                          {"CERTID", QString()},
                          {"ADDTLINF", QString()},
                          {"CTGYDTLS", QString()},
                          {"TAXAMT", money("1234.5")}});
    const QString path = folder.writeExchangeFile(ExchangeKind::Instructions, {row});
    const report::LaidOutDocument doc =
        payment_documents::layOutInstructionFile(folder.dm(), path, InstructionForm::OneCopy);

    const QString words = common::MoneyToWords(data::Money::parse(u"888888888888.88"));
    // The expected list has three pieces, and only words longer than 140 characters reach the
    // third: 70, 70 and the rest.
    ASSERT_GT(words.size(), 140);
    // The cuts go by character count and may fall inside a word; they are not moved to the nearest
    // blank.
    EXPECT_EQ(linesOf(doc, QStringLiteral("heading"), QStringLiteral("Words")),
              QStringList({words.left(70), words.mid(70, 70), words.mid(140)}));

    // Trimming removes the blanks around a line, so a label without a value compares as the label
    // alone.
    QStringList purpose = linesOf(doc, QStringLiteral("purpose"), QStringLiteral("Purpose"));
    for (QString &line : purpose)
        line = line.trimmed();
    // The amount 1234.5 is filled up to two decimals and keeps a decimal point here, whereas the
    // sum in the heading is printed with a comma.
    EXPECT_EQ(purpose,
              QStringList({u8("Оплата за товар"), u8("Структуроване призначення:"),
                           u8("Адміністративно-територіальна зона:"), u8("Код виду сплати:"),
                           u8("Додаткова інформація запису:"), u8("Номер рахунку:"), u8("Сума податку: 1 234.50")}));
    EXPECT_EQ(s(textOf(doc, QStringLiteral("heading"), QStringLiteral("Sum"))), "888 888 888 888,88");
}

TEST(InstructionPrint, BadFilesShowTheirErrorAndNoPreview)
{
    PrintFolder folder;
    // The recorder is not cleared between the files, so the expected number of messages rises from
    // 0 for the empty file to 1, 2 and 3 for the bad ones.
    testsupport::RecordingMessages messages;

    const QString empty = folder.writeExchangeFile(ExchangeKind::Instructions, {}, QStringLiteral("empty.dbf"));
    payment_documents::PrintR_ZPDFile(folder.dm(), empty, nullptr);
    EXPECT_TRUE(folder.previews.empty());
    EXPECT_TRUE(messages.shown.isEmpty()) << "an empty file shows nothing";

    const QString negative =
        folder.writeExchangeFile(ExchangeKind::Instructions, {with(instruction(), {{"S", money("-5")}})},
                                 QStringLiteral("negative.dbf"));
    // The bytes are taken after writing and before printing, so the later comparison covers the
    // print alone.
    const QByteArray before = testsupport::readFile(negative);
    payment_documents::PrintR_ZPDFile1(folder.dm(), negative, nullptr);
    EXPECT_TRUE(folder.previews.empty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().startsWith(u"error: ")) << s(messages.shown.front());
    EXPECT_EQ(testsupport::readFile(negative), before) << "a print changes no file";

    // The table has ND and nothing else, and the expected message names DA, one of the fields it
    // lacks.
    const QString narrow = folder.programDir() + QStringLiteral("/narrow.dbf");
    testsupport::makeTable(narrow, {{QStringLiteral("ND"), 'C', 10, 0}}, {{QStringLiteral("1")}});
    payment_documents::PrintR_ZPDFile(folder.dm(), narrow, nullptr);
    EXPECT_TRUE(folder.previews.empty());
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(s(messages.shown.back()), "error: У даних для друку немає поля DA");

    payment_documents::PrintR_ZPDFile(folder.dm(), folder.programDir() + QStringLiteral("/missing.dbf"), nullptr);
    // Only the count is checked for the absent file; the wording of its message is left open.
    EXPECT_EQ(messages.shown.size(), 3);
    EXPECT_TRUE(folder.previews.empty());
}

// A file of several instructions is offered for saving under the numbers and
// dates of its first and its last.
TEST(InstructionPrint, AFileOfInstructionsIsSavedUnderItsFirstAndLastNumber)
{
    PrintFolder folder;
    // The second row differs from the first in number and date only. Its number is stored with
    // leading blanks, and the expected file name has it without them, as 16/1.
    const QString path = folder.writeExchangeFile(
        ExchangeKind::Instructions,
        {instruction(), with(instruction(), {{"ND", QStringLiteral("     16/1")}, {"DA", QDate(2024, 3, 6)}})});
    payment_documents::PrintR_ZPDFile1(folder.dm(), path, nullptr);
    ASSERT_EQ(folder.previews.size(), 1u);
    EXPECT_EQ(s(folder.previews.front().fileName), "Платіжна інструкція № 15 від 05.03.2024 - № 16/1 від 06.03.2024");
}

TEST(InstructionPrint, ThePdfReadsInOrderWithItsCyrillic)
{
    PrintFolder folder;
    const QString path = folder.writeExchangeFile(ExchangeKind::Instructions, {instruction()});
    const report::LaidOutDocument doc =
        payment_documents::layOutInstructionFile(folder.dm(), path, InstructionForm::TwoCopies);
    const QString pdf = folder.programDir() + QStringLiteral("/form.pdf");
    report::writePdf(doc, pdf);
    const QString read = testsupport::runPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The position is kept across both copies. Each text has to be found after the one before it,
    // and the second round starts behind the end of the first copy's texts, so one copy alone
    // cannot satisfy both rounds.
    qsizetype from = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (const char *text :
             {"ПЛАТІЖНА ІНСТРУКЦІЯ № 15", "від 05 березня 2024 року", "Платник", "Школа №1", "Отримувач", "ТОВ Сокол",
              "Призначення платежу", "Оплата за пап", "Підписи платника"}) {
            SCOPED_TRACE(text);
            const qsizetype at = read.indexOf(u8(text), from);
            ASSERT_GE(at, 0) << s(read.mid(from, 300));
            // One character past the hit is enough to keep the next search from finding the same
            // place again.
            from = at + 1;
        }
    }
}

} // namespace
