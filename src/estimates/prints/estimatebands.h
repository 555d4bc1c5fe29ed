#pragma once

// What the estimate forms of the general and special fund share: three
// amount columns (the general fund, the special fund and both) after the
// identifying columns, the footers that total them, and the title of the
// refined ones.

#include "platform/report/report.h"

#include <QString>

#include <functional>

namespace common {
class Tdm;
}
namespace data {
class Money;
}

namespace estimates {

constexpr double kEstimatePageWidth = 197;  // mm: A4 portrait inside the margins
constexpr double kEstimateIdWidth = 57;     // mm: level, programme and economic code
constexpr double kEstimateAmountWidth = 46; // mm: one amount column
constexpr double kEstimateRow = 5;          // mm
constexpr double kEstimatePoints = 8;

// The fields of the general and the special fund of the table read.
struct EstimateFunds {
    QString general;
    QString special;
};
// Those of the refined year tables.
inline const EstimateFunds kRefinedFunds{QStringLiteral("SUTVG"), QStringLiteral("SUTVSG")};

// The captions of the identifying columns and over the two funds; without
// a level the programme code takes its room.
struct EstimateHeaderCaptions {
    QString level;
    QString code;
    QString kekv;
    QString total; // over the two funds
};

report::Band estimateColumnHeader(const EstimateHeaderCaptions &captions);

// An identifying cell of a row, from `left` mm and `width` mm wide:
// centred and framed down to the band's bottom.
void addEstimateIdCell(report::Band &band, const QString &name, double left, double width, report::RowText text);

// The three amount cells "General", "Special" and "Both" of a band, named
// with `prefix`: `text` gives a cell's text from the row and its amount,
// `both` telling the sum of the two funds.
using EstimateAmountText = std::function<QString(const report::Row &row, const data::Money &amount, bool both)>;
void addEstimateAmounts(report::Band &band, const QString &prefix, const EstimateFunds &funds,
                        const EstimateAmountText &text);

// The three totals of a group, kept by the engine whether a row printed or
// not and cleared after the group's footer.
void addEstimateSums(report::Report &report, const QString &group, const EstimateFunds &funds);

// A footer of a group: its caption and the code in brackets under it, then
// the group's three totals; kept on the page of the band after it.
report::Band estimateFooter(const QString &group, const QString &caption, report::RowText code,
                            const report::Formatter &format);

// The office of a row of a refined table: its regional and district code,
// or the regional code alone when the network is kept by region.
QString estimateOfficeCode(bool byRegion, const report::Row &row);

// The group of a refined consolidated form by office (by region alone when
// `byRegion`), with its header: the office's code and from 30 mm, `nameWidth`
// mm wide, its name (N_utrv), each over its caption; the footer is the
// form's own.
report::Group refinedOfficeGroup(bool byRegion, double nameWidth);

// The title of a refined form, `width` mm wide and `height` mm high: the
// current budget, `heading`, the `date` line, KVK and the main spending unit
// by the refined rule, then "(грн.)"; with `namesUnit` the spending unit
// (KPOL, N_kpol) and its office (the code, N_utrv) come under the main unit.
struct RefinedTitle {
    QString heading;
    QString date;
    double width;
    double height;
    bool namesUnit;
};
report::Band refinedTitle(common::Tdm &dm, const RefinedTitle &place);
// The title of the refined estimate forms: refinedTitle across the portrait
// page, 30 mm high, dated "на " and today in words.
report::Band refinedEstimateTitle(common::Tdm &dm, const QString &heading, bool namesUnit);

} // namespace estimates
