#pragma once

// What the individual register prints share: the rows of the register work
// table of one spending unit's certificate, the title lines read from its
// first row and the cells of its codes and amounts. No widgets.

#include "estimate_change_registers/forming/registerrows.h"

#include "platform/report/pages.h"
#include "platform/report/report.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {
class Tdm;
struct Settings;
} // namespace common
namespace sql {
class Query;
}

namespace estimate_change_editors::individualparts {

// Sets `query` to the rows of the register work table `table` (qrZminrTmp
// of ZminrTmp unless told): the identity of each row, the amounts named, the
// unit's name N_kpol from "fpo.dbf" and the office's N_utrv from "utrv.dbf",
// by programme, functional and economic code; only the rows changing the
// special fund when told.
enum class Rows { All, SpecialFund };
void setRegisterRows(sql::Query &query, const QStringList &amounts, Rows rows,
                     const QString &table = estimate_change_registers::kRegisterTable);

// A register print over those rows: read on the query `queryName`, the form
// made once the statement is set.
struct RegisterPrint {
    QString queryName;
    QStringList amounts;
    Rows rows = Rows::All;
    QString table = estimate_change_registers::kRegisterTable;
    std::function<report::Report()> form;
};
// Lays out the print's form over its rows, the office names read from a
// fresh copy of NDI's "Utrv.Dbf" gone again once laid out; nothing when
// there is no row. `rowsRead`, when given, runs once the rows are read, or
// fail to be. Throws what reading the tables throws.
std::optional<report::LaidOutDocument> layOutRegister(common::Tdm &dm, const RegisterPrint &print,
                                                      const std::function<void()> &rowsRead = {});

// "РЕЄСТР ЗМІН № NR від 05 березня 2025 р." of the row's NR and DAT.
QString registerLine(const report::Row &row);
// The row's certificate: `prefix`, its number NOM (trimmed or as read), " від ",
// its date DAT in words and `suffix`.
QString certificateLine(const report::Row &row, const QString &prefix, bool trimmed, const QString &suffix);

// Where the title of a register puts its parts: across `width` mm, the
// approval block from `approvalX` mm to the right edge.
struct TitlePlace {
    double width;
    double approvalX;
};
// The approval block at the top right, 51 mm high: "ЗАТВЕРДЖУЮ" in quotes,
// the head's post (PKer) over "( посада )", the head (Ker), the kind of
// budget and the budget's name (BudgetKind "МБ") each over a rule and its
// caption (neither, nor the rules, under a state budget), a signature rule
// over `signCaption` and the stamp line with the date to fill by hand.
void addApproval(report::Band &title, const common::Tdm &dm, const TitlePlace &place, const QString &signCaption);
// At `y` mm a code in a frame at the left ("<name>Code") and the name after
// it ("<name>Name"), both bold, the name reaching `width` mm.
void addCodeAndName(report::Band &title, double width, const QString &name, double y, report::RowText code,
                    report::RowText text);

// The departmental code KVKR of the row: 3 digits for the state classifier,
// 2 for the others.
QString departmentCode(const common::Settings &settings, const report::Row &row);
// The main spending unit's name of the row's KVKR: the state programme's
// name or NameR; for a local budget the departmental list's (the budget's
// own name is not asked) or NameR, also when the list is empty. A state
// budget is told by the classifier BudgetVidB or, when `state` says, by the
// kind BudgetKind.
enum class StateBudget { ByClassifier, ByKind };
QString departmentName(common::Tdm &dm, const report::Row &row, StateBudget state = StateBudget::ByClassifier);
// The unit's name N_kpol and the office's N_utrv, letters fixed.
QString unitName(const report::Row &row);
QString officeName(const report::Row &row);
// The row's office: UTRVR in 2 digits, under an office of the region's
// level (cxRiv "1") alone, else with a blank and VTRVR in 2 digits.
QString officeCode(const common::Settings &settings, const report::Row &row);

// The programme cell: of a state budget the programme code in 7 digits; of
// a local one by BudgetVidB, "ТКВМБ" the functional code in 6 digits, any
// other the programme code as "ПКВМБ" prints it.
QString programmeCell(const common::Settings &settings, const report::Row &row);
// The economic code KEKVR; nothing for 0.
QString economicCell(const report::Row &row);
// The row's amount `field` by SumMask; nothing when it shows as zero.
QString amountCell(const common::Settings &settings, const report::Row &row, QStringView field);

// The signers under the rows across `width` mm: the head of the institution
// and the chief accountant, each with a rule for the signature, the stamp
// and the date line to fill by hand.
report::Band signersSummary(const common::Settings &settings, double width);

} // namespace estimate_change_editors::individualparts
