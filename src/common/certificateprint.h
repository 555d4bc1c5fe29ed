#pragma once

// What the certificate and register prints of several subsystems share: the
// texts of amounts by SumMask, the names of the main spending unit and of a
// regional office, the programme codes, the basis line and the product line
// as the official forms print them. No widgets. Each form's variant is data
// the form passes in: the forms look alike but differ in these details.

#include "common/codenames.h"
#include "platform/report/report.h"

#include <QString>

#include <optional>
#include <vector>

class QDate;

namespace common {

class Tdm;
struct Settings;

// The text of an amount by SumMask; nothing when `blankZero` and the amount
// shows as zero by the mask.
QString sumText(const Settings &settings, const data::Money &amount, bool blankZero);
// Engine sums by SumMask, zero included.
report::Formatter sumFormatter(const Settings &settings);

// The departmental line of a consolidated form's title, 3 mm under the
// element `below`: the caption "kvkCaption", `captionWidth` by
// `captionHeight` mm, at the left; the framed code "kvk" (KVKR: three digits
// in the state budget, else two) 2 mm after it; from 4 mm after the code to
// `right` the main spending unit's name "mainUnit" by `rule` over a rule and
// its caption, "(грн)" at the right under the caption. 8 points, rows 5 mm.
struct DepartmentLine {
    double captionWidth;
    double captionHeight;
    double right;
    MainUnitNameRule rule;
    QString below = QStringLiteral("year");
};
void addDepartmentLine(report::Band &title, Tdm &dm, const DepartmentLine &line);

// The kind of budget as the forms name it: "державний бюджет" for the
// state budget (BudgetVidB "ДБ"), "місцевий" for any other.
QString budgetKindName(bool stateBudget);

// The name of the regional office `utrv` (district 0) in dm.dxMemR_Utrv;
// nothing when the table is closed or holds no such office.
QString regionalOfficeName(const Tdm &dm, qint64 utrv);

// The amount as a certificate prints it: written by the cell's mask
// `cellMask`, its blanks removed, read back and written again by FormatSum;
// so it is first rounded, half away from zero, to the decimals of the cell.
QString certificateAmount(const Settings &settings, QStringView cellMask, const data::Money &amount);
// The amount as a cell of the forms' own mask prints it: SumMask with
// kopecks, else whole hryvnias ("### ### ### ##0"); zero shown.
QString maskedAmount(const Settings &settings, const data::Money &amount);

// How the certificates name the main spending unit: the estimate's trims the
// result; the special-fund plan's and summary's keep it as found. Each falls
// back to NameR when the departmental list of a local budget is empty.
inline constexpr MainUnitNameRule kEstimateCertificateUnitRule{.programmeField = MainUnitNameRule::Field::Namep,
                                                               .trimmed = true,
                                                               .ownNameAsStored = true,
                                                               .nameRWithoutList = true};
inline constexpr MainUnitNameRule kSpecialFundPlanUnitRule{.programmeField = MainUnitNameRule::Field::Namep,
                                                           .trimmed = false,
                                                           .ownNameAsStored = true,
                                                           .nameRWithoutList = true};
inline constexpr MainUnitNameRule kSpecialFundSummaryUnitRule = kSpecialFundPlanUnitRule;
// The consolidated change registers name it as the estimate's certificate.
inline constexpr MainUnitNameRule kChangeRegisterUnitRule = kEstimateCertificateUnitRule;

// The head's approval at the top right of a register's title, from `left` to `right`
// mm: `approve`, the head's post (PKer) over a rule and `postCaption`, the
// head's name (Ker), a short rule over `signCaption` and the `stamp` line;
// the elements "approve", "pKer", "pKerRule", "pKerCaption", "ker",
// "signRule", "signCaption" and "stamp", whose bottom the title goes on from.
struct RegisterApproval {
    double left;
    double right;
    QString postCaption;
    QString stamp;
    double points;
    QString approve = QStringLiteral("ЗАТВЕРДЖУЮ");
    QString signCaption = QStringLiteral("(підпис)");
};
void addRegisterApproval(report::Band &title, const Settings &settings, const RegisterApproval &block);

// The register line of the change registers: "РЕЄСТР ЗМІН № ", the
// register's number, " від ", `date` in words and `suffix`, each form's own.
QString changeRegisterLine(const QString &nr, const QDate &date, const QString &suffix);
// "на ", the working year OnYear and " рік".
QString workingYearLine(const Settings &settings);
// `subject`, a blank and the working year's line.
QString estimateYearLine(const QString &subject, const Settings &settings);
// The certificate line of the consolidated change registers: "( згідно з
// довідкою", in the finance ministry's mode 2 `ministry` (each form's
// blanks and "МФУ"), then " № ", the number trimmed, " від ", the date in
// words and "р.)".
QString certificateLine(int mode, QStringView ministry, const QString &nom, const QDate &date);

// The code cells of the two programme lines of a certificate: the state
// programme's (classifier "ДБ" only: the programme code padded to 7) and the
// local one's ("ТКВМБ" the functional code padded to 6, "ПКВМБ" the
// programme code as documents::programmeCodeText gives it, "ДБ" nothing).
// With `zeroBlank` a code of 0 prints empty, else as zeros.
struct ProgrammeCodes {
    QString state;
    QString local;
};
ProgrammeCodes programmeCodes(const QString &budgetVidB, qint64 kpk, qint64 kfk, bool zeroBlank);

// The default basis of a certificate in the mode dm.EditMode: the finance
// ministry's register (1), the main spending unit's (11); empty for others.
QString defaultBasis(int editMode);
// When the basis line names the certificate: the estimate's only for the
// mode's default text (a typed text prints as typed), the plans' for any;
// the monthly plan-of-use change names it after any basis, whatever the mode.
enum class BasisNaming { DefaultOnly, Always, AfterBasis };
// The basis line of the certificate numbered `nom` of `date` in `editMode`:
// the basis, " № ", the number, " від " and the date in words with "р.";
// in a mode without a default the form's unfilled line. AfterBasis: the
// basis and a blank when it is not empty, then "Довідка №", the number,
// " від " and the date as dd.MM.yyyy.
QString basisLine(BasisNaming naming, int editMode, const QString &basisText, const QString &nom, const QDate &date);

// Where a certificate's heading puts its lines: across `width` mm, a value
// from `valueX` mm, a line `row` mm high.
struct HeadingPlace {
    double width;
    double valueX = 60;
    double row = 5;
};
// A line of the heading `gap` mm under the element `below`: the caption
// "<name>Caption" at the left, the value "<name>" in bold from valueX.
void addHeadingLine(report::Band &title, const HeadingPlace &place, const QString &name, const QString &caption,
                    const QString &below, report::RowText value, double gap = 1.5);
// The heading of a certificate under the approval block's "sign", centred
// across `width` mm in 11 points bold: "ДОВІДКА" ("heading"), `subject`
// ("subject") and the working year's line ("year").
void addCertificateHeading(report::Band &title, const Settings &settings, double width, const QString &subject);
// The heading line "Вид бюджету" 4 mm under the element `below`, its value
// budgetKindName(stateBudget); the element "budgetKind".
void addBudgetKindLine(report::Band &title, const HeadingPlace &place, const QString &below, bool stateBudget);
// A line of a code 2 mm under the element `below`: the framed code cell
// "<name>Code", the name "<name>Name" in bold after it, and the caption
// "<name>Caption" in small type across the page under them.
void addCodeLine(report::Band &title, const HeadingPlace &place, const QString &name, const QString &below,
                 report::RowText code, report::RowText nameText, const QString &caption);

// The approval block of a certificate from `x` mm to the right edge `right`:
// "ЗАТВЕРДЖУЮ" `top` mm down, the head's post (PKer) over "( посада )", his
// name (Ker) over `signCaption`, the element "sign" its last.
void addApprovalBlock(report::Band &title, const Settings &settings, double x, double top, double right,
                      const QString &signCaption);

// The names of the two programme lines of a certificate, trimmed, letters
// fixed, empty when not found: the state programme's ("ДБ" only: `kpk` in
// dm.dxMemR_ZPP) and the local one's ("ПКВМБ": `kpk` in dm.dxMemR_ZppMb,
// "ТКВМБ": `kfk` in dm.dxMemR_ZPF).
struct ProgrammeNames {
    QString state;
    QString local;
};
ProgrammeNames programmeNames(const Tdm &dm, const QString &budgetVidB, qint64 kpk, qint64 kfk);

// The two programme lines of a certificate by addCodeLine, from the row's
// KPKR and KFKR in the budget's classification (BudgetVidB): "stateProgramme"
// under the element `below` over `stateCaption`, "localProgramme" under it
// over the local classification's caption; `zeroBlank` as programmeCodes.
void addProgrammeLines(report::Band &title, const HeadingPlace &place, const Tdm &dm, const QString &below,
                       bool zeroBlank, const QString &stateCaption);

// What the signatures of a certificate say besides the signers: the stamp,
// the date to fill by hand and the two footnotes.
struct SignatureTexts {
    QString stamp;
    QString signedOn;
    QString note1;
    QString note2;
};
// Where a signer's line of a form's signatures goes, in mm: the post from
// the left edge `postWidth` wide, the rule to sign on from `ruleX`
// `ruleWidth` long with "(підпис)" in 6 points `captionRow` high under it,
// the person's name from `personX` `personWidth` wide; texts 5 mm high in
// the report's font or of `points`.
struct SignerPlace {
    double postWidth;
    double ruleX;
    double ruleWidth;
    double personX;
    double personWidth;
    std::optional<double> points = std::nullopt;
    double captionRow = 3.5;
};
// A signer's line `top` mm down the band: "<name>Post", "<name>Rule",
// "<name>Sign" and the person "<name>".
void addSigner(report::Band &band, const SignerPlace &place, const QString &name, double top, const QString &post,
               const QString &person);

// The signers (PKeru, Keru, PBuh, Buh trimmed), the stamp, the date and the
// footnotes of a certificate across `width` mm: one band "summary", so that
// they move to the next page together.
report::Band certificateSignatures(const Settings &settings, const SignatureTexts &texts, double width);

// The point sizes of the month and the year columns of a plan certificate.
struct AmountColumnSizes {
    double months = 7;
    double year = 7;

