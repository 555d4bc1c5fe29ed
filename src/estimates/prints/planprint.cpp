/*
 * Prints the consolidated monthly plan of a main spending unit from a work table, one line per
 * classification code with the year and twelve months. The query sorts the rows by region, office
 * and unit, and planForm nests its groups in the same order, with totals in their footers. The
 * table also holds summary rows; the bands' beforePrint rules decide which rows and headings show,
 * depending on the budget's classifier. ShowR_planPr wraps layOutR_planPr, which passes its rows
 * to layOutPlanRows; no rows give a document without pages.
 */
#include "estimates/prints/planprint.h"
#include "estimates/prints/planbands.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/sql/sqltext.h"

#include <memory>
#include <utility>

namespace estimates {

namespace {

using namespace planbands;

const QString kPrintedPlanRows = QStringLiteral("ZdbmTmp.dbf");

// The title's lines by the first row's row code: the kind line, the second
// line, the third line and the year line.
QStringList titleLines(qint64 skr, bool state, const QString &year)
{
    // Each branch below returns exactly four entries, blank ones included, because titleBand reads
    // positions 0 to 3 with at().
    const QString budgets = state ? QStringLiteral("державного бюджету") : QStringLiteral("місцевих бюджетів");
    const QString onYear = QStringLiteral("на ") + year + QStringLiteral(" рік");
    const QString ownRevenues =
        QStringLiteral("(за винятком власних надходжень бюджетних установ та відповідних видатків)");
    // Code 11 is the general fund plan; its third line is filled for the state budget only and
    // stays blank for local ones.
    if (skr == 11)
        return {QStringLiteral("зведених планів асигнувань загального фонду ") + budgets,
                state ? QStringLiteral("(за винятком надання кредитів з державного бюджету)")
                      : QStringLiteral("(за винятком надання кредитів з місцевих бюджетів)"),
                state ? QStringLiteral("(розподіл показників зведених планів надання кредитів із загального фонду "
                                       "державного бюджету)")
                      : QString(),
                onYear};
    // Both credit plans have the year as their second line, so the last two entries are blank; 22
    // gives "надання кредитів" and 24 "повернення кредитів".
    if (skr == 22 || skr == 24)
        return {QStringLiteral("зведених планів %1 із загального фонду ")
                        .arg(skr == 22 ? QStringLiteral("надання кредитів") : QStringLiteral("повернення кредитів"))
                    + budgets,
                onYear, QString(), QString()};
    // Every other row code gets the special fund's title.
    return {QStringLiteral("зведених планів спеціального фонду ") + budgets, ownRevenues, QString(), onYear};
}

// A text on a rule with its caption under the rule; with gaps, the rule and
// the caption follow the text down as far as it stretches.
void underlined(report::Band &band, report::Element element, const QString &caption, double ruleGap = 0,
                double captionGap = 0)
{
    const QString name = element.name;
    const QRectF box = element.box;
    band.add(element);
    // The rule lies on the bottom edge of the text's box and the caption starts at that same edge.
    report::Element rule = report::Element::line(name + QStringLiteral("Rule"),
                                                 QLineF(box.left(), box.bottom(), box.right(), box.bottom()));
    report::Element under =
        report::Element::label(name + QStringLiteral("Caption"), {box.left(), box.bottom(), box.width(), 4}, caption)
            .points(7)
            .centred();
    // Both elements hang from the text itself, not the caption from the rule, so captionGap has to
    // be the larger of the two, as with 2 and 6 for the main unit's name. With no gap they stay at
    // their fixed places.
    if (ruleGap > 0) {
        rule.below = name;
        rule.gap = ruleGap;
        under.below = name;
        under.gap = captionGap;
    }
    band.add(rule);
    band.add(under);
}

void underlined(report::Band &band, const QString &name, const QRectF &box, const QString &value,
                const QString &caption)
{
    underlined(band, report::Element::label(name, box, value), caption);
}

report::Band titleBand(common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    const bool state = settings.BudgetVidB == u"ДБ";
    report::Band title(u"title", 72);
    // The approval block fills the last 80 mm of the page, from 207 to 287.
    const double right = kPageWidth - 80;
    title.add(report::Element::label(QStringLiteral("approve"), {right, 0, 80, 5}, QStringLiteral("\"ЗАТВЕРДЖУЮ\""))
                  .bold()
                  .centred());
    underlined(title, QStringLiteral("approverPost"), {right, 6, 80, 5}, settings.PKer.trimmed(),
               state ? QStringLiteral("(найменування посади)") : QStringLiteral("(посада)"));
    underlined(title, QStringLiteral("approverSignature"), {right, 15, 30, 5}, QString(), QStringLiteral("(підпис)"));
    title.add(report::Element::label(QStringLiteral("approver"), {right + 32, 15, 48, 5}, settings.Ker.trimmed()));
    title.add(report::Element::label(QStringLiteral("approveDate"), {right, 24, 80, 5},
                                     QStringLiteral("М.П. \"____\" ________________20__ року")));

    // The order matters: position i here takes entry i of titleLines.
    const char *const lines[] = {"kindLine", "secondLine", "thirdLine", "yearLine"};
    title.add(
        report::Element::label(QStringLiteral("heading"), {0, 30, kPageWidth, 5}, QStringLiteral("РОЗПОДІЛ ПОКАЗНИКІВ"))
            .points(11)
            .bold()
            .centred());
    const QString year = settings.OnYear;
    for (int i = 0; i < 4; ++i) {
        // The lines are computed, not fixed labels, because the wording depends on SKR, known only
        // once a row is there. Their tops are 35, 40, 45 and 50 mm, so the last ends at 55, just
        // above the code line at 56.
        title.add(report::Element::computed(QString(QLatin1String(lines[i])), {0, 35.0 + 5 * i, kPageWidth, 5},
                                            [i, state, year](const report::Row &row) {
                                                return titleLines(documents::codeOf(row, u"SKR"), state, year).at(i);
                                            })
                      .bold()
                      .centred());
    }
    title.add(report::Element::label(QStringLiteral("kvkCaption"), {0, 56, 120, 5},
                                     QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
                  .points(9));
    // The code is padded to three places for the state budget and to two for local ones.
    title.add(report::Element::computed(QStringLiteral("kvk"), {120, 56, 12, 5}, [state](const report::Row &row) {
                  return documents::paddedCode(documents::codeOf(row, u"KVKR"), state ? 3 : 2);
              }).bold());
    // The closure keeps this pointer, so the module must outlive the layout of the form.
    common::Tdm *module = &dm;
    // The name may need more than one line, so its rule and caption are given gaps and move down
    // with it.
    underlined(title,
               report::Element::computed(QStringLiteral("mainUnitName"), {135, 56, 130, 5},
                                         [module](const report::Row &row) {
                                             return common::mainSpendingUnitName(
                                                 *module, documents::codeOf(row, u"KVKR"),
                                                 {common::MainUnitNameRule::Field::Namep, false, true});
                                         })
                   .bold(),
               QStringLiteral("(найменування розпорядника бюджетних коштів)"), 2, 6);
    title.add(report::Element::label(QStringLiteral("currency"), {kPageWidth - 15, 67, 15, 5}, QStringLiteral("(грн)"))
                  .points(9)
                  .rightAligned());
    return title;
}

// A code over its caption, then a name over its caption, from the left.
void addLabelled(report::Band &band, const QString &name, double x, double width, report::RowText value,
                 const QString &caption)
{
    // The value takes 5 mm and the caption 4 below it, which fits the 10 mm bands that use this.
    band.add(report::Element::computed(name, {x, 0, width, 5}, std::move(value)).points(9).bold().centred());
    band.add(report::Element::label(name + QStringLiteral("Caption"), {x, 5, width, 4}, caption).points(7).centred());
}

// The header of an office's group: the territory's code, the office's code
// and its name, each over its caption.
report::Band officeHeader(const char16_t *name, report::RowText code, report::RowText officeName)
{
    report::Band header(name, 10);
    // The territory is always read from the row, while the office's code and name come from the
    // caller, since the regional and the local header get them in different ways. The three boxes
    // leave 2 mm between them and end at 284 mm.
    addLabelled(
        header, QStringLiteral("territory"), 0, 30,
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2); },
        QStringLiteral("(код території)"));
    addLabelled(header, QStringLiteral("office"), 32, 30, std::move(code), QStringLiteral("(код органу Тарвель)"));
    addLabelled(header, QStringLiteral("officeName"), 64, 220, std::move(officeName),
                QStringLiteral("(найменування органу Тарвель)"));
    return header;
}

report::Band totalsFooter(const QString &name, const QString &caption, report::RowText code)
{
    report::Band footer(name, kRow);
    // Like footerBand of planbands, but with 18 mm for the code, so the caption has 28 mm before
    // it.
    footer.add(report::Element::label(QStringLiteral("caption"), {0, 0, kYearX - 18, kRow}, caption).points(8).bold());
    footer.add(report::Element::computed(QStringLiteral("code"), {kYearX - 18, 0, 18, kRow}, std::move(code))
                   .points(8)
                   .bold());
    // Holds the footer on one page with the band after it, so the unit, office and regional totals
    // that close together are not split.
    footer.keepWithNext = true;
    return footer;
}

// The amount cells' rule: a zero by the mask prints blank except in the
// summary rows; any other amount is formatted once.
std::function<QString(const report::Row &, const QString &)> amountRule(const common::Settings &settings)
{
    // The threshold for a blank follows the unit of the print: 0.40 rounds to zero and is left
    // blank in whole hryvnias, but prints when SumK is "коп.".
    const int decimals = settings.SumK == u"коп." ? 2 : 0;
    return [settings, decimals](const report::Row &row, const QString &field) {
        const data::Money amount = documents::moneyOf(row.value(field));
        if (amount.rounded(decimals).isZero() && !documents::isMainUnitRow(row))
            return QString();
        return common::FormatSum(amount, settings);
    };
}

report::Report planForm(common::Tdm &dm)
{
    // `classifier` refers into this local copy and is used only while the form is built; the
    // closures capture the flags or the settings by value instead, since they run after this
    // function returns.
    const common::Settings settings = dm.settings;
    const QString &classifier = settings.BudgetVidB;
    // At most one of the three flags is true. With none of them the code column and the row filter
    // below work as for the state budget.
    const bool state = classifier == u"ДБ";
    const bool typical = classifier == u"ТКВМБ";
    const bool programmes = classifier == u"ПКВМБ";
    const bool regional = settings.cxRiv == u"1";
    // These names, "SUTVRR" and "SUTV1R" to "SUTV12R", must be among the columns of the rows, as
    // they are in the query of layOutR_planPr.
    const QStringList fields = amountFields(QStringLiteral("R"));

    report::Report form;
    form.title = QStringLiteral("РОЗПОДІЛ ПОКАЗНИКІВ");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {5, 5, 5, 5};
    form.titleBand = titleBand(dm);
    form.columnHeader =
        columnHeader(leadingColumns(state ? QStringLiteral("Рівень розпорядника/одержувача бюджетних коштів")
                                          : QStringLiteral("Рівень розпорядника бюджетних коштів"),
                                    QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "),
                                    QStringLiteral("КЕКВ/ ККК")),
                     true);

    report::Group mainUnit;
    mainUnit.name = QStringLiteral("mainUnit");
    mainUnit.setKeyField(QStringLiteral("KVKR"));
    mainUnit.header = report::Band(u"mainUnitHeader", kRow);
    mainUnit.header->add(report::Element::label(QStringLiteral("caption"), {0, 0, kYearX, kRow},
                                                QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"))
                             .points(8)
                             .bold());
    // These are the amounts of the row the header prints with, not a sum: the line relies on a
    // ready summary row opening the group.
    addAmountCells(*mainUnit.header, fields, amountRule(settings));
    // Only the typical classifier shows this line, and only when the row has no KFKR code. The
    // detail band drops such rows under that classifier, so the summary is not printed twice.
    mainUnit.header->beforePrint = [typical](report::PrintContext &context) {
        if (!typical || documents::codeOf(context.row(), u"KFKR") != 0)
            context.suppress();
    };

    report::Group regionalOffice;
    regionalOffice.name = QStringLiteral("regional");
    regionalOffice.setKeyField(QStringLiteral("UTRVR"));
    const common::Tdm *module = &dm;
    regionalOffice.header = officeHeader(
        u"regionalHeader", [](const report::Row &row) { return QString::number(documents::codeOf(row, u"UTRVR")); },
        [module](const report::Row &row) {
            return common::regionalOfficeName(*module, documents::codeOf(row, u"UTRVR"));
        });
    // The totals are added to this footer further down, by addTotalCells.
    regionalOffice.footer =
        totalsFooter(QStringLiteral("regionalFooter"), QStringLiteral("Разом щодо органу Тарвель"),
                     [](const report::Row &row) {
                         return QLatin1Char('(') + QString::number(documents::codeOf(row, u"UTRVR")) + QLatin1Char(')');
                     });
    for (report::Band *band : {&*regionalOffice.header, &*regionalOffice.footer}) {
        // The regional level shows only when cxRiv is "1", and never for the main unit's summary
        // rows. Suppressing hides the band but leaves the group and its sums in place.
        band->beforePrint = [regional](report::PrintContext &context) {
            if (!regional || documents::isMainUnitRow(context.row()))
                context.suppress();
        };
    }

    report::Group office;
    office.name = QStringLiteral("office");
    // Joins region and office into one key: region 5, office 3 gives 503 and region 6, office 3
    // gives 603. The keys stay distinct while VTRVR is below 100.
    office.key = [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"UTRVR") * 100 + documents::codeOf(row, u"VTRVR"));
    };
    // The name arrives with the row as N_utrv, unlike the regional office's, which is looked up
    // through the module.
    office.header = officeHeader(u"officeHeader", documents::consolidatedOfficeCode, [](const report::Row &row) {
        return common::FixUkrLetters(row.value(u"N_utrv").toString().trimmed());
    });
    office.footer =
        totalsFooter(QStringLiteral("officeFooter"), QStringLiteral("Разом щодо органу Тарвель"),
                     [](const report::Row &row) {
                         return QLatin1Char('(') + documents::consolidatedOfficeCode(row) + QLatin1Char(')');
                     });
    for (report::Band *band : {&*office.header, &*office.footer}) {
        // Unlike the regional bands, these do not depend on cxRiv.
        band->beforePrint = [](report::PrintContext &context) {
            if (documents::isMainUnitRow(context.row()))
                context.suppress();
        };
    }

