/*
 * Prints the refined monthly plans as a landscape report grouped by office and, inside it, by
 * spending unit. layOutR_planUzPr builds the query over the refined table and hands it to
 * layOutRefinedPlan together with a function that makes the form for a given row code. That
 * function is planUzForm, which puts together the title, the column header, two groups with totals
 * and the detail row. The query's sort order and the group keys belong together: rows must arrive
 * by office and then by unit, or a group would be split. ShowR_planUzPr runs the same layout
 * inside the preview.
 */
#include "estimates/refined/planuzprint.h"

#include "estimates/prints/planbands.h"
#include "estimates/refined/refinedestimate.h"

#include "common/amounts.h"
#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>

namespace estimates {

namespace {

using namespace planbands;

// "Уточнений розподіл ..." by the row code and the classifier.
QString refinedPlanHeading(qint64 sk, bool state)
{
    // Only the setting "ДБ" gives the state budget; every other kind of budget is headed as local
    // budgets.
    const QString budgets = state ? QStringLiteral("державного бюджету") : QStringLiteral("місцевих бюджетів");
    // Codes 11, 22 and 24 have wordings of their own; any other code falls through to the special
    // fund, so a new general fund code would need its own branch here.
    const QString kind = sk == 11 ? QStringLiteral("асигнувань загального фонду")
        : sk == 22 ? QStringLiteral("надання кредитів із загального фонду")
        : sk == 24 ? QStringLiteral("повернення кредитів із загального фонду")
                   : QStringLiteral("спеціального фонду");
    return QStringLiteral("Уточнений розподіл показників зведених планів %1 %2").arg(kind, budgets);
}

// Null or text that is no number converts to 0 and prints "0", never a blank. Leading zeros are
// lost too: a stored "007" prints "7".
QString numberOrZero(const QVariant &value)
{
    return QString::number(value.toLongLong());
}

// The budget, heading and date are fixed when the band is built, while the KVK and the main unit's
// name are worked out from the row that the band is printed with.
report::Band titleBand(common::Tdm &dm, qint64 sk)
{
    const bool state = dm.settings.BudgetVidB == u"ДБ";
    // The same three codes that refinedPlanHeading words separately; the two lists must be kept in
    // step, or the heading and the lines under it would disagree.
    const bool annualKind = sk == 11 || sk == 22 || sk == 24;
    const QString date = documents::dateLine(qz::today(), QStringLiteral("на "), QStringLiteral("р."));
    report::Band title(u"title", 36);
    // The budget comes from the current row of this table, so the table must be open and placed on
    // a row; otherwise the label stays empty. Code 12 and name "X" give "12-X".
    data::MemTable &budget = dm.dxMemR_ZPBudg;
    const QString budgetText = budget.isActive() && budget.currentRow() >= 0
        ? budget.fieldValue(u"Code").toString().trimmed() + QLatin1Char('-')
            + budget.fieldValue(u"Name").toString().trimmed()
        : QString();
    title.add(report::Element::label(QStringLiteral("budget"), {0, 0, 120, 5}, budgetText).points(9));
    title.add(report::Element::label(QStringLiteral("heading"), {0, 6, kPageWidth, 6}, refinedPlanHeading(sk, state))
                  .points(11)
                  .bold()
                  .centred());
    // The date is printed once, on one of two lines. For codes 11, 22 and 24 it stands here and
    // the third line is empty; for the others this line carries the note on what is left out, and
    // the date moves to the third line.
    title.add(report::Element::label(
                  QStringLiteral("secondLine"), {0, 12, kPageWidth, 5},
                  annualKind
                      ? date
                      : QStringLiteral("(за винятком власних надходжень бюджетних установ та відповідних видатків)"))
                  .centred());
    title.add(report::Element::label(QStringLiteral("thirdLine"), {0, 17, kPageWidth, 5}, annualKind ? QString() : date)
                  .centred());
    title.add(report::Element::computed(QStringLiteral("kvk"), {0, 24, 15, 5}, [](const report::Row &row) {
                  return numberOrZero(row.value(u"KVK"));
              }).bold());
    // The cell's function is kept in the form and runs when a row is printed, after this method
    // has returned. It holds a pointer to the module, so the module must outlive the laying out of
    // the form.
    common::Tdm *module = &dm;
    title.add(
        report::Element::computed(QStringLiteral("mainUnitName"), {15, 24, 220, 5}, [module](const report::Row &row) {
            return common::mainSpendingUnitName(*module, row.value(u"KVK").toLongLong(),
                                                {common::MainUnitNameRule::Field::Namek, false, true});
        }).bold());
    // Starting 20 before the page width with a width of 20, the label ends exactly at the right
    // edge.
    title.add(report::Element::label(QStringLiteral("currency"), {kPageWidth - 20, 30, 20, 5}, QStringLiteral("(грн.)"))
                  .points(9)
                  .rightAligned());
    return title;
}

// A code over its caption, and a name over its caption, from the band's top.
void addCodeAndName(report::Band &band, report::RowText code, const QString &codeCaption, report::RowText name,
                    const QString &nameCaption)
{
    // Values take the height from 0 to 5 and captions from 5 to 9, which fits the height of 10
    // that both group headers are given. Across, the code ends at 40 and the name runs from 45 to
    // 285.
    band.add(
        report::Element::computed(QStringLiteral("code"), {0, 0, 40, 5}, std::move(code)).points(9).bold().centred());
    band.add(report::Element::label(QStringLiteral("codeCaption"), {0, 5, 40, 4}, codeCaption).points(7).centred());
    band.add(report::Element::computed(QStringLiteral("name"), {45, 0, 240, 5}, std::move(name)).points(9).bold());
    band.add(report::Element::label(QStringLiteral("nameCaption"), {45, 5, 240, 4}, nameCaption).points(7));
}

// Describes the report without reading any row of the query: the cells, keys and totals are
// functions and field names that are applied to the rows later.
report::Report planUzForm(common::Tdm &dm, qint64 sk)
{
    // A copy, because the cell functions below capture it by value and so keep formatting by the
    // same settings for the whole report.
    const common::Settings settings = dm.settings;
    const bool typical = settings.BudgetVidB == u"ТКВМБ";
    // With this setting an office is told by UTRV alone, in the printed code as well as in the
    // group key; otherwise UTRV and VTRV together make the office.
    const bool regionalOnly = settings.cxRiv == u"1";
    report::Report form;
    form.title = QStringLiteral("Уточнений розподіл показників зведених планів");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {5, 5, 5, 5};
    form.titleBand = titleBand(dm, sk);
    form.columnHeader = columnHeader(leadingColumns(QStringLiteral("Рівень розпорядника бюджетних коштів"),
                                                    QStringLiteral("КПК"), QStringLiteral("КЕКВ/ КККБ")),
                                     false);

    // UTRV 5 and VTRV 3 print as "5 3", or as "5" when only UTRV counts. The header and the total
    // line of the office share this function, so they show the same code.
    const auto officeCode = [regionalOnly](const report::Row &row) {
        return regionalOnly ? numberOrZero(row.value(u"UTRV"))
                            : numberOrZero(row.value(u"UTRV")) + QLatin1Char(' ') + numberOrZero(row.value(u"VTRV"));
    };
    report::Group office;
    office.name = QStringLiteral("office");
    // Both codes are packed into one number: UTRV 5 and VTRV 3 give 503. The keys stay distinct
    // while VTRV is between 0 and 99. A new value starts a new office, which relies on the query
    // sorting by Utrv and Vtrv first.
    office.key = [regionalOnly](const report::Row &row) {
        const qint64 utrv = row.value(u"UTRV").toLongLong();
        return QVariant(regionalOnly ? utrv : utrv * 100 + row.value(u"VTRV").toLongLong());
    };
    office.header = report::Band(u"officeHeader", 10);
    addCodeAndName(
        *office.header, officeCode, QStringLiteral("(код орг.ТРВ)"),
        [](const report::Row &row) { return common::FixUkrLetters(row.value(u"N_utrv").toString().trimmed()); },
        QStringLiteral("(найменування органу ТРВ)"));
    office.footer = footerBand(QStringLiteral("officeFooter"), QStringLiteral("Разом по органу ТРВ"),
                               [officeCode](const report::Row &row) {
                                   return QLatin1Char('(') + officeCode(row) + QLatin1Char(')');
                               });

    report::Group unit;
    unit.name = QStringLiteral("unit");
    // The unit is keyed by KPOL alone, because its group lies inside the office group; the query
    // sorts by kpol right after the office codes.
    unit.setKeyField(QStringLiteral("KPOL"));
    unit.header = report::Band(u"unitHeader", 10);
    addCodeAndName(
        *unit.header, [](const report::Row &row) { return numberOrZero(row.value(u"KPOL")); },
        QStringLiteral("(код розп.)"),
        [](const report::Row &row) { return common::FixUkrLetters(row.value(u"N_kpol").toString().trimmed()); },
        QStringLiteral("(найменування розпорядника)"));
    unit.footer = footerBand(QStringLiteral("unitFooter"), QStringLiteral("Разом щодо розп.бюдж.кошт."),
                             [](const report::Row &row) {
                                 return QLatin1Char('(') + numberOrZero(row.value(u"KPOL")) + QLatin1Char(')');
                             });
    // Keeps a unit's total together with the band after it, so that the office total does not
    // start a page apart from the total of its last unit.
    unit.footer->keepWithNext = true;

    // One list of fields serves both totals and the detail cells, so an amount that is printed is
    // also summed.
    const QStringList fields = amountFields(QString());
    addTotalCells(form, *office.footer, office.name, fields, settings);
    addTotalCells(form, *unit.footer, unit.name, fields, settings);
    // The groups are copied into the form here, so their bands must be complete by now; later
    // changes to office or unit would not reach the report. The outer group comes first.
    form.groups = {office, unit};

    report::Band detail(u"detail", kRow);
    detail.add(report::Element::computed(QStringLiteral("level"), {0, 0, kLevelWidth, kRow},
                                         [](const report::Row &row) { return numberOrZero(row.value(u"SRK")); })
                   .points(8)
                   .centred());
    // The programme column reads KFK under "ТКВМБ" and KPK otherwise, although its caption is the
    // same in both cases.
    detail.add(report::Element::computed(QStringLiteral("code"), {kLevelWidth, 0, kCodeWidth, kRow},
                                         [typical, vidB = settings.BudgetVidB](const report::Row &row) {
                                             return documents::programmeCodeOf(row, typical ? u"KFK" : u"KPK", vidB);
                                         })
                   .points(8)
                   .centred());
    detail.add(report::Element::computed(QStringLiteral("kekv"), {kLevelWidth + kCodeWidth, 0, kKekvWidth, kRow},
                                         [](const report::Row &row) { return documents::kekvText(row, u"KEKV"); })
                   .points(8)
                   .centred());
    // A stored zero prints blank; any other amount by its mask, so that 0.40
    // in hryvnias shows "0".
    addAmountCells(detail, fields, [settings](const report::Row &row, const QString &field) {
        const data::Money amount = documents::moneyOf(row.value(field));
        return amount.isZero() ? QString() : common::FormatSum(amount, settings);
    });
    form.detail = detail;

    form.pageFooter = report::pageNumberFooter(u"page", {0, 1, 40, 5}, report::HAlign::Left, 8);
    return form;
}

} // namespace

report::LaidOutDocument layOutR_planUzPr(common::Tdm &dm, int kind, int fund)
{
    sql::Query qrUZvdb(&dm.ADOConnection2, QStringLiteral("qrUZvdb"));
    // The three inserts are the unit name column, the office name column and the quoted table
    // name, in that order. The sort list begins with the group keys, and the remaining codes only
    // order the rows inside a unit. The parameter paSk is not set here; the query goes on
    // unopened, with the kind and the fund.
    qrUZvdb.setSql(
        QStringLiteral("SELECT zr.Budget, zr.Srk, zr.kvk, zr.kpol, zr.Utrv, zr.Vtrv, zr.Kpk, zr.Kfk, "
                       "zr.Kekv, zr.Sk, zr.Sutvr, zr.Sutv1, zr.Sutv2, zr.Sutv3, zr.Sutv4, zr.Sutv5, "
                       "zr.Sutv6, zr.Sutv7, zr.Sutv8, zr.Sutv9, zr.Sutv10, zr.Sutv11, zr.Sutv12,\n%1,\n%2\n"
                       "from\n%3\nzr\nwhere Sk = :paSk\norder by Utrv, Vtrv, kpol, kpk, kfk, Kekv")
            .arg(documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("kpol"), QStringLiteral("utrv")),
                 documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("utrv"), QStringLiteral("vtrv")),
                 sql::quoteTableName(refinedTableName(dm, kind))));
    return layOutRefinedPlan(qrUZvdb, kind, fund, [&dm](qint64 sk) { return planUzForm(dm, sk); });
}

void ShowR_planUzPr(common::Tdm &dm, int kind, int fund)
{
    // Set before the preview starts, so that code reading the mode from the module while the form
    // is made finds the fund, 1 or 2.
    dm.EditMode = fund;
    // The layout is passed as a function, not as finished pages, because its query needs the
    // office dictionary that previewWithOffices puts in place first.
    previewWithOffices(
        dm, [&] { return layOutR_planUzPr(dm, kind, fund); },
        QStringLiteral("Виникли помилки при формуванні друкованої форми !!!"));
}

} // namespace estimates
