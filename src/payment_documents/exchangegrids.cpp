/*
 * Builds the column and band descriptions that the document grids share. Columns name their band,
 * "doc" or "budget", and documentBands supplies the bands of those names, so the two must agree.
 */
#include "payment_documents/exchangegrids_p.h"

#include "payment_documents/documentstatus.h"
#include "platform/data/memtable.h"

namespace payment_documents::grids {

ui::GridColumn statusColumn(const QList<QIcon> &images)
{
    ui::GridColumn column = statusImageColumn(images);
    // Replaces the picture rule of statusImageColumn: a new record gets image 0, a changed one 1,
    // other values go to statusImage. The variable op does not hide the namespace op, because a
    // name before :: is looked up among namespaces and types.
    column.image = [](const data::MemTable &table, int row) {
        const int op = int(table.value(row, u"OP").toLongLong());
        if (op == op::New)
            return 0;
        if (op == op::Changed)
            return 1;
        return documents::statusImage(op);
    };
    return column;
}

ui::GridColumn column(const char *field, const QString &caption, const char *band, int width)
{
    return {.field = QLatin1String(field), .caption = caption, .width = width, .band = QLatin1String(band)};
}

ui::GridColumn sumColumn(const char *field, const QString &caption, const char *band)
{
    ui::GridColumn sum = column(field, caption, band, 100);
    // The part after the semicolon formats negative sums; the total below uses the plain form.
    sum.format = QStringLiteral(",0.00;-,0.00");
    sum.summary = {ui::GridSummary::Kind::Sum, QStringLiteral(",0.00")};
    return sum;
}

std::vector<ui::GridColumn> budgetColumns(std::vector<ui::GridColumn> columns,
                                          std::initializer_list<const char *> fields)
{
    for (const char *field : fields) {
        const QLatin1String name(field);
        // A code without a caption below, such as KFK, keeps its field name. Columns are appended
        // in the order given.
        QString caption(name);
        if (name == "KEKV")
            caption = QStringLiteral("КЕКВ");
        else if (name == "KVK")
            caption = QStringLiteral("КВК");
        else if (name == "KPK")
            caption = QStringLiteral("КПК");
        else if (name == "KPOL")
            caption = QStringLiteral("КПОЛ");
        columns.push_back(column(field, caption, "budget", 60));
    }
    return columns;
}

std::vector<ui::GridBand> documentBands(const QString &document)
{
    return {{.name = QStringLiteral("doc"), .caption = document},
            {.name = QStringLiteral("budget"), .caption = QStringLiteral("За рахунок бюджетних призначень")}};
}

} // namespace payment_documents::grids