    report::Group unit;
    unit.name = QStringLiteral("unit");
    unit.setKeyField(QStringLiteral("KPOLR"));
    unit.header = report::Band(u"unitHeader", 10);
    addLabelled(
        *unit.header, QStringLiteral("unit"), 0, 40,
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6); },
        state ? QStringLiteral("(код розпорядника / одержувача бюджетних коштів)")
              : QStringLiteral("(код розпорядника бюджетних коштів)"));
    addLabelled(
        *unit.header, QStringLiteral("unitName"), 42, 240,
        [](const report::Row &row) { return common::FixUkrLetters(row.value(u"N_kpol").toString().trimmed()); },
        state ? QStringLiteral("(найменування розпорядника / одержувача бюджетних коштів *)")
              : QStringLiteral("(найменування розпорядника бюджетних коштів)"));
    unit.footer = totalsFooter(QStringLiteral("unitFooter"), QStringLiteral("Разом щодо розпорядника бюджетних коштів"),
                               [](const report::Row &row) {
                                   return QLatin1Char('(') + documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6)
                                       + QLatin1Char(')');
                               });
    for (report::Band *band : {&*unit.header, &*unit.footer}) {
        // A zero KPOLR marks a row that belongs to no single unit, so neither a heading nor a
        // total of a unit is printed for it.
        band->beforePrint = [](report::PrintContext &context) {
            if (documents::codeOf(context.row(), u"KPOLR") == 0)
                context.suppress();
        };
    }

    // Each group's name is also the scope of its sums, so it must match the name set on the group.
    // The main unit has no totals here, as its header takes the amounts from a row.
    addTotalCells(form, *regionalOffice.footer, regionalOffice.name, fields, settings);
    addTotalCells(form, *office.footer, office.name, fields, settings);
    addTotalCells(form, *unit.footer, unit.name, fields, settings);
    // The groups run from the outermost to the innermost, matching the sort by Utrvr, Vtrvr and
    // kpolr; another order would break a group into several runs. They are copied here, so every
    // band, total and rule must be set before this line.
    form.groups = {mainUnit, regionalOffice, office, unit};

    report::Band detail(u"detail", kRow);
    // Summary rows carry no level of a spending unit, so the cell stays blank for them.
    detail.add(report::Element::computed(QStringLiteral("level"), {0, 0, kLevelWidth, kRow},
                                         [](const report::Row &row) {
                                             return documents::isMainUnitRow(row)
                                                 ? QString()
                                                 : QString::number(documents::codeOf(row, u"SRKR"));
                                         })
                   .points(8)
                   .centred());
    detail.add(report::Element::computed(QStringLiteral("code"), {kLevelWidth, 0, kCodeWidth, kRow},
                                         [typical, programmes](const report::Row &row) {
                                             if (typical)
                                                 return documents::paddedCode(documents::codeOf(row, u"KFKR"), 6);
                                             // Under "ПКВМБ" a code with 0 as its third digit is
                                             // shortened to its last four: 1201020 prints as 1020,
                                             // while 1217130 prints whole.
                                             const QString code =
                                                 documents::paddedCode(documents::codeOf(row, u"KPKR"), 7);
                                             return programmes && code.at(2) == u'0' ? code.mid(3, 4) : code;
                                         })
                   .points(8)
                   .centred());
    detail.add(report::Element::computed(QStringLiteral("kekv"), {kLevelWidth + kCodeWidth, 0, kKekvWidth, kRow},
                                         [](const report::Row &row) { return documents::kekvText(row, u"KEKVR"); })
                   .points(8)
                   .centred());
    addAmountCells(detail, fields, amountRule(settings));
    // Runs after all cells are in the band, so that one loop frames the codes and the amounts
    // alike; a cell added later would have no frame.
    for (report::Element &element : detail.elements) {
        element.hasFrame = true;
        element.toBandBottom = true;
    }
    // Every row counts in the totals (the engine's sums), printed or not, so
    // that the footers agree with the summary rows.
    detail.beforePrint = [typical, programmes](report::PrintContext &context) {
        const report::Row &row = context.row();
        // Under "ПКВМБ" a code ending in five zeros is a heading row and is skipped: 1200000
        // leaves 0, while 1201020 leaves 1020 and prints. Otherwise the exact year amount alone
        // decides, so a row of 0.40 prints even if its cells round to blanks.
        const bool printed = typical ? documents::codeOf(row, u"KFKR") != 0
            : programmes             ? documents::codeOf(row, u"KPKR") % 100000 != 0
                                     : !documents::moneyOf(row.value(u"SUTVRR")).isZero();
        if (!printed)
            context.suppress();
    };
    form.detail = detail;

    report::Band summary(u"summary", 22);
    summary.add(report::Element::label(QStringLiteral("accountantPost"), {0, 4, 90, 5}, settings.PBuh.trimmed()));
    // The empty text leaves just the rule and its caption, a place to sign by hand.
    underlined(summary, QStringLiteral("accountantSignature"), {95, 4, 40, 5}, QString(), QStringLiteral("(підпис)"));
    summary.add(report::Element::label(QStringLiteral("accountant"), {140, 4, 80, 5}, settings.Buh.trimmed()));
    summary.add(
        report::Element::label(QStringLiteral("footnote"), {0, 15, kPageWidth, 5},
                               QStringLiteral(
                                   "* Якщо одержувачем бюджетних коштів є фізична особа - підприємець, зазначаються "
                                   "прізвище, власне ім'я фізичної особи підприємця"))
            .points(8));
    form.summary = summary;

    form.pageFooter = report::pageNumberFooter(u"page", {0, 1, 40, 5}, report::HAlign::Left, 8);
    return form;
}

} // namespace

