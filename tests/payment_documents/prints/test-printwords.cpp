/*
 * Lays out instructions, their registry and two obligation registers from exchange files filled
 * with crowded rows, then checks that the texts stay whole and apart. One PrintFolder holds the
 * three exchange files and the data module that the layout functions share, so the files are
 * written before the table of cases is built. Each case then passes two checks: named elements
 * must contain a given line unbroken, and the words read back from the PDF must agree with the
 * layout.
 */
#include "payment_documents/printfixture.h"

#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/prints/instructionprint.h"
#include "payment_documents/prints/obligationregisters.h"
#include "payment_documents/prints/registryprint.h"
#include "platform/data/money.h"
#include "support/poppler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using exchangetest::Row;
using exchangetest::with;
using payment_documents::ExchangeKind;
using payment_documents::InstructionForm;
using payment_documents::ObligationRegister;
using printtests::PrintFolder;

QVariant wordsMoney(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// Rows whose neighbouring cells ran together when a text stood on its rule:
// the row number and a document number "1", a prepayment of 0.00 and a
// creditor code, the widest amounts the masks print.
Row crowdedInstruction()
{
    // ND is ten characters with the number at the right end, while the registry case expects the
    // bare line "1", without the nine blanks.
    return with(exchangetest::instructionRow(),
                {{"ND", QStringLiteral("         1")},
                 {"S", wordsMoney("999999999.99")},
                 {"NAMER", QStringLiteral("Школа")}});
}

Row financial()
{
    // A prepayment of zero has to come out as "0.00", not as an empty cell, or the SO check of the
    // financial register fails.
    return with(exchangetest::financialRow(),
                {{"NDOC", QStringLiteral("1")},
                 {"S", wordsMoney("9999999999.99")},
                 {"SO", wordsMoney("0")},
                 {"EDRPOUK", QStringLiteral("41207357")},
                 {"MFOK", qint64(0)}});
}

Row legal()
{
    // SO is wide here instead of zero, so this register carries two long amounts in a row: 16 and
    // 14 characters once the digits are grouped.
    return with(exchangetest::legalRow(),
                {{"NDOC", QStringLiteral("1")},
                 {"S", wordsMoney("9999999999.99")},
                 {"SO", wordsMoney("999999999.99")}});
}

// Every form's PDF reads back word for word: no amount, code, date or
// number runs into the text of the cell beside it.
TEST(PrintWords, NoTextOfAFormRunsIntoItsNeighbour)
{
    PrintFolder folder;
    const QString instructions =
        folder.writeExchangeFile(ExchangeKind::Instructions, {crowdedInstruction(), crowdedInstruction()});
    const QString financials = folder.writeExchangeFile(ExchangeKind::Financial, {financial(), financial()},
                                                        QStringLiteral("Ff00123405032024.dbf"));
    const QString legals =
        folder.writeExchangeFile(ExchangeKind::Legal, {legal(), legal()}, QStringLiteral("Fu00123405032024.dbf"));
    struct Whole {
        const char *band;
        const char *element;
        const char *line;
    };
    struct Case {
        const char *name;
        report::LaidOutDocument document;
        std::vector<Whole> whole; // lines that keep to one line of their cell
    };
    // The layouts are made while this array is initialised, so all five exist before the first
    // check. The same sum is expected with a decimal comma on the instruction form and with a
    // point in the registry.
    const Case cases[] = {
        {"two copies of an instruction",
         payment_documents::layOutInstructionFile(folder.dm(), instructions, InstructionForm::TwoCopies),
         {{"heading", "Sum", "999 999 999,99"}}},
        {"one copy of an instruction",
         payment_documents::layOutInstructionFile(folder.dm(), instructions, InstructionForm::OneCopy),
         {{"heading", "Sum", "999 999 999,99"}}},
        {"the registry of instructions",
         payment_documents::layOutRegistry(folder.dm(), instructions),
         {{"detail", "ND", "1"}, {"detail", "S", "999 999 999.99"}}},
        {"the register of financial obligations",
         payment_documents::layOutObligationRegister(folder.dm(), financials, ObligationRegister::Financial),
         {{"detail", "S", "9 999 999 999.99"}, {"detail", "SO", "0.00"}, {"detail", "EDRPOUK", "41207357"}}},
        {"the register of legal obligations",
         payment_documents::layOutObligationRegister(folder.dm(), legals, ObligationRegister::Legal),
         {{"detail", "S", "9 999 999 999.99"}, {"detail", "SO", "999 999 999.99"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a layout with no pages could pass the PDF comparison, having no words to
        // differ. A failure here ends the whole test, later cases included.
        ASSERT_FALSE(c.document.pages.empty());
        for (const Whole &w : c.whole) {
            const QStringList lines =
                printtests::linesOf(c.document, QString::fromLatin1(w.band), QString::fromLatin1(w.element));
            // An amount that wrapped would come back as two shorter lines, and neither equals the
            // whole one. Other lines are allowed, since the files hold two rows.
            EXPECT_TRUE(lines.contains(QString::fromLatin1(w.line)))
                << w.element << ": " << lines.join(u'|').toStdString();
        }
        const QStringList otherwise =
            testsupport::wordsReadOtherwise(c.document, folder.programDir() + QStringLiteral("/form.pdf"));
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'\n').toStdString();
    }
}

} // namespace
