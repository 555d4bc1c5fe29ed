#pragma once

#include <QtGlobal>

#include <vector>

class QString;

namespace dbf {
struct FieldDef;
class RecordBuffer;
} // namespace dbf

// Payment orders as a budget institution's table holds them, for the
// benchmarks: the program's own layout and generated values.

// A programme code one order in a hundred carries, for equality look-ups.
constexpr qint64 kRarePaymentKpk = 1014082;

std::vector<dbf::FieldDef> paymentOrderFields();

// Fills record `i` with the values of the i-th generated order.
void fillPaymentOrder(dbf::RecordBuffer &row, int i);
