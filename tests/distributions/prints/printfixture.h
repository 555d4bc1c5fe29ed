#pragma once

#include "distributions/exchange/exchangerows.h"

#include "platform/report/pages.h"
#include "support/laidouttexts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace distributions {
enum class DistributionLayout;
}

namespace printtests {

// A program folder whose previews are recorded while it lives, where
// distribution files are written by the register's own exchange writer.
class DistributionPrintFolder : public distributiontests::ExchangeFolder {
public:
    DistributionPrintFolder();
    ~DistributionPrintFolder();

    // Writes the rows (as dm.dxMemR_DR holds them) into the export's work
    // file in the layout and delivers it as a new file of the program folder;
    // its path.
    QString writeDistributionFile(distributions::DistributionLayout layout,
                                  const std::vector<distributiontests::DrRow> &rows, const QString &name);

    std::vector<report::LaidOutDocument> previews;
};

using testsupport::linesOf;

// Every text placed, in order.
QStringList allTexts(const report::LaidOutDocument &document);

} // namespace printtests
