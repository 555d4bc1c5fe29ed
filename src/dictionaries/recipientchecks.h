#pragma once

#include "dictionaries/dictionarydescription.h"

namespace dictionaries {

// Whether the bank dictionary holds the bank code.
using BankKnown = std::function<bool(const QVariant &mfo)>;

// The checks of a recipient (Otrim.dbf) by the fields Mfop, Scep, Kokpo and
// Polut. Each gives the message refusing the row or the value, or an empty
// text. An account beginning "UA" (in either letter case) is an IBAN of
// exactly 29 characters: a shorter one is incomplete, a longer one wrong.

// A new row, before it is stored; the bank of an IBAN is not looked up.
QString RecipientRowCheck(const RowValues &row, const BankKnown &bankKnown);
// A value typed into a stored row; `row` holds its values before the change.
QString RecipientFieldCheck(const QString &field, const QVariant &value, const RowValues &row,
                            const BankKnown &bankKnown);

} // namespace dictionaries
