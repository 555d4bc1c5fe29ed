/*
 * Exports a loaded register to a workbook and checks the file a user would be given. Rows go into
 * the table files first, the three loads then fill the working tables, and the export builds its
 * workbook on a template that each test has to write beforehand. The recorded opener tells which
 * file came out, and openpyxl reads it back as JSON, so the tests compare stored cells. One test
 * uses the full template, the other a template with a sheet missing.
 */
#include "payment_documents/registerfixture.h"

#include "excel_reports/workbookreaders.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "templates/reporttemplates.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "excel_reports/routines.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/register/registerexcel.h"
#include "platform/core/clock.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// A register whose legal sheet holds a stored and a deleted obligation, its
// financial sheet one obligation and its payment sheet nothing.
class RegisterExcelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The register of the fixture covers 1 January to 31 December of the current year, so the
        // rows take a date in that year to fall inside its period.
        const QDate day(qz::today().year(), 2, 10);
        const QString a = RegisterFolder::kAccount;
        folder.insert("URZB.dbf",
                      {{u"OP"_s, documents::op::Stored},
                       {u"NREE"_s, 1},
                       {u"DATER"_s, day},
                       {u"RRAX"_s, a},
                       {u"SK"_s, 1},
                       {u"NDOC"_s, u"Д-1"_s},
                       {u"S"_s, 1000.5}});
        // Shares day, account and fund with the row above, so nothing but its status could keep it
        // out of the sheet.
        folder.insert("URZB.dbf",
                      {{u"OP"_s, documents::op::Deleted},
                       {u"NREE"_s, 2},
                       {u"DATER"_s, day},
                       {u"RRAX"_s, a},
                       {u"SK"_s, 1},
                       {u"NDOC"_s, u"Д-2"_s},
                       {u"S"_s, 20}});
        folder.insert("FINZB.dbf",
                      {{u"OP"_s, documents::op::Stored},
                       {u"NREE"_s, 1},
                       {u"DATER"_s, day},
                       {u"RRAX"_s, a},
                       {u"SK"_s, 1},
                       {u"NDOCF"_s, u"Ф-1"_s},
                       {u"S"_s, 400}});
        // The loads read the table files, so they have to follow the inserts.
        loadLegalObligations(folder.reg());
        loadFinancialObligations(folder.reg());
        loadPaymentInstructions(folder.reg());
    }

    // The workbook handed to the user, as openpyxl reads it: its sheets by name.
    QJsonObject export3()
    {
        Excel_Export_3(folder.dm(), nullptr);
        // With no file asked for there is nothing to read; the empty object lets the caller's own
        // assertion report it.
        if (opener.asked.empty())
            return {};
        const QString path = opener.asked.back().toLocalFile();
        return testsupport::readWithOpenpyxl({path})[path].toObject()[u"sheets"_s].toObject();
    }

    static QString cell(const QJsonObject &sheets, const QString &sheet, const char *ref)
    {
        // An entry is a pair of type letter and text, so the number 1000.5 comes back as
        // "n:1000.5" and a string as "s:Д-1". A cell absent from the JSON gives an empty array and
        // from that an empty string.
        const QJsonArray entry = sheets[sheet].toObject()[u"cells"_s].toObject()[QLatin1String(ref)].toArray();
        return entry.isEmpty() ? QString() : entry[0].toString() + u':' + entry[1].toString();
    }

    QString templatePath() const { return folder.file(u"Urzb.xltx"_s); }

    // Both recorders are constructed before the folder and destroyed after it, so they outlast the
    // data module.
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
    RegisterFolder folder;
};

TEST_F(RegisterExcelTest, ThreeSheetsFromTheWorkingTables)
{
    const fixtures::TemplateDescription description = fixtures::urzbTemplate();
    fixtures::writeTemplate(description, templatePath());
    const QJsonObject sheets = export3();
    EXPECT_EQ(messages.shown, QStringList());
    ASSERT_FALSE(sheets.isEmpty());

    const QString legal = description.sheets[0].name;
    const QString financial = description.sheets[1].name;
    const QString payments = description.sheets[2].name;
    const QString date = u"s:Дата формування: "_s + excel_reports::DateInWords(qz::today());
    EXPECT_EQ(cell(sheets, legal, "A2"), date);
    // Data starts in row 5, and column A holds the status as a number: 0 for the stored row, 3 for
    // the deleted one below it.
    EXPECT_EQ(cell(sheets, legal, "A5"), u"n:0"_s);
    EXPECT_EQ(cell(sheets, legal, "G5"), u"s:Д-1"_s);
    EXPECT_EQ(cell(sheets, legal, "H5"), u"n:1000.5"_s);
    EXPECT_EQ(cell(sheets, legal, "A6"), u"n:3"_s) << "the deleted row is there";
    EXPECT_EQ(cell(sheets, legal, "G6"), u"s:Д-2"_s);
    EXPECT_EQ(cell(sheets, financial, "A2"), date);
    EXPECT_EQ(cell(sheets, financial, "I5"), u"s:Ф-1"_s);
    EXPECT_EQ(cell(sheets, financial, "J5"), u"n:400"_s);

    // The empty payment sheet keeps what the template holds but the date.
    QJsonObject filled = sheets[payments].toObject()[u"cells"_s].toObject();
    QJsonObject original = testsupport::readWithOpenpyxl({templatePath()})[templatePath()]
                               .toObject()[u"sheets"_s]
                               .toObject()[payments]
                               .toObject()[u"cells"_s]
                               .toObject();
    EXPECT_EQ(cell(sheets, payments, "A2"), date);
    // A2 is left out on both sides because the export writes the date there. The rest is compared
    // as whole objects, so a stray extra cell fails the test as well as a lost one.
    filled.remove(u"A2"_s);
    original.remove(u"A2"_s);
    EXPECT_EQ(filled, original);
}

TEST_F(RegisterExcelTest, AFailureWhileBuildingGoesToTheLog)
{
    fixtures::TemplateDescription description = fixtures::urzbTemplate();
    description.sheets.pop_back(); // no sheet for the payment instructions
    fixtures::writeTemplate(description, templatePath());
    export3();
    ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(u'\n').toStdString();
    // Exactly one message is expected, and it has to carry "!3", so a failure reported twice or
    // without that mark does not pass.
    EXPECT_TRUE(messages.shown[0].startsWith(u"choose: "_s)) << messages.shown[0].toStdString();
    EXPECT_TRUE(messages.shown[0].contains(u"!3"_s)) << messages.shown[0].toStdString();
}

} // namespace
