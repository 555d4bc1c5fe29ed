#pragma once

// The columns the monthly plan prints share: the columns before the
// amounts, the year and the twelve months across an A4 landscape page; not
// public API.

#include "common/settings.h"
#include "platform/report/report.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace estimates::planbands {

constexpr double kPageWidth = 287; // mm between the margins of A4 landscape
constexpr double kLevelWidth = 14;
constexpr double kCodeWidth = 18;
constexpr double kKekvWidth = 14;
constexpr double kYearX = kLevelWidth + kCodeWidth + kKekvWidth;
constexpr double kYearWidth = 25;
constexpr double kMonthsX = kYearX + kYearWidth;
constexpr double kMonthWidth = 18;
constexpr double kRow = 5; // mm: a row of figures

// The year and month fields of a plan row, each name followed by `suffix`:
// "SUTVR", "SUTV1" ... "SUTV12" for none, "SUTVRR", "SUTV1R" ... for "R".
QStringList amountFields(const QString &suffix);

// A column before the amounts: the name of its caption, the caption and
// its width in mm.
struct LeadingColumn {
    QString name;
    QString caption;
    double width;
};
// The level, the code and the economic code, as the consolidated plan has
// them.
std::vector<LeadingColumn> leadingColumns(const QString &levelCaption, const QString &codeCaption,
                                          const QString &kekvCaption);

// The column header: the captions of the columns `leading` (together
// kYearX mm wide) from the left, the year, the months under "У тому числі
// за місяцями"; when `numbered`, a child band of the column numbers.
report::Band columnHeader(const std::vector<LeadingColumn> &leading, bool numbered);

// Where a form puts its 13 amounts, in mm from the left margin: the year's
// column, then the months' from January.
struct AmountPlaces {
    double yearX = kYearX;
    double yearWidth = kYearWidth;
    double monthsX = kMonthsX;
    double monthWidth = kMonthWidth;

    // The box of amount `index`: 0 the year, 1 to 12 the months.
    QRectF box(int index, double top, double height) const;
};

// The 13 amount cells of `fields` in the band from its top, right-aligned,
// each with the text `amount` gives for the row and the field.
void addAmountCells(report::Band &band, const QStringList &fields,
                    const std::function<QString(const report::Row &row, const QString &field)> &amount,
                    const AmountPlaces &places = {});

// The 13 totals of `fields` over the group `group` (the whole run when
// empty) in the band, each by FormatSum; a zero "0", or blank when
// `blankZero`.
void addTotalCells(report::Report &form, report::Band &band, const QString &group, const QStringList &fields,
                   const common::Settings &settings, const AmountPlaces &places = {}, bool blankZero = false);

// A group footer of the refined plans: its caption and, after it, the code
// `code` gives, over the columns before the amounts.
report::Band footerBand(const QString &name, const QString &caption, report::RowText code);

// The pages of a refined plan: the rows `query` reads with the row code of
// the kind of schedule (1 to 3) and the fund (1 general, 2 special) as
// :paSk, laid out by the form `form` gives for that row code; no pages when
// there is no row.
report::LaidOutDocument layOutRefinedPlan(sql::Query &query, int kind, int fund,
                                          const std::function<report::Report(qint64 sk)> &form);

// The pages laid out; nothing when there are none, for ui::previewForm.
std::optional<report::LaidOutDocument> pagesIfAny(report::LaidOutDocument document);

// Previews what `layOut` gives (ui::previewForm) while a fresh copy of
// NDI's "Utrv.Dbf" in the program folder gives the office names; no pages
// say "Інформація відсутня !", an error `failure` as a message.
void previewWithOffices(common::Tdm &dm, const std::function<report::LaidOutDocument()> &layOut,
                        const QString &failure);

} // namespace estimates::planbands
