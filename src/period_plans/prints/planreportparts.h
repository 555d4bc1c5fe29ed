#pragma once

// What the consolidated yearly and monthly plan-of-use reports share: the
// texts of their amounts, the title, the office and spending-unit groups
// with their running totals, and the signature of the chief accountant.

#include "platform/report/report.h"

#include <QString>

#include <functional>
#include <vector>

namespace common {
class Tdm;
struct Settings;
} // namespace common
namespace data {
class Money;
}

namespace period_plans::planreports {

// An amount cell of a row or of a footer: the row's amount and, from the
// left margin, where it prints.
struct AmountColumn {
    QString name; // of the cell, and of the running totals after their prefix
    report::RowValue value;
    double x;
    double width;
};

// An amount of a row as the reports print it: the mask's text (under
// "коп." "#,##0.00", else "#,##0") read back; zero blank but on a
// total row; under "коп." a whole value without decimals and any other with
// two; otherwise the mask's text as it is.
QString amountText(const common::Settings &settings, const data::Money &amount, bool totalRow);
// A running total: whole without decimals, any other with two, whatever
// the setting.
QString totalText(const data::Money &total);

// The consolidated report's title, first page only. Budget kind "ДБ" leaves
// the budget block at the top left without texts and rules; without
// `budgetBlock` it prints no texts either.
struct TitleTexts {
    double pageWidth; // mm between the margins
    QString subject;  // the line under "РОЗПОДІЛ"
    QString stampLine;
    QString mainUnitCaption;
    QString kekvbCaption;
    bool kekvbInParentheses;
    QString currency;
    bool budgetBlock;
    // The name of the main spending unit one line high up to 157
    // characters, two lines when longer.
    bool nameLinesByLength = false;
};
report::Band titleBand(common::Tdm &dm, const TitleTexts &texts);

// The header of the main spending unit's totals, a local budget's only:
// "`caption`" and the row's amounts, on the grand total row (functional
// code 0) alone.
report::Group mainUnitGroup(const common::Settings &settings, const QString &caption,
                            const std::vector<AmountColumn> &amounts, double amountsX);

// The captions and the running totals' prefixes of the office and the
// spending-unit groups.
struct GroupTexts {
    double pageWidth;
    double amountsX;             // mm: where the captions of the footers end
    QString territoryCaption;    // the cell that prints empty
    QString unitCaption;         // under the spending unit's code
    bool unitCodePadded;         // the spending unit's code padded to 6
    QString officeFooterCaption; // "Разом по органу Тарвель"
    QString unitTotals;          // the prefix of the spending unit's running totals
    QString officeTotals;        // the office's
};
// The office group (by office and district, or by office alone when cxRiv
// is "1") and the spending-unit group inside it. Their footers print the
// running totals of the amounts `counted` lets in (null: every row), which
// start again from 0 after each footer, whether it printed or not; no band
// prints for the main unit's rows nor for a row without a spending unit.
std::vector<report::Group> officeAndUnitGroups(report::Report &form, const common::Settings &settings,
                                               const GroupTexts &texts, const std::vector<AmountColumn> &amounts,
                                               const std::function<bool(const report::Row &row)> &counted);

// The widths of the columns before the amounts, in mm from the left margin.
struct LeadingColumns {
    double level;
    double code;
    double name;
};
// A row: its level (blank on a total row), programme code, the name of its
// economic code and its amounts, framed; `printed` suppresses the rows not
// to print.
report::Band detailBand(const common::Settings &settings, const LeadingColumns &columns,
                        const std::vector<AmountColumn> &amounts, report::BeforePrint printed);

// The chief accountant's post, signature and name.
report::Band accountantSummary(const common::Settings &settings);

} // namespace period_plans::planreports