    friend bool operator==(const AmountColumnSizes &, const AmountColumnSizes &) = default;
};
// The fit rule of the plan certificates, decided once before a preview:
// both columns at 7 points; the rows are read from the first while the
// months are at 7. In a row the first month (`monthField` with %1 for 1 to
// 12) whose plain text (digits, a minus, "." and the significant decimals)
// has 14 characters or more puts the months at 6 and ends that row's months;
// the year (`yearField`) as long puts the year at 6. The rows after the one
// that shrank the months are not read, for the year neither: a long year
// there keeps its 7 (the engine grows a cell whose text does not fit).
AmountColumnSizes fitAmountColumns(const sql::RowSource &rows, const QString &monthField, const QString &yearField);

// A special-fund column: the field of the estimate row (the work tables
// append "R") and the caption under the caption of its group.
struct FundColumn {
    QString field;
    QString caption;
    int group; // 0 alone, 1 fees for services, 2 other own revenues
};

// The eleven columns the special-fund summaries print, left to right: the
// special fund, the fees with their four codes, the other own revenues with
// three codes, the other receipts.
const std::vector<FundColumn> &fundColumns();

// The captions over the fund columns that differ between the forms.
struct FundCaptions {
    QString fees;        // over the fee columns
    QString ownRevenues; // over the columns of other own revenues
    QString lastCode;    // the caption of S203, the third code of other own revenues
};

// Adds the captions of the columns (the eleven unless given), each `width`
// mm wide, from `left` mm, in three rows filling `height` mm of the band.
void addFundHeader(report::Band &header, double left, double width, double height, const FundCaptions &captions,
                   const std::vector<FundColumn> &columns = fundColumns());

// The official special-fund summary of one recipient, A4 landscape: the
// name and the code, then twelve amounts, each `kSummaryAmountWidth` wide:
// the special fund, the fees with their four codes, the other own revenues
// with four (25020500 among them), and the other receipts, whose caption
// spans the last three widths.
inline constexpr double kSummaryNameWidth = 52;     // mm
inline constexpr double kSummaryCodeWidth = 12;     // mm
inline constexpr double kSummaryAmountWidth = 15.5; // mm
const std::vector<FundColumn> &summaryFundColumns();
// The summary's column header ("h" + field, the other receipts "gSUTVI"
// and "hSUTVI") with its row of the column numbers 1 to 16.
report::Band summaryFundHeader();

// The page footer of the certificates: the product name in quotation marks and the main window's
// version label (VersionLabelText) in small type at the left, the page number at the right,
// across `width` mm.
report::Band productPageFooter(double width);

} // namespace common
