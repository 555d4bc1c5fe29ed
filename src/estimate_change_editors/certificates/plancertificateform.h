#pragma once

// The form the certificates of changes to the plans of the general and the
// special fund share, A4 landscape: the approval block, "ДОВІДКА" over the
// form's subject and the working year, the boxes of number and date, the
// kind of budget, the unit, the department and the two programme lines read
// from the first line, the basis; a line a row with its code, its name, the
// change of each month and of the year in the figures' face; the signers.
// The amount columns shrink by common::fitAmountColumns. No widgets.

#include "common/certificateprint.h"
#include "platform/report/pages.h"
#include "platform/report/report.h"

#include <QString>

#include <functional>
#include <optional>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace estimate_change_editors::plancertificate {

// What one certificate says in its own words and reads from its own fields.
struct Form {
    QString title;        // the report's
    QString subject;      // the line under "ДОВІДКА"
    QString signCaption;  // under the head's name
    QString stateCaption; // of the state programme's line
    QString codeCaption;  // over the codes
    QString changeCaption;
    QString yearCaption;
    QString number; // the fields of the certificate's number and date
    QString date;
    QString code; // the fields of a line's code and name
    QString name;
    QString month; // of a month, %1 for 1 to 12
    QString year;
    report::RowText codeText; // the code cell of a line
    common::SignatureTexts signatures;
    report::Margins margins;
};

// The width of the form inside its margins, mm.
double sheetWidth(const Form &form);

// The amount cells of a band of the form's table, made by `cell` of a field
// (form.month of 1 to 12, then form.year) and its box: right-aligned and
// framed in the figures' face, in the fit rule's column of the months or of
// the year.
using AmountCell = std::function<report::Element(const QString &field, const QRectF &box)>;
void addAmountCells(report::Band &band, const Form &form, const AmountCell &cell);
// The left of the amounts, mm.
double amountsLeft(const Form &form);

report::Report certificateReport(common::Tdm &dm, const Form &form);

// Opens `query`; when it has rows, fits the amount columns of `report` to
// them and lays it out over them; nothing when it has none.
std::optional<report::LaidOutDocument> layOutCertificate(report::Report report, sql::Query &query, const Form &form);

} // namespace estimate_change_editors::plancertificate
