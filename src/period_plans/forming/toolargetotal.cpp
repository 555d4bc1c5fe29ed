/*
 * Finds the sum that is too long for its report field: the field widths come from the report
 * table's header, each sum's text is compared with them, and the first longer one is thrown as an
 * error naming the amount, the field, the economic code and the limit.
 */
#include "period_plans/forming/toolargetotal.h"

#include "common/documents/printtexts.h"
#include "platform/data/money.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/query.h"

namespace period_plans {

namespace {

// The largest amount a number field holds: its whole width of nines, the
// point in its place.
QString largestOf(const dbf::FieldDef &field)
{
    // The width counts the point too: width 17 with 2 decimals leaves 17 - 2 - 1 = 14 nines before
    // the point, giving 99999999999999.99.
    const int whole = field.decimals > 0 ? field.width - field.decimals - 1 : field.width;
    QString text(whole, u'9');
    if (field.decimals > 0)
        text += u'.' + QString(field.decimals, u'9');
    return text;
}

} // namespace

TooLargeTotal::TooLargeTotal(const data::Money &sum, const dbf::FieldDef &field, int kekvb)
    : qz::Error(QStringLiteral("Сума %1 (поле %2, КЕКВ %3) більша за найбільшу, яку вміщує звіт: %4")
                    .arg(sum.toString(field.decimals), field.name)
                    .arg(kekvb)
                    .arg(largestOf(field)))
{
}

void refuseTooLargeSums(sql::Query &sums, const QStringList &fields, const QString &reportPath, int kekvb)
{
    const dbf::DbfTable report(reportPath);
    std::vector<dbf::FieldDef> defs;
    for (const QString &name : fields)
        defs.push_back(report.header().fields.at(std::size_t(report.fieldIndex(name))));
    for (sums.first(); !sums.isEof(); sums.next()) {
        for (std::size_t column = 0; column < defs.size(); ++column) {
            const data::Money sum = documents::moneyOf(sums.value(int(column)));
            // The text is measured with the field's own decimals: 100999999999998.98 has 18
            // characters and does not fit a width of 17.
            if (sum.toString(defs[column].decimals).size() > defs[column].width)
                throw TooLargeTotal(sum, defs[column], kekvb);
        }
    }
}

} // namespace period_plans
