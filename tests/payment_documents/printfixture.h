#pragma once

#include "exchangefixture.h"
#include "platform/report/pages.h"
#include "support/laidouttexts.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace payment_documents {
enum class ExchangeKind;
}

namespace printtests {

// A program folder whose NDI holds "BNK.dbf" with three banks (300465, the
// authority's 820172 and 305299), both connections open; and the documents
// the print procedures put in the preview while it lives.
class PrintFolder : public exchangetest::ExchangeFolder {
public:
    PrintFolder();
    ~PrintFolder();

    // Writes the rows through the exchange writer into a new file of the
    // program folder; its path.
    QString writeExchangeFile(payment_documents::ExchangeKind kind, const std::vector<exchangetest::Row> &rows,
                              const QString &name = QStringLiteral("Fp00123405032024.dbf"),
                              const QString &budgetVidB = QStringLiteral("ДБ"));

    std::vector<report::LaidOutDocument> previews;
};

using testsupport::linesOf;
using testsupport::textOf;

// How many times any band printed the text.
int countOf(const report::LaidOutDocument &document, const QString &text);

} // namespace printtests
