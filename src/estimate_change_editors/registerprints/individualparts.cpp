/*
 * Turns one certificate's rows of the register work table into a laid-out print, and supplies the
 * title lines, code and amount cells and signers' band its forms are made of. layOutRegister
 * drives the run: it copies the office dictionary, sets the statement through setRegisterRows,
 * asks the caller for the form, opens the rows and lays them out. The cell and line functions work
 * on the current row alone and rely on the fields that statement selects. Codes and captions vary
 * with the budget settings, where BudgetKind and BudgetVidB are separate tests.
 */
#include "estimate_change_editors/registerprints/individualparts.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>
#include <QScopeGuard>

namespace estimate_change_editors::individualparts {

namespace {

// Height of a text line in the title; addRuledLine also puts its rule this far below the top of
// the text.
constexpr double kTitleRow = 5; // mm

// The individual registers name the department without the budget's own
// name, and by NameR when the departmental list is empty.
constexpr common::MainUnitNameRule kIndividualUnitRule{.programmeField = common::MainUnitNameRule::Field::Namep,
                                                       .trimmed = true,
                                                       .ownNameFirst = false,
                                                       .nameRWithoutList = true};

} // namespace

// At least one amount is needed, because the statement puts a comma after the joined list. SUTVGR
// and SUTVSGR become "zr.SUTVGR, zr.SUTVSGR". An amount not named here is not selected, so
// amountCell cannot read it later.
void setRegisterRows(sql::Query &query, const QStringList &amounts, Rows rows, const QString &table)
{
    QStringList columns;
    for (const QString &amount : amounts)
        columns << QStringLiteral("zr.") + amount;
    query.close();
    // All five places are filled in one pass, so a percent sign inside an inserted text is not
    // taken for another place. The last is either empty or a whole condition line with its own
    // line break, which keeps "order by" valid both ways. The condition keeps negative changes and
    // drops rows whose SUTVSGR is zero or null.
    query.setSql(
        QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR,\n"
                       "zr.KPKR, zr.KFKR, zr.KEKVR, zr.SKR, %1,\n%2,\n%3\nfrom %4 zr\n%5order by zr.KPKR, zr.KFKR, "
                       "zr.KEKVR")
            .arg(columns.join(QStringLiteral(", ")),
                 documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("KPOLR"), QStringLiteral("UTRVR")),
                 documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR")),
                 sql::quoteTableName(table),
                 rows == Rows::SpecialFund ? QStringLiteral("where zr.SUTVSGR <> 0\n") : QString()));
}

std::optional<report::LaidOutDocument> layOutRegister(common::Tdm &dm, const RegisterPrint &print,
                                                      const std::function<void()> &rowsRead)
{
    // Declared first so that it is destroyed last, after the query and the form: the statement
    // reads office names from this copy, which has to exist until the pages are laid out.
    const documents::OfficeDictionaryCopy offices(dm, true);
    sql::Query query(&dm.ADOConnection2, print.queryName);
    setRegisterRows(query, print.amounts, print.rows, print.table);
    report::Report form = print.form();
    {
        // The guard fires on leaving this inner block, whether rows were found, none were, or
        // opening threw, and so before the layout starts. An empty function is skipped, since
        // calling one would throw. rowsRead itself must not throw, because it runs in a
        // destructor.
        const auto read = qScopeGuard([&rowsRead] {
            if (rowsRead)
                rowsRead();
        });
        // No row ends the call here, with the guard and the dictionary copy still cleaned up on
        // the way out.
        if (!report::openRows(query, form))
            return std::nullopt;
    }
    return report::layOut(form);
}

QString registerLine(const report::Row &row)
{
    // A row without a date passes an invalid QDate on, not today's date.
    return common::changeRegisterLine(documents::trimmedValue(row.value(u"NR")),
                                      documents::dateOr(row.value(u"DAT"), QDate()), QStringLiteral(" р."));
}

QString certificateLine(const report::Row &row, const QString &prefix, bool trimmed, const QString &suffix)
{
    // Only the number is affected by `trimmed`; the prefix and suffix are used as given, so they
    // must bring their own blanks.
    const QString number = trimmed ? documents::trimmedValue(row.value(u"NOM")) : documents::textOf(row.value(u"NOM"));
    return documents::dateLine(documents::dateOr(row.value(u"DAT"), QDate()), prefix + number + QStringLiteral(" від "),
                               suffix);
}

namespace {

// A text of the approval block at `y` over a rule (when `ruled`) and the
// caption under it.
void addRuledLine(report::Band &title, const TitlePlace &place, const QString &name, double y, const QString &text,
                  const QString &caption, bool ruled)
{
    // The block runs to the title's right edge: a width of 197 with approvalX 117 leaves 80 mm.
    const double width = place.width - place.approvalX;
    title.add(report::Element::label(name, {place.approvalX, y, width, kTitleRow}, text).centred());
    // A line takes its two end points, unlike a label, which takes a corner and a size; hence
    // place.width here and `width` in the labels. The rule is added even when hidden, so the title
    // has the same elements for each kind of budget.
    report::Element rule = report::Element::line(name + QStringLiteral("Rule"),
                                                 {place.approvalX, y + kTitleRow, place.width, y + kTitleRow});
    rule.visible = ruled;
    title.add(rule);
    title.add(
        report::Element::label(name + QStringLiteral("Caption"), {place.approvalX, y + kTitleRow, width, 3.5}, caption)
            .points(6)
            .centred());
}

// The budget's name from the current row of the budgets.
QString budgetName(const common::Tdm &dm)
{
    // The current row is checked as well as the table being open, as an open table may stand on no
    // row; either way the name is left blank.
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    return budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"Name").toString().trimmed() : QString();
}

} // namespace

