#pragma once

#include "payment_documents/core/exchangefiles.h"
#include "printfixture.h"

#include <QByteArray>

namespace exchangetest {

// Writes the rows with the exchange writer into a new file `name` of
// `folder` (through the program folder, which is left as it was, its working
// tables closed); its path.
QString writeExchangeFile(printtests::PrintFolder &program, payment_documents::ExchangeKind kind,
                          const std::vector<Row> &rows, const QString &folder, const QString &name);

// A folder's files by name with their bytes, to tell it was left unchanged.
std::map<QString, QByteArray> folderBytes(const QString &folder);

} // namespace exchangetest
