#include "platform/ui/gridformat.h"

#include "platform/data/numberformat.h"
#include "platform/ui/gridcolumn.h"

#include <QVariant>

namespace ui {

QString cellText(const QVariant &value, const GridColumn &column)
{
    if (!value.isValid() || value.isNull())
        return column.nullText;
    if (column.display)
        return column.display(value);
    // The format shows a value that is no number by its default text.
    if (!column.format.isEmpty())
        return data::NumberFormat::parse(column.format).apply(value);
    return data::defaultText(value);
}

} // namespace ui
