/*
 * Prepares what a list of other receipts needs to read and store its rows. Queries run on
 * ADOConnection2 and have the year table put in their placeholder line, while codeColumns follows
 * the current kind. loadCodes takes its kind as an argument and fills the code table held by dm.
 */
#include "dictionaries/receiptrows.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

namespace dictionaries {

ReceiptRows::ReceiptRows(common::Tdm &dm, const QString &table, const QString &placeholder)
    : dm(dm),
      table(table),
      placeholder(placeholder),
      rows(QStringLiteral("dxMemZvdbf_gg"))
{
}

std::unique_ptr<sql::Query> ReceiptRows::statement(const char *name, const QString &text) const
{
    auto query = std::make_unique<sql::Query>(&dm.ADOConnection2, QLatin1String(name));
    query->setSql(text);
    common::setYearTableLine(*query, placeholder, table);
    return query;
}

std::pair<qint64, qint64> ReceiptRows::codeColumns(qint64 code) const
{
    // Code 500 becomes {500, 0} for incomes and {0, 500} for the other kind.
    return kind == ReceiptKind::Incomes ? std::pair<qint64, qint64>{code, 0} : std::pair<qint64, qint64>{0, code};
}

qint64 ReceiptRows::districtOffice(qint64 kpol) const
{
    const QString &levels = dm.settings.cxRiv;
    if (levels != u"2" && levels != u"3")
        return 0;
    return common::NetworkVtrv(dm, QString::number(kpol));
}

void ReceiptRows::loadCodes(ReceiptKind of) const
{
    auto codes = receiptCodeQuery(dm, of);
    sql::loadMemTable(*codes, dm.dxMemR_DF);
    codes->close();
    dm.dxMemR_DF.first();
}

} // namespace dictionaries
