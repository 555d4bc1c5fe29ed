#pragma once

// Not public: short ways to write the columns of the template descriptions,
// and the amount columns the estimate templates share.

#include "templates/reporttemplates.h"

#include <utility>

namespace fixtures::columns {

inline TemplateColumn text(const char *caption, const char *field, double width)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, CellKind::Text};
}

inline TemplateColumn integer(const char *caption, const char *field, double width)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, CellKind::Integer};
}

inline TemplateColumn amount(const char *caption, const char *field, double width = 14)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, CellKind::Amount};
}

inline TemplateColumn date(const char *caption, const char *field, double width = 11)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(field), width, CellKind::Date};
}

inline TemplateSheet sheet(const char *name, const char *title, std::vector<TemplateColumn> columns)
{
    TemplateSheet sheet;
    sheet.name = QString::fromUtf8(name);
    sheet.title = QString::fromUtf8(title);
    sheet.columns = std::move(columns);
    return sheet;
}

// The columns that tell one estimate row from another: its number, budget,
// level, codes of the unit, the programme and the economic code, its kind.
std::vector<TemplateColumn> estimateKeys();

// The sums of an estimate row by fund and receipt, then the year and its
// months: "Всього ЗФ" SUTVG ... "Грудень" SUTV12. The receipts 25020400
// (S204) are left out, as the registers hide them; `withTransfers` adds
// the columns S100 and S200 the change rows show.
std::vector<TemplateColumn> estimateSums(bool withTransfers);

} // namespace fixtures::columns
