/*
 * Builds the column list of the order grid, where the readOnly flag also matters to the
 * correction: hookColumns passes over such columns, so they get no write hook.
 */
#include "distributions/orders/ordercolumns.h"

#include "distributions/core/registercolumns.h"

#include <QString>

namespace distributions {

namespace {

// Field names are plain Latin text, but the captions are Cyrillic and must be decoded as UTF-8 to
// be shown properly.
ui::GridColumn orderColumn(const char *field, const char *caption, int width, bool readOnly = false)
{
    return {.field = QLatin1String(field), .caption = QString::fromUtf8(caption), .width = width, .readOnly = readOnly};
}

} // namespace

std::vector<ui::GridColumn> orderRowColumns(const QList<QIcon> &formButtonImages)
{
    // The amount is built apart from the list because it alone needs a number format and a footer
    // sum; both formats carry a second pattern for negative values.
    ui::GridColumn s0 = orderColumn("S0", "Сума на перерах.", 100);
    s0.format = QStringLiteral("#0.00;-#0.00");
    s0.summary = {.kind = ui::GridSummary::Kind::Sum, .format = QStringLiteral(",0.00;-,0.00")};

    return {
        rowStatusColumn(formButtonImages),
        orderColumn("RecId", "№ з/п", 45, true),
        orderColumn("Kpol", "КПОЛ", 60),
        orderColumn("Kokpo", "Код за ЕДРПОУ", 80),
        orderColumn("Polut", "Назва ГРК", 200),
        orderColumn("Kvk", "КВК", 40),
        orderColumn("Mfo", "МФО", 60),
        orderColumn("Nazb", "Назва банку", 150),
        orderColumn("Nlsk", "№ рахунку", 200),
        orderColumn("TPKVKMB", "ТПКВКМБ", 60),
        // The programme code comes with the recipient's account, and the
        // typical code of the row is derived from it: not corrected alone.
        orderColumn("Kpk", "КПК", 70, true),
        orderColumn("Kekv", "КЕКВ", 50),
        s0,
        orderColumn("Naz", "Примітка", 200),
    };
}

} // namespace distributions
