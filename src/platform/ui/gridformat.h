#pragma once

#include <QString>

class QVariant;

namespace ui {

struct GridColumn;

// The text of a cell of the column: a null shows the column's nullText; then its
// display function, its number format (data::NumberFormat, for numbers) or
// the default text (data::defaultText).
QString cellText(const QVariant &value, const GridColumn &column);

} // namespace ui