void addApproval(report::Band &title, const common::Tdm &dm, const TitlePlace &place, const QString &signCaption)
{
    const common::Settings &s = dm.settings;
    // Anything but "ДБ" counts as local, while the budget's name is filled in only for "МБ".
    // Another local kind therefore keeps the rule and caption with a blank above them.
    const bool local = s.BudgetKind != u"ДБ";
    const double width = place.width - place.approvalX;
    title.add(report::Element::label(QStringLiteral("approve"), {place.approvalX, 0, width, kTitleRow},
                                     QStringLiteral("\"ЗАТВЕРДЖУЮ\""))
                  .bold()
                  .centred());
    // The parts are placed by fixed offsets: the post with its caption ends at 13.5, the head
    // follows at 14, then ruled lines at 19, 28 and 37, and the stamp from 46 to 51. Moving one
    // means moving those below it.
    addRuledLine(title, place, QStringLiteral("post"), 5, s.PKer.trimmed(), QStringLiteral("( посада )"), true);
    title.add(report::Element::label(QStringLiteral("head"), {place.approvalX, 14, width, kTitleRow}, s.Ker.trimmed())
                  .centred());
    addRuledLine(title, place, QStringLiteral("budgetKind"), 19, local ? QStringLiteral("місцевий") : QString(),
                 local ? QStringLiteral("(вид бюджету)") : QString(), local);
    addRuledLine(title, place, QStringLiteral("budget"), 28, s.BudgetKind == u"МБ" ? budgetName(dm) : QString(),
                 local ? QStringLiteral("(назва бюджету)") : QString(), local);
    addRuledLine(title, place, QStringLiteral("sign"), 37, QString(), signCaption, true);
    title.add(report::Element::label(QStringLiteral("stamp"), {place.approvalX, 46, width, kTitleRow},
                                     QStringLiteral("М.П. \"____\" _________________20___р.")));
}

void addCodeAndName(report::Band &title, double width, const QString &name, double y, report::RowText code,
                    report::RowText text)
{
    // The code's frame ends at 25 mm and the name starts at 28, so `width` has to be more than 28.
    // Both texts are worked out from a row when the form is laid out, not here.
    title.add(report::Element::computed(name + QStringLiteral("Code"), {0, y, 25, kTitleRow}, std::move(code))
                  .bold()
                  .centred()
                  .framed());
    title.add(report::Element::computed(name + QStringLiteral("Name"), {28, y, width - 28, kTitleRow}, std::move(text))
                  .bold());
}

QString departmentCode(const common::Settings &settings, const report::Row &row)
{
    // Decided by the classifier, not by BudgetKind: code 7 prints as "007" under "ДБ" and as "07"
    // otherwise.
    return documents::paddedCode(documents::codeOf(row, u"KVKR"), settings.BudgetVidB == u"ДБ" ? 3 : 2);
}

QString departmentName(common::Tdm &dm, const report::Row &row, StateBudget state)
{
    // A copy of the shared rule, which is constant; only the way a state budget is recognised
    // changes from call to call.
    common::MainUnitNameRule rule = kIndividualUnitRule;
    rule.stateByBudgetKind = state == StateBudget::ByKind;
    return common::mainSpendingUnitName(dm, documents::codeOf(row, u"KVKR"), rule);
}

QString unitName(const report::Row &row)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol")));
}

QString officeName(const report::Row &row)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv")));
}

QString officeCode(const common::Settings &settings, const report::Row &row)
{
    const QString office = documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2);
    // With UTRVR 5 and VTRVR 3 the cell reads "05" at level "1" and "05 03" at any other.
    return settings.cxRiv == u"1" ? office : office + u' ' + documents::paddedCode(documents::codeOf(row, u"VTRVR"), 2);
}

QString programmeCell(const common::Settings &settings, const report::Row &row)
{
    // BudgetKind is asked first, so under a state budget BudgetVidB has no say; "ПКВМБ" is the
    // fallback for every other local classifier.
    const QString classifier = settings.BudgetKind == u"ДБ" ? QStringLiteral("ДБ")
        : settings.BudgetVidB == u"ТКВМБ"                   ? QStringLiteral("ТКВМБ")
                                                            : QStringLiteral("ПКВМБ");
    // Both codes are handed over and the classifier decides which one is printed.
    return documents::programmeCodeText(classifier, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
}

QString economicCell(const report::Row &row)
{
    const qint64 code = documents::codeOf(row, u"KEKVR");
    return code == 0 ? QString() : QString::number(code);
}

QString amountCell(const common::Settings &settings, const report::Row &row, QStringView field)
{
    // The field must be one of the amounts named to setRegisterRows for this print.
    return common::sumText(settings, documents::moneyOf(row.value(field)), true);
}

report::Band signersSummary(const common::Settings &settings, double width)
{
    constexpr double row = 5;
    report::Band summary(u"summary", 34);
    // The last part starts at 140 mm and takes what is left of the width, 57 mm of 197, so `width`
    // has to exceed 140.
    const common::SignerPlace place{90, 95, 40, 140, width - 140};
    common::addSigner(summary, place, QStringLiteral("keru"), 4, settings.PKeru.trimmed(), settings.Keru.trimmed());
    common::addSigner(summary, place, QStringLiteral("buh"), 14, settings.PBuh.trimmed(), settings.Buh.trimmed());
    // The stamp and the date share a line from 26 to 31 mm, below the second signer at 14 and
    // inside the band's 34.
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 26, 20, row}, QStringLiteral("М.П.")));
    summary.add(report::Element::label(QStringLiteral("signedOn"), {95, 26, 100, row},
                                       QStringLiteral("   \"____\" ___________________20___р.")));
    return summary;
}

} // namespace estimate_change_editors::individualparts
