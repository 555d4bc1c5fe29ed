/*
 * Gives the print tests a folder with banks, files to print and a record of what was shown. Rows
 * pass through a working table and the exchange writer into a file, which the printing code then
 * reads like any other. Finished documents come back through the preview hook, which is set while
 * the folder object lives.
 */
#include "printfixture.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/tablelayouts.h"
#include "payment_documents/core/exchangefiles.h"
#include "platform/data/memtable.h"
#include "platform/ui/reportpreview.h"
#include "support/dbffixture.h"

#include <gtest/gtest.h>

namespace printtests {

using payment_documents::ExchangeKind;

PrintFolder::PrintFolder()
{
    testsupport::makeTable(dm().folders.ndiDir + QStringLiteral("/BNK.dbf"),
                           {{QStringLiteral("MFO"), 'N', 9, 0}, {QStringLiteral("NAZ"), 'C', 38, 0}},
                           {{QStringLiteral("300465"), QStringLiteral("АТ Ощадбанк")},
                            {QStringLiteral("820172"), QStringLiteral("ДКСУ")},
                            {QStringLiteral("305299"), QStringLiteral("АТ КБ ПриватБанк")}});
    dm().ADOConnection1.open();
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

PrintFolder::~PrintFolder()
{
    // The hook captured `this`, so it is taken away here, before `previews` is destroyed; a later
    // preview would otherwise be pushed into a dead object.
    ui::setReportPreviewShower({});
}

QString PrintFolder::writeExchangeFile(ExchangeKind kind, const std::vector<exchangetest::Row> &rows,
                                       const QString &name, const QString &budgetVidB)
{
    common::Tdm &dm = this->dm();
    // The working table here and the layout below are chosen by the same test and have to stay in
    // step; a kind that is neither Instructions nor Financial is handled as legal.
    data::MemTable &table = kind == ExchangeKind::Instructions ? dm.dxMemR_ZP
        : kind == ExchangeKind::Financial                      ? dm.dxMemR_ZF
                                                               : dm.dxMemR_ZU;
    const dbf::FieldList layout = kind == ExchangeKind::Instructions ? common::QzFieldList()
        : kind == ExchangeKind::Financial                            ? common::FinzbFieldList()
                                                                     : common::UrzbFieldList();
    exchangetest::fillWorkingTable(table, layout, rows);
    common::createTable(dm.folders, name, payment_documents::ExchangeFieldList(kind).fields, 2);
    documents::ExchangeWriter writer(dm.ADOConnection2, payment_documents::exchangeLayout(kind, budgetVidB));
    // With no rows the loop does nothing, and the file stays as created, with its fields but
    // without records.
    for (int row = 0; row < table.rowCount(); ++row)
        writer.append(name, table, row);
    return programDir() + QLatin1Char('/') + name;
}

int countOf(const report::LaidOutDocument &document, const QString &text)
{
    int count = 0;
    for (const report::Page &page : document.pages) {
        // A run counts only when its whole text is equal, so a text split over two runs is not
        // counted.
        for (const report::TextRun &run : page.texts)
            count += run.text == text ? 1 : 0;
    }
    return count;
}

} // namespace printtests
