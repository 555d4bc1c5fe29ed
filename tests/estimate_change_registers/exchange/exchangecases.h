#pragma once

#include "common/documents/certificatemarks.h"

#include "fixtures/folderbuilder.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace changetests {

// A live change row of the demo unit (KPOL 350021, KVK 350, UTRV 26, VTRV 1,
// KPK 3501010, SK 10, NR 1, budget "Одеса") of the economic code, the
// certificate and its date ("2026-03-01"), with SUTVG and S101 `sum`; the
// values named in `over` instead.
fixtures::Row exchangeRow(int kekv, const char *nom, const char *date, const char *sum,
                          const std::map<QString, QString> &over = {});

// Marks the entries of the certificate list of these numbers and dates
// ("2026-03-01") and confirms the list.
documents::CertificateMarker marking(std::vector<std::pair<QString, QString>> entries);

// "KEKV|NOM|DAT|KVK|SUTVG|SUTV1|BUDGET" of each live record of a DBF file, as
// python3-dbfread reads it, in file order.
QStringList summary(const QString &path);

} // namespace changetests
