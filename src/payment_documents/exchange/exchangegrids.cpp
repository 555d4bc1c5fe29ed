/*
 * Builds the grid columns and bands that grids of exchange documents share: a picture column for
 * the record status, code columns appended to a caller's own list, and the two bands whose names
 * those columns refer to.
 */
#include "payment_documents/exchange/exchangegrids_p.h"

#include "documentwindows/registergrid.h"

#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"

namespace payment_documents::grids {

ui::GridColumn statusColumn(const QList<QIcon> &images)
{
    // An empty OP converts to 0 and is treated like a stored 0. The result is a position in
    // images, so the order of that list has to match common::FormPicture.
    return ui::imageColumn(QStringLiteral("OP"), images, [](const QVariant &value) {
        const int op = int(value.toLongLong());
        if (op == documents::op::New)
            return int(common::FormPicture::Add);
        if (op == documents::op::Changed)
            return int(common::FormPicture::Change);
        return documents::statusImage(op);
    });
}

std::vector<ui::GridColumn> budgetColumns(std::vector<ui::GridColumn> columns,
                                          std::initializer_list<const char *> fields)
{
    for (const char *field : fields) {
        const QLatin1String name(field);
        QString caption(name);
        if (name == "KEKV")
            caption = QStringLiteral("КЕКВ");
        else if (name == "KVK")
            caption = QStringLiteral("КВК");
        else if (name == "KPK")
            caption = QStringLiteral("КПК");
        else if (name == "KPOL")
            caption = QStringLiteral("КПОЛ");
        // Each code is appended after the columns passed in, so positions the caller has already
        // used, such as an index for a format, stay valid.
        columns.push_back(documentwindows::column(field, caption, "budget", 60));
    }
    return columns;
}

std::vector<ui::GridBand> documentBands(const QString &document)
{
    return {{.name = QStringLiteral("doc"), .caption = document},
            {.name = QStringLiteral("budget"), .caption = QStringLiteral("За рахунок бюджетних призначень")}};
}

} // namespace payment_documents::grids
