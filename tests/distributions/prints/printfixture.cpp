/*
 * Captures report previews in memory and produces the distribution files that print tests read. A
 * folder object puts its own shower in place on construction and takes it away on destruction,
 * while writeDistributionFile passes rows through dxMemR_DR and a work file before delivering the
 * copy.
 */
#include "printfixture.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "platform/data/memtable.h"
#include "platform/ui/reportpreview.h"

namespace printtests {

DistributionPrintFolder::DistributionPrintFolder()
{
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

DistributionPrintFolder::~DistributionPrintFolder()
{
    // The shower captures this, so it has to go before the object's memory does.
    ui::setReportPreviewShower({});
}

QString DistributionPrintFolder::writeDistributionFile(distributions::DistributionLayout layout,
                                                       const std::vector<distributiontests::DrRow> &rows,
                                                       const QString &name)
{
    common::Tdm &dm = this->dm();
    // Rows are appended below, so without this a second call would also write the rows of the
    // first.
    dm.dxMemR_DR.clear();
    distributiontests::appendRows(dm.dxMemR_DR, rows);
    const QString work = QStringLiteral("fvdd456.dbf");
    common::createTable(dm.workPath(work), distributions::distributionFieldDefs(layout), 2);
    documents::ExchangeWriter writer(dm.ADOConnection2, distributions::distributionExchangeLayout(layout));
    for (int row = 0; row < dm.dxMemR_DR.rowCount(); ++row)
        writer.append(work, dm.dxMemR_DR, row);
    documents::copyWorkFile(dm, work, file(name));
    return file(name);
}

QStringList allTexts(const report::LaidOutDocument &document)
{
    QStringList texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts)
            texts << run.text;
    }
    return texts;
}

} // namespace printtests