report::LaidOutDocument layOutR_planPr(common::Tdm &dm)
{
    sql::Query qrZdbmTmp(&dm.ADOConnection2, QStringLiteral("qrZdbmTmp"));
    // The sort has to begin with the keys of the groups in planForm, region, office and unit; the
    // codes after them order the lines within a unit. The three texts go in through one arg()
    // call, so a percent sign inside one of them is not taken for a placeholder.
    qrZdbmTmp.setSql(
        QStringLiteral("SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr, zr.Utrvr, zr.Vtrvr, zr.Kpkr, "
                       "zr.Kfkr, zr.Kekvr, zr.Skr, zr.Sutvrr, zr.Sutv1r, zr.Sutv2r, zr.Sutv3r, zr.Sutv4r, "
                       "zr.Sutv5r, zr.Sutv6r, zr.Sutv7r, zr.Sutv8r, zr.Sutv9r, zr.Sutv10r, zr.Sutv11r, "
                       "zr.Sutv12r,\n%1,\n%2\nfrom\n%3\nzr\n"
                       "order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr")
            .arg(documents::unitNameColumn(QStringLiteral("Zr"), QStringLiteral("kpolr"), QStringLiteral("utrvr")),
                 documents::officeNameColumn(QStringLiteral("Zr"), QStringLiteral("utrvr"), QStringLiteral("vtrvr")),
                 sql::quoteTableName(kPrintedPlanRows)));
    qrZdbmTmp.open();
    // The query is a local, and the pages are complete before it goes out of scope.
    return layOutPlanRows(dm, sql::rowSourceOf(qrZdbmTmp));
}

report::LaidOutDocument layOutPlanRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows)
{
    // Checked before the form is built, as the title takes its texts from a row. The empty
    // document becomes the "Інформація відсутня !" notice in previewWithOffices.
    if (rows->recordCount() == 0)
        return {};
    report::Report form = planForm(dm);
    form.setRows(std::move(rows));
    return report::layOut(form);
}

void ShowR_planPr(common::Tdm &dm)
{
    // The layout runs inside previewWithOffices, while the fresh copy of the office dictionary
    // exists; layOutR_planPr makes no such copy itself.
    previewWithOffices(
        dm, [&] { return layOutR_planPr(dm); }, common::loadFailureText());
}

} // namespace estimates
