/*
 * Builds the title, group, detail and signature bands from which a report on the distribution of a
 * plan is assembled. One list of AmountColumn goes to the main unit header, the office and unit
 * footers and the detail band, which keeps their amounts in the same columns. Detail and main unit
 * amounts come from the printed row through amountText; office and unit amounts are sums
 * registered in the form and printed by totalText. The title keeps a pointer to the Tdm, which
 * must therefore outlive the printing.
 */
#include "period_plans/prints/planreportparts.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"

#include <utility>

namespace period_plans::planreports {

namespace {

constexpr double kPartRow = 5;          // mm
constexpr double kPartCaptionRow = 3.5; // mm
constexpr double kApprovalWidth = 80;   // mm: the approval block at the right

QString masked(QStringView mask, const data::Money &amount)
{
    return data::NumberFormat::parse(mask).apply(amount);
}

// A value over a rule and its small caption, both under the value as it
// printed, so that a value of two lines grows its band; `ruled` false
// leaves the rule out.
void addUnderlined(report::Band &band, report::Element value, const QString &caption, bool ruled = true)
{
    // Copied first, because `value` is moved into the band below and must not be read after that.
    const QRectF box = value.box;
    const QString name = value.name;
    band.add(std::move(value));
    report::Element rule = report::Element::line(name + QStringLiteral("Rule"), {box.left(), 0, box.right(), 0});
    // The rule and the caption both hang on the value, not on each other, and the rule is added
    // even when hidden, so the caption stands in the same place either way.
    rule.below = name;
    rule.visible = ruled;
    band.add(rule);
    report::Element under =
        report::Element::label(name + QStringLiteral("Caption"), {box.left(), 0, box.width(), kPartCaptionRow}, caption)
            .points(6)
            .centred();
    under.below = name;
    band.add(under);
}

QString currentBudgetName(const common::Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // A closed table, or one without a current row, gives an empty name.
    if (!budget.isActive() || budget.currentRow() < 0)
        return QString();
    return documents::trimmedValue(budget.fieldValue(u"Name"));
}

bool regionalOffices(const common::Settings &settings)
{
    return settings.cxRiv == u"1";
}

// Keep this in step with the key in officeAndUnitGroups: UTRVR alone for regional offices, the
// consolidated code otherwise. If the two parted, the same printed code could head several groups.
QString officeCode(bool regional, const report::Row &row)
{
    return regional ? QString::number(documents::codeOf(row, u"UTRVR")) : documents::consolidatedOfficeCode(row);
}

// The name of the row's main spending unit, NameR when nothing names it.
QString mainUnitName(common::Tdm &dm, const report::Row &row)
{
    return common::mainSpendingUnitName(dm, documents::codeOf(row, u"KVKR"), common::kEstimateCertificateUnitRule);
}

report::Element captionCell(const QString &name, const QRectF &box, const QString &text)
{
    return report::Element::label(name, box, text).points(8).bold();
}

// The amounts of a row in the band, each by amountText.
void addAmountCells(report::Band &band, const common::Settings &settings, const std::vector<AmountColumn> &amounts,
                    bool bold)
{
    // The cells outlive this call, so each holds its own copy of the settings and of the column's
    // value function. A main unit row counts as a total row and prints its zeros; on other rows a
    // zero leaves the cell blank.
    for (const AmountColumn &amount : amounts) {
        band.add(report::Element::computed(QStringLiteral("amount_") + amount.name,
                                           {amount.x, 0, amount.width, kPartRow},
                                           [settings, value = amount.value](const report::Row &row) {
                                               return amountText(settings, documents::moneyOf(value(row)),
                                                                 documents::isMainUnitRow(row));
                                           })
                     .bold(bold)
                     .rightAligned()
                     .framedToBandBottom());
    }
}

} // namespace

// The amount is formatted first and then read back, so that the zero test looks at what would be
// printed: in whole units 0.40 becomes 0 and the cell stays blank, unless `totalRow` asks for the
// zero. Text that cannot be read back falls back to a default Money.
QString amountText(const common::Settings &settings, const data::Money &amount, bool totalRow)
{
    const bool kopecks = settings.SumK == u"коп.";
    const QString text = masked(kopecks ? u"#,##0.00" : u"#,##0", amount);
    const data::Money shown = data::NumberFormat::readBack(text).value_or(data::Money());
    if (shown.isZero() && !totalRow)
        return QString();
    // With kopecks, decimals are printed just when there is a fraction: 1500.00 goes without them,
    // 1500.50 with two. In whole units the masked text is already final.
    return kopecks ? totalText(shown) : text;
}

QString totalText(const data::Money &total)
{
    // An amount equal to itself rounded to whole units needs no decimals: 250.00 takes the first
    // mask, 250.50 the second. SumK plays no part here, so group totals can show kopecks while the
    // rows are printed in whole units, and a zero total is not blanked.
    return masked(total.rounded(0) == total ? u"#,##0" : u"#,##0.00", total);
}

// Down to the KVK line the elements stand at fixed heights. From the main unit's name on they hang
// one under another, so a name of two lines pushes the rest down. What depends on the row is
// computed at printing; the other texts are fixed by this call.
report::Band titleBand(common::Tdm &dm, const TitleTexts &texts)
{
    const common::Settings &s = dm.settings;
    // A kind other than "ДБ" is treated as local here, whereas mainUnitGroup asks for "МБ" itself,
    // so a third value would get the local title but no main unit header.
    const bool state = s.BudgetKind == u"ДБ";
    const double w = texts.pageWidth;
    const double right = w - kApprovalWidth;
    report::Band title(u"title", 60);

    // When the block is not wanted its elements are still added, with empty texts and hidden
    // rules.
    const bool budgetShown = texts.budgetBlock && !state;
    addUnderlined(title,
                  report::Element::label(QStringLiteral("budgetKind"), {0, 0, 70, kPartRow},
                                         budgetShown ? QStringLiteral("місцевий") : QString())
                      .centred(),
                  budgetShown ? QStringLiteral("(вид бюджету)") : QString(), budgetShown);
    addUnderlined(title,
                  report::Element::label(QStringLiteral("budgetName"), {0, 10, 70, kPartRow},
                                         budgetShown ? currentBudgetName(dm) : QString())
                      .centred(),
                  budgetShown ? QStringLiteral("(назва бюджету)") : QString(), budgetShown);

    title.add(report::Element::label(QStringLiteral("approve"), {right, 0, kApprovalWidth, kPartRow},
                                     QStringLiteral("ЗАТВЕРДЖУЮ"))
                  .bold()
                  .centred());
    // Value and caption end at 6 + 5 + 3.5 = 14.5 mm, just clear of the signature that starts at
    // 15.
    addUnderlined(title,
                  report::Element::label(QStringLiteral("headPost"), {right, 6, kApprovalWidth, kPartRow},
                                         s.PKer.trimmed())
                      .centred(),
                  state ? QStringLiteral("(найменування посади)") : QStringLiteral("(посада)"));
    addUnderlined(title, report::Element::label(QStringLiteral("headSignature"), {right, 15, 30, kPartRow}, QString()),
                  QStringLiteral("(підпис)"));
    title.add(report::Element::label(QStringLiteral("head"), {right + 32, 15, kApprovalWidth - 32, kPartRow},
                                     s.Ker.trimmed()));
    title.add(report::Element::label(QStringLiteral("stamp"), {right, 24, kApprovalWidth, kPartRow}, texts.stampLine));

    title.add(report::Element::label(QStringLiteral("heading"), {0, 31, w, 6}, QStringLiteral("РОЗПОДІЛ"))
                  .points(11)
                  .bold()
                  .centred());
    title.add(report::Element::label(QStringLiteral("subject"), {0, 37, w, kPartRow}, texts.subject).bold().centred());
    title.add(report::Element::label(QStringLiteral("year"), {0, 42, w, kPartRow},
                                     QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік"))
                  .bold()
                  .centred());
    title.add(
        report::Element::label(QStringLiteral("kvkCaption"), {0, 49, 110, kPartRow},
                               QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)")));
    title.add(report::Element::computed(QStringLiteral("kvk"), {110, 49, 15, kPartRow},
                                        [](const report::Row &row) {
                                            return QString::number(documents::codeOf(row, u"KVKR"));
                                        })
                  .bold()
                  .centred()
                  .framed());

    // The functions below run after this one has returned, so they take a pointer to the module by
    // value and look the name up at printing.
    common::Tdm *module = &dm;
    title.add(report::Element::computed(QStringLiteral("mainUnit"), {0, 0, w, kPartRow},
                                        [module](const report::Row &row) { return mainUnitName(*module, row); })
                  .bold()
                  .centred()
                  .under(QStringLiteral("kvkCaption"), 2));
    title.add(report::Element::line(QStringLiteral("mainUnitRule"), {0, 0, w, 0}).under(QStringLiteral("mainUnit")));
    title.add(
        report::Element::label(QStringLiteral("mainUnitCaption"), {0, 0, w, kPartCaptionRow}, texts.mainUnitCaption)
            .points(6)
            .centred()
            .under(QStringLiteral("mainUnit"), 0.5));
    title.add(report::Element::label(QStringLiteral("kekvbCaption"), {0, 0, 90, kPartRow}, texts.kekvbCaption)
                  .under(QStringLiteral("mainUnitCaption"), 1));
    // A copy of the flag, since `texts` belongs to the caller and may be gone when the title
    // prints.
    const bool parentheses = texts.kekvbInParentheses;
    title.add(report::Element::computed(QStringLiteral("kekvb"), {90, 0, 25, kPartRow},
                                        [parentheses](const report::Row &row) {
                                            const QString code = QString::number(documents::codeOf(row, u"KEKVBR"));
                                            return parentheses ? u'(' + code + u')' : code;
                                        })
                  .bold()
                  .under(QStringLiteral("mainUnitCaption"), 1));
    title.add(report::Element::label(QStringLiteral("currency"), {w - 20, 0, 20, kPartRow}, texts.currency)
                  .rightAligned()
                  .under(QStringLiteral("mainUnitCaption"), 1));
    if (texts.nameLinesByLength) {
        title.beforePrint = [module](report::PrintContext &context) {
            // The height goes by the length of the name: 157 characters still take one line, 158
            // take two. It is set on every printing of the title, so that a long name does not
            // leave two lines to a shorter one.
            context.element(u"mainUnit").heightLines = mainUnitName(*module, context.row()).size() > 157 ? 2 : 1;
        };
    }
    return title;
}

// The header's amounts are read from the row it prints with, not summed like those in the footers
// of officeAndUnitGroups. The caption cell runs up to `amountsX`, which has to be where the first
// amount column starts for the frames to meet.
report::Group mainUnitGroup(const common::Settings &settings, const QString &caption,
                            const std::vector<AmountColumn> &amounts, double amountsX)
{
    report::Group group;
    group.name = QStringLiteral("mainUnit");
    group.setKeyField(QStringLiteral("KVKR"));
    group.header = report::Band(u"mainUnitHeader", kPartRow);
    group.header->add(captionCell(QStringLiteral("caption"), {0, 0, amountsX, kPartRow}, caption).framedToBandBottom());
    addAmountCells(*group.header, settings, amounts, true);
    const bool local = settings.BudgetKind == u"МБ";
    // Both conditions must hold: a local budget prints no header for a row whose KFKR is not 0,
    // and another budget kind prints none even when it is 0.
    group.header->beforePrint = [local](report::PrintContext &context) {
        if (!local || documents::codeOf(context.row(), u"KFKR") != 0)
            context.suppress();
    };
    return group;
}

// Returns the office group first and the unit group second. Their sums are registered in `form`
// under the groups' names, so both groups have to be added to that same form.
std::vector<report::Group> officeAndUnitGroups(report::Report &form, const common::Settings &settings,
                                               const GroupTexts &texts, const std::vector<AmountColumn> &amounts,
                                               const std::function<bool(const report::Row &row)> &counted)
{
    const bool regional = regionalOffices(settings);
    const double w = texts.pageWidth;

    report::Group office;
    office.name = QStringLiteral("office");
    office.key = [regional](const report::Row &row) {
        const qint64 utrv = documents::codeOf(row, u"UTRVR");
        // UTRVR 12 with VTRVR 3 gives 1203. The keys stay distinct as long as VTRVR is from 0 to
        // 99: 100 under 12 would give 1300, the same as 0 under 13.
        return QVariant(regional ? utrv : utrv * 100 + documents::codeOf(row, u"VTRVR"));
    };
    office.header = report::Band(u"officeHeader", 10);
    // The territory's cell has no value of its own.
    addUnderlined(*office.header, report::Element::label(QStringLiteral("territory"), {0, 0, 25, kPartRow}, QString()),
                  texts.territoryCaption);
    addUnderlined(*office.header,
                  report::Element::computed(QStringLiteral("office"), {28, 0, 30, kPartRow},
                                            [regional](const report::Row &row) { return officeCode(regional, row); })
                      .bold()
                      .centred(),
                  QStringLiteral("(код органу Тарвель)"));
    addUnderlined(*office.header,
                  report::Element::computed(QStringLiteral("officeName"), {61, 0, w - 61, kPartRow},
                                            [](const report::Row &row) {
                                                return common::FixUkrLetters(
                                                    documents::trimmedValue(row.value(u"N_utrv")));
                                            })
                      .bold()
                      .centred(),
                  QStringLiteral("(найменування органу Тарвель)"));
    office.footer = report::Band(u"officeFooter", kPartRow);
    // The caption stops 25 mm before the amounts and the code fills that gap, so `amountsX` must
    // be greater than 25.
    office.footer->add(
        captionCell(QStringLiteral("caption"), {0, 0, texts.amountsX - 25, kPartRow}, texts.officeFooterCaption));
    office.footer->add(report::Element::computed(QStringLiteral("code"), {texts.amountsX - 25, 0, 25, kPartRow},
                                                 [regional](const report::Row &row) {
                                                     return u'(' + officeCode(regional, row) + u')';
                                                 })
                           .points(8)
                           .bold()
                           .centred());

    report::Group unit;
    unit.name = QStringLiteral("unit");
    unit.setKeyField(QStringLiteral("KPOLR"));
    const bool padded = texts.unitCodePadded;
    // Header and footer share this function, so a unit's code looks the same in both.
    const auto unitCode = [padded](const report::Row &row) {
        const qint64 kpol = documents::codeOf(row, u"KPOLR");
        return padded ? documents::paddedCode(kpol, 6) : QString::number(kpol);
    };
    unit.header = report::Band(u"unitHeader", 10);
    addUnderlined(*unit.header,
                  report::Element::computed(QStringLiteral("unit"), {0, 0, 25, kPartRow}, unitCode).bold().centred(),
                  texts.unitCaption);
    addUnderlined(*unit.header,
                  report::Element::computed(QStringLiteral("unitName"), {28, 0, w - 28, kPartRow},
                                            [](const report::Row &row) {
                                                return common::FixUkrLetters(
                                                    documents::trimmedValue(row.value(u"N_kpol")));
                                            })
                      .bold()
                      .centred(),
                  QStringLiteral("(найменування  розпорядника бюджетних коштів)"));
    unit.footer = report::Band(u"unitFooter", kPartRow);
    unit.footer->add(captionCell(QStringLiteral("caption"), {0, 0, texts.amountsX - 25, kPartRow},
                                 QStringLiteral("Разом щодо розпорядника бюджетних коштів")));
    unit.footer->add(
        report::Element::computed(QStringLiteral("code"), {texts.amountsX - 25, 0, 25, kPartRow},
                                  [unitCode](const report::Row &row) { return u'(' + unitCode(row) + u')'; })
            .points(8)
            .bold()
            .centred());

    // The running totals: the engine's sums of each group, emptied after
    // the group's footer whether it printed, was suppressed or is disabled.
    for (const auto &[group, prefix] : {std::pair{&office, texts.officeTotals}, std::pair{&unit, texts.unitTotals}}) {
        // Both footers must exist by now, as the loop adds cells to them. A sum's name is the
        // prefix and the column's name, so officeTotals and unitTotals have to differ, or the two
        // groups would claim one name in the form.
        for (const AmountColumn &amount : amounts) {
            const QString sum = prefix + amount.name;
            form.addSum(
                sum,
                [counted, value = amount.value](const report::Row &row) {
                    // The condition reads as (!counted || counted(row)): without a filter each row
                    // counts. A row turned away gives an empty QVariant, not a zero amount.
                    return !counted || counted(row) ? QVariant::fromValue(documents::moneyOf(value(row))) : QVariant();
                },
                group->name);
            group->footer->add(
                report::Element::sumField(sum, {amount.x, 0, amount.width, kPartRow}, sum,
                                          [](const QVariant &total) { return totalText(total.value<data::Money>()); })
                    .bold()
                    .rightAligned()
                    .framedToBandBottom());
        }
    }

    const report::BeforePrint outsideMainUnit = [](report::PrintContext &context) {
        if (documents::isMainUnitRow(context.row()))
            context.suppress();
    };
    // This test goes by the code alone, apart from isMainUnitRow, so a row with KPOLR 0 that is
    // not a main unit row prints its office bands without unit bands.
    const report::BeforePrint ownUnit = [](report::PrintContext &context) {
        if (documents::codeOf(context.row(), u"KPOLR") == 0)
            context.suppress();
    };
    // The hooks have to be set before the return, which copies the groups into the vector.
    office.header->beforePrint = outsideMainUnit;
    office.footer->beforePrint = outsideMainUnit;
    unit.header->beforePrint = ownUnit;
    unit.footer->beforePrint = ownUnit;
    return {office, unit};
}

// The leading columns follow one another by their widths, but the amounts keep the x of their
// AmountColumn. The caller has to make level + code + name equal to the first x, or the frames
// leave a gap or overlap: widths of 10, 20 and 60 need the first amount at 90.
report::Band detailBand(const common::Settings &settings, const LeadingColumns &columns,
                        const std::vector<AmountColumn> &amounts, report::BeforePrint printed)
{
    report::Band detail(u"detail", kPartRow);
    detail.add(report::Element::computed(QStringLiteral("level"), {0, 0, columns.level, kPartRow},
                                         documents::consolidatedLevelText)
                   .centred());
    const QString classifier = settings.BudgetVidB;
    detail.add(report::Element::computed(QStringLiteral("code"), {columns.level, 0, columns.code, kPartRow},
                                         [classifier](const report::Row &row) {
                                             return documents::programmeCodeText(classifier,
                                                                                 documents::codeOf(row, u"KPKR"),
                                                                                 documents::codeOf(row, u"KFKR"));
                                         })
                   .centred());
    detail.add(
        report::Element::computed(QStringLiteral("name"), {columns.level + columns.code, 0, columns.name, kPartRow},
                                  [](const report::Row &row) {
                                      return common::FixUkrLetters(documents::trimmedValue(row.value(u"Nkekvr")));
                                  }));
    // Runs while the band holds just the three leading cells; the amount cells added next bring
    // their own frames.
    for (report::Element &element : detail.elements) {
        element.hasFrame = true;
        element.toBandBottom = true;
    }
    addAmountCells(detail, settings, amounts, false);
    // The caller's hook takes the band's beforePrint, so leaving out detail rows is up to the
    // caller.
    detail.beforePrint = std::move(printed);
    return detail;
}

// The post and the name are taken from the settings at this call, not at printing. The signature's
// value and caption end at 5 + 5 + 3.5 = 13.5 mm, inside the band's 14, so moving them down needs
// a taller band.
report::Band accountantSummary(const common::Settings &settings)
{
    report::Band summary(u"summary", 14);
    summary.add(
        report::Element::label(QStringLiteral("accountantPost"), {0, 5, 90, kPartRow}, settings.PBuh.trimmed()));
    addUnderlined(summary,
                  report::Element::label(QStringLiteral("accountantSignature"), {95, 5, 35, kPartRow}, QString()),
                  QStringLiteral("(підпис)"));
    summary.add(report::Element::label(QStringLiteral("accountant"), {135, 5, 60, kPartRow}, settings.Buh.trimmed()));
    return summary;
}

} // namespace period_plans::planreports
