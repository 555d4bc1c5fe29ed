#pragma once

#include "dictionaries/dictionarydescription.h"

namespace dictionaries {

// The checks of a budget (Budget.dbf) by the fields Code, Name, Kvk, Kpol,
// NaVk and Vidb. Each gives the message refusing the row or the value, or an
// empty text. Whether NaVk is required and whether a three-digit KVK is
// allowed is judged by the row's own kind of budget (Vidb).

// A new row, before it is stored. A code left "0", empty or blank is "not
// given"; a shorter one "not complete".
QString BudgetRowCheck(const RowValues &row);
// A value typed into a stored row; `row` holds its values before the change.
QString BudgetFieldCheck(const QString &field, const QVariant &value, const RowValues &row);

} // namespace dictionaries
