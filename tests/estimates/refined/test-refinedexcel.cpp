/*
 * Follows a refined estimate from its source tables to the exported workbook. The test writes an
 * estimate, a change and a template, forms the refined table, loads it and exports it, and those
 * steps depend on each other in that order. The path handed to the recording opener leads to the
 * workbook, which is read back with openpyxl and reduced by dataRows to typed cell texts for each
 * row.
 */
#include "estimates/exchangefixture.h"

#include "excel_reports/workbookreaders.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "templates/reporttemplates.h"

#include "estimates/refined/refinedestimate.h"
#include "estimates/refined/tfrmr_koshtuz.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace estimates;
using namespace estimatetests;

namespace {

// A sheet's rows below its header rows, each as its cells "type:value" in
// column order; the totals row is left out.
std::map<int, QStringList> dataRows(const QJsonObject &sheet)
{
    std::map<int, std::map<QString, QString>> byColumn;
    const QJsonObject cells = sheet[u"cells"_qs].toObject();
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        // The first digit splits the cell address: "AB12" gives column "AB" and row 12.
        const qsizetype digits = cell.key().indexOf(QRegularExpression(u"[0-9]"_qs));
        const int row = cell.key().mid(digits).toInt();
        // Padding to three characters puts the columns in sheet order. Unpadded, "AA" would sort
        // before "Z"; padded, "  Z" comes before " AA".
        const QString column = cell.key().left(digits).rightJustified(3);
        // Rows 1 to 4 are the header. The type goes in front of the value, so a number stored as
        // text would read "s:2210" and not match "n:2210".
        if (row >= 5)
            byColumn[row][column] = cell.value().toArray()[0].toString() + u':' + cell.value().toArray()[1].toString();
    }
    std::map<int, QStringList> rows;
    for (const auto &[row, values] : byColumn) {
        for (const auto &value : values)
            rows[row] << value.second;
    }
    // The totals row is known by its first filled cell. Taking front() is valid because a row
    // enters the map only together with a value.
    std::erase_if(rows, [](const auto &row) { return row.second.front() == u"s:Разом"_qs; });
    return rows;
}

TEST(RefinedExcel, TheOneSheetHoldsTheRefinedRowsWithTheirDates)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
    testsupport::RecordingGauge gauge;
    EstimateFolder folder;
    addExchangeTemplates(folder);
    folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1000.00"_qs), amountRow(2240, 10, u"30.25"_qs)});
    // The change brings 2210 to 1000.00 - 200.50 = 799.50, which reads back as the number 799.5.
    addChanges(folder, u"Zminv_26.dbf"_qs, {changeRow(2210, "-200.50", "20260301")});
    const fixtures::TemplateDescription description = fixtures::uzvdbTemplate();
    // The export starts from a template in the folder, so it has to be written before the export
    // runs.
    fixtures::writeTemplate(description, folder.file(u"Uzvdb.xltx"_qs));
    ASSERT_TRUE(formRefinedEstimate(folder.dm(), 1));
    // Forming writes the table and loading fills the data set that the export reads; without
    // either step there would be no refined rows to export.
    loadRefinedEstimate(folder.dm(), 1, gauge);

    Excel_Export_1(folder.dm(), nullptr);

    // Exactly one request to open a document is expected, and its address is how the test learns
    // where the workbook was saved.
    ASSERT_EQ(opener.asked.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString path = opener.asked.back().toLocalFile();
    const QJsonObject sheets = testsupport::readWithOpenpyxl({path})[path].toObject()[u"sheets"_qs].toObject();
    // Comparing the whole list of names also proves that no second sheet was added.
    ASSERT_EQ(sheets.keys(), QStringList{description.sheets[0].name});
    const std::map<int, QStringList> rows = dataRows(sheets[description.sheets[0].name].toObject());
    QStringList joined;
    for (const auto &row : rows)
        joined << row.second.join(u' ');
    ASSERT_EQ(rows.size(), 2u) << joined.join(u'\n').toStdString();
    struct Expected {
        const char *kekv;
        const char *sutvg;
        const char *dagl;
    };
    const Expected expected[] = {{"n:2210", "n:799.5", "d:2026-03-01"}, {"n:2240", "n:30.25", "d:2026-01-01"}};
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.kekv);
        // Rows are looked up by their KEKV cell, so the test does not depend on the order in which
        // they were exported. The list match is on the whole cell text.
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto &r) { return r.second.contains(QLatin1String(e.kekv)); });
        ASSERT_NE(row, rows.end()) << joined.join(u'\n').toStdString();
        EXPECT_TRUE(row->second.contains(u"n:350021"_qs)) << row->second.join(u' ').toStdString();
        EXPECT_TRUE(row->second.contains(QLatin1String(e.sutvg))) << row->second.join(u' ').toStdString();
        // The date has to be the last filled cell of the row. 2240 has no change, so it shows the
        // first day of the year.
        EXPECT_EQ(row->second.back(), QLatin1String(e.dagl)) << row->second.join(u' ').toStdString();
    }
}

} // namespace
