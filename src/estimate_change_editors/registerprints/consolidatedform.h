#pragma once

// The form the consolidated registers of changes share: the title with the
// head's approval, the register's, subject's and certificate's lines and
// the main spending unit; the head-unit total; the regional office, the
// district office and the spending unit with their totals; the chief
// accountant's signature. Each register gives what it does its own way.

#include "common/certificateprint.h"
#include "platform/data/money.h"
#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/ui/reportpreview.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class GaugeService;
class Tdm;
struct Settings;
} // namespace common

namespace estimate_change_editors {

// An amount column, `width` mm wide: the row's cells are "d" + name, the
// footers' "s" + name, the running totals level + "_" + name.
struct RegisterAmount {
    QString name;
    std::function<data::Money(const report::Row &row)> value;
    double width;
};

// A line of the title under the register's line, named `name`.
struct RegisterTitleLine {
    QString name;
    report::RowText text;
};

// Where the identifying cells of a row print, in mm from the left margin;
// the amounts follow `amountsX`.
struct RegisterIdColumns {
    double levelX;
    double levelWidth;
    double codeX;
    double codeWidth;
    double kekvX;
    double kekvWidth;
    double amountsX;
};

struct ConsolidatedRegisterKind {
    report::PageSetup page;
    double pageWidth; // mm inside the margins
    common::RegisterApproval approval;
    QString registerSuffix; // after today's date
    // Under the register's line, in order; the certificate line follows.
    std::vector<RegisterTitleLine> subjectLines;
    QString ministry;       // of the certificate line in mode 2
    bool certificateAlways; // else under "ДБ" only
    bool nameLinesByLength; // the main unit's name two lines high over 130 characters
    report::Band columnHeader;
    QString kvkCaption;      // of the head-unit total
    bool kvkHeaderPerChange; // else once, before the first row
    bool regionCodePadded;
    QString regionCaption; // under the regional office's name
    report::RowText regionFooterCode;
    report::RowText officeFooterCode;
    QString unitCaption;
    QString unitFooter;
    RegisterIdColumns columns;
    std::vector<RegisterAmount> amounts;
    // The text of an amount of a row's cell.
    std::function<QString(const report::Row &row, const data::Money &amount)> amountText;
    // Whether a row is printed and counted in the totals.
    std::function<bool(const report::Row &row)> counted;
    double summaryHeight;
    QString summaryNote; // under the signature; none when empty
    // The statement's work table (its name without ".dbf"; the query is
    // "qr" and the name), its amount fields, each with the alias "zr." and
    // followed by a comma, and its order.
    QString table;
    QString amountFields;
    QString order;
};

// "ТКВМБ" prints no row without a functional code, "ПКВМБ" none whose
// programme code ends in five zeros: those are the grand and group totals
// the title and the head-unit header show.
bool printedByKind(const QString &budgetVidB, const report::Row &row);
// The same of the rows of a line not removed (KVK other than 0).
bool liveAndPrintedByKind(const QString &budgetVidB, const report::Row &row);
// A row's amount by SumMask: a zero blank on the change rows, shown on the
// consolidated ones.
QString registerAmountText(const common::Settings &settings, const report::Row &row, const data::Money &amount);

// A framed cell of the column header.
void addRegisterHeaderCell(report::Band &header, const QString &name, const QRectF &box, const QString &text);

report::Report consolidatedRegisterForm(common::Tdm &dm, const ConsolidatedRegisterKind &kind, int mode);
// The register's pages over its work table with the unit's and the office's
// names looked up, the office dictionary copied in for the time; nothing
// when there is no row. With a `gauge` the reading of the rows shows
// `gaugeLine`, and the progress window is closed after it.
std::optional<report::LaidOutDocument> layOutConsolidatedRegister(common::Tdm &dm, const ConsolidatedRegisterKind &kind,
                                                                  int mode, common::GaugeService *gauge = nullptr,
                                                                  const QString &gaugeLine = {});

// "Інформація відсутня !" and the forms' failure as a message.
const ui::FormTexts &consolidatedRegisterTexts();

} // namespace estimate_change_editors
