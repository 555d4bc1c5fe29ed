#pragma once

#include "platform/core/error.h"

#include <QStringList>

namespace data {
class Money;
}
namespace dbf {
struct FieldDef;
}
namespace sql {
class Query;
}

namespace period_plans {

// A total of a consolidated plan-of-use form larger than its field of the
// report holds:
//
//     Сума 100999999999998.98 (поле SUTVGR, КЕКВ 2281) більша за найбільшу,
//     яку вміщує звіт: 99999999999999.99
class TooLargeTotal : public qz::Error {
public:
    TooLargeTotal(const data::Money &sum, const dbf::FieldDef &field, int kekvb);
};

// Throws TooLargeTotal for the first value of the open `sums` (its first
// columns, one for each of `fields`, in order) that its field of the report
// table at `reportPath` cannot hold; returns when every value fits.
void refuseTooLargeSums(sql::Query &sums, const QStringList &fields, const QString &reportPath, int kekvb);

} // namespace period_plans
