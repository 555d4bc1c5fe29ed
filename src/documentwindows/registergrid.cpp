/*
 * Makes the column descriptions from which the register grids are built, and adds footer sums to
 * finished lists of them. The picture columns turn a field's value into a picture index through a
 * small function.
 */
#include "documentwindows/registergrid.h"

#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"

namespace documentwindows {

ui::GridColumn column(const char *field, const QString &caption, const char *band, int width)
{
    return {.field = QLatin1String(field), .caption = caption, .width = width, .band = QLatin1String(band)};
}

ui::GridColumn sumColumn(const char *field, const QString &caption, const char *band)
{
    return ui::moneyColumn(QLatin1String(field), caption, 100, QLatin1String(band));
}

ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages, const QString &statusField)
{
    // A null or non-numeric status converts to 0 before the picture is looked up.
    return ui::imageColumn(statusField, formButtonImages,
                           [](const QVariant &status) { return documents::statusImage(status.toInt()); });
}

ui::GridColumn removedRowColumn(const QList<QIcon> &formButtonImages)
{
    // Null is tested first because it would also convert to 0 and mark the row as removed; -1
    // stands for no picture.
    ui::GridColumn removed = ui::imageColumn(QStringLiteral("KVK"), formButtonImages, [](const QVariant &kvk) {
        return !kvk.isNull() && kvk.toLongLong() == 0 ? int(common::FormPicture::Removed) : -1;
    });
    removed.name = QStringLiteral("KVK_image"); // beside the column of the codes
    return removed;
}

void sumUnder(std::vector<ui::GridColumn> &columns, std::initializer_list<const char *> fields,
              const ui::GridSummary &summary)
{
    // Columns are matched by field, not by name, so two columns over one field both get the
    // summary. A field without a column is passed over.
    for (ui::GridColumn &column : columns) {
        for (const char *field : fields) {
            if (column.field == QLatin1String(field))
                column.summary = summary;
        }
    }
}

} // namespace documentwindows
