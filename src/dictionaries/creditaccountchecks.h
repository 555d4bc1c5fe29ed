#pragma once

// Not public: the checks of the credit accounts (AccDisKr.dbf), apart from
// their window so that they test without one.

#include "dictionaries/dictionarydescription.h"

namespace dictionaries {

// What the credit account checks look up, besides the row.
struct CreditAccountLookups {
    QString networkLevel{};                            // the setting cxRiv: district offices are checked at "2" and "3"
    std::function<bool(qint64 utrv)> regionalOffice{}; // a regional office (Vtrv 0)
    std::function<bool(qint64 utrv, qint64 vtrv)> districtOffice{}; // a district office of that regional office
    std::function<bool(qint64 mfo)> bank{};                         // a bank of the banks' dictionary
};

// A row before it is stored: the message of the first rule it breaks, or an
// empty text. The row holds the cache fields Mfop, Account, Sk, Kpk, Naz,
// Utrv, Vtrv, Kpol and Kokpo as the cache has them.
QString checkCreditAccountRow(const RowValues &row, const CreditAccountLookups &lookups);

// A value typed or picked into the field (a cache field name) of the stored
// row `row`, which still holds its old values; other fields pass.
QString checkCreditAccountField(const QString &field, const QVariant &value, const RowValues &row,
                                const CreditAccountLookups &lookups);

} // namespace dictionaries
