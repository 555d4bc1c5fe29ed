/*
 * Exports estimates of kind 1 to an Excel workbook and reads the cells back. Rows are put into a
 * schedule table and an estimate table of the year, loaded into the data module and then exported
 * by Excel_Export_2, with the template already in the folder. The recording opener catches the
 * address of the finished workbook, which leads the checks to the file.
 */
#include "estimates/estimatefixture.h"

#include "excel_reports/workbookreaders.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "templates/reporttemplates.h"

#include "common/tdm.h"
#include "estimates/core/estimatekinds.h"
#include "estimates/register/estimateexcel.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

namespace {

// The values of a sheet's cells below its header rows, as "type:value".
QStringList dataCells(const QJsonObject &sheet)
{
    QStringList values;
    const QJsonObject cells = sheet[u"cells"_qs].toObject();
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        // A cell key is letters followed by digits, so the text from the first digit on is the row
        // number: AB12 gives 12.
        const QString row = cell.key().mid(cell.key().indexOf(QRegularExpression(u"[0-9]"_qs)));
        if (row.toInt() >= 5)
            values << cell.value().toArray()[0].toString() + u':' + cell.value().toArray()[1].toString();
    }
    return values;
}

TEST(EstimateExcel, BothSheetsHoldTheWorkingRows)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
    testsupport::RecordingGauge gauge;
    EstimateFolder folder;
    // The recipient codes differ from row to row, so a row that lands on the wrong sheet fails its
    // check.
    folder.addYearTable(QStringLiteral("Rvdb_26.dbf"),
                        {estimateRow({{u"KPOL"_qs, u"350021"_qs}, {u"SUTVG"_qs, u"777.25"_qs}})});
    folder.addYearTable(QStringLiteral("Zvdb_26.dbf"),
                        {estimateRow({{u"KPOL"_qs, u"350022"_qs}, {u"KVK"_qs, u"350"_qs}, {u"S204"_qs, u"4.50"_qs}}),
                         estimateRow({{u"KPOL"_qs, u"350023"_qs}, {u"SUTV12"_qs, u"12.01"_qs}})});
    const fixtures::TemplateDescription description = fixtures::zvdbTemplate();
    fixtures::writeTemplate(description, folder.file(u"Zvdb.xltx"_qs));
    loadEstimateTables(folder.dm(), 1, gauge);

    Excel_Export_2(folder.dm(), nullptr);

    // back() below needs an element, so an export that opened nothing stops the test here and
    // shows its messages.
    ASSERT_EQ(opener.asked.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString path = opener.asked.back().toLocalFile();
    const QJsonObject sheets = testsupport::readWithOpenpyxl({path})[path].toObject()[u"sheets"_qs].toObject();
    const QStringList schedule = dataCells(sheets[description.sheets[0].name].toObject());
    const QStringList estimate = dataCells(sheets[description.sheets[1].name].toObject());
    EXPECT_TRUE(schedule.contains(u"n:350021"_qs)) << schedule.join(u' ').toStdString();
    EXPECT_TRUE(schedule.contains(u"n:777.25"_qs));
    // The cells are numeric: 4.50 as entered comes back as n:4.5, while 12.01 keeps both decimals.
    for (const char *value : {"n:350022", "n:350023", "n:4.5", "n:12.01"})
        EXPECT_TRUE(estimate.contains(QLatin1String(value))) << value << ": " << estimate.join(u' ').toStdString();
}

} // namespace
