#pragma once

// What the consolidated and special-fund forms of several subsystems share
// beyond the official forms: the cells and totals of the eleven special-fund
// columns, the groups of a consolidated form by office and spending unit,
// and the economic code's text. The columns themselves and their captions
// are in common/certificateprint.h.

#include "platform/report/report.h"

#include <QString>

#include <functional>

namespace common {
class Tdm;
}

namespace documents {

// The eleven fund cells of a band from `left` mm, each `width` mm wide:
// `text` gives a cell's text from the row and the field (suffix appended).
using FundCellText = std::function<QString(const report::Row &row, const QString &field)>;
void addFundCells(report::Band &band, double left, double width, double points, const QString &suffix,
                  const FundCellText &text);
// The eleven fund cells showing the sums named `sumPrefix` + field + suffix.
void addFundSums(report::Band &band, double left, double width, double points, const QString &sumPrefix,
                 const QString &suffix, const report::Formatter &format);

// A footer of a group: its caption and the code in brackets over the
// `idWidth` mm of the identifying columns, then the eleven sums named
// `sumPrefix` + field + suffix; kept on the page of the band after it.
report::Band fundFooter(const QString &name, double idWidth, double fundWidth, const QString &caption,
                        report::RowText code, const QString &sumPrefix, const QString &suffix,
                        const report::Formatter &format);

// A group of the report on `key`, without bands.
report::Group groupOn(const QString &name, report::RowValue key);
// The group of a consolidated form by regional office, with its header:
// the territory, the office's code (two digits when `padCode`, else as it
// is) and, `nameWidth` mm wide, its name from the dictionaries of `dm`
// over `nameCaption`, each over its caption; the footer is the form's own.
report::Group consolidatedRegionGroup(const common::Tdm &dm, double nameWidth, bool padCode,
                                      const QString &nameCaption);
// The group of a consolidated form by office, with its header: the
// territory, the office's code and, `nameWidth` mm wide, its name, each
// over its caption; the footer is the form's own.
report::Group consolidatedOfficeGroup(double nameWidth);
// The group of a consolidated form by spending unit, the code in `field`,
// with its header: the code (six digits when `padCode`, else as it is) over
// `codeCaption` and from 30 mm, `nameWidth` mm wide, the unit's name in bold
// over `nameCaption`; the footer is the form's own.
report::Group consolidatedUnitGroup(const QString &field, bool padCode, const QString &codeCaption, double nameWidth,
                                    const QString &nameCaption);
// Keeps the main unit's totals over its department (`header` of the group by
// KVKR) to the functional classification ("ТКВМБ" in `budgetVidB`) and to
// the rows without a functional code.
void keepToMainUnitTotals(report::Band &header, const QString &budgetVidB);
// Keeps the header and footer of each group of the consolidated forms to
// its own rows: those of the region and the office print on no row of the
// main unit itself, those of the spending unit on no row without a unit.
void suppressBandsOutsideUnits(report::Group &region, report::Group &office, report::Group &unit);
// A value over a rule and its small caption, both centred in the box.
void addCaptioned(report::Band &band, const QString &name, const QRectF &box, report::RowText value,
                  const QString &caption, bool bold = false);

// The economic code in the field of a row; blank for none.
QString kekvText(const report::Row &row, QStringView field);

} // namespace documents
