/*
 * Lays out and previews the individual plan of appropriations by month for one programme, from the
 * rows in "ZdbmiTmp.dbf". layOutR_iplanPr2 opens the row query, takes the fund from the first row,
 * builds the form for that fund and lays it out while the query is open. The title is a chain of
 * elements, each hung under a named one above it, so the names given to the elements are part of
 * the layout. The detail, the total and the column header share kPlanAmounts, which keeps their
 * columns in line. ShowR_iplanPr2 wraps the layout with the progress window and the messages.
 */
#include "estimates/prints/iplanprint.h"

#include "estimates/prints/planbands.h"
#include "estimates/prints/specialfund.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <QScopeGuard>

#include <memory>

namespace estimates {

namespace {

// The form's margins of 5 mm on each side leave 297 - 5 - 5 = 287 mm.
constexpr double kPlanPageWidth = 287; // mm: A4 landscape inside the margins
// The table takes 62 + 13 mm for name and code, 12 * 15.5 = 186 mm for the months and 24 mm for
// the year: 285 mm, just inside the page width. Widening a column means taking the space from
// another.
constexpr double kPlanNameWidth = 62;  // mm
constexpr double kPlanCodeWidth = 13;  // mm
constexpr double kApprovalX = 192;     // mm: the approval block at the right
constexpr double kValuePoints = 9;     // the values of the title
constexpr double kCaptionPoints = 7;   // the captions under their rules
constexpr double kOverRuleGap = 0.3;   // mm between a name box and its rule

// The months from the code's column, the year last.
const planbands::AmountPlaces kPlanAmounts{kPlanNameWidth + kPlanCodeWidth + 12 * 15.5, 24,
                                           kPlanNameWidth + kPlanCodeWidth, 15.5};

// The lines of a name box by the length of the name: the main spending
// unit's one or two, the programme's up to two, a local programme's up to
// three.
int unitNameLines(qsizetype length)
{
    // The limit itself still fits one line: 95 characters give 1, 96 give 2.
    return length > 95 ? 2 : 1;
}

int programmeNameLines(qsizetype length, bool stateBudget)
{
    // This test has to come first, since a name over 150 characters also passes the one for 75. A
    // name of 160 characters takes 3 lines for a local programme and 2 for a state one; 75
    // characters take 1 and 76 take 2.
    if (!stateBudget && length > 150)
        return 3;
    return length > 75 ? 2 : 1;
}

QString planTitle(bool generalFund, const QString &year)
{
    return (generalFund
                ? QStringLiteral("ПЛАН\r\nасигнувань (за винятком надання кредитів з бюджету) загального фонду бюджету")
                : QStringLiteral("ПЛАН\r\nспеціального фонду бюджету (за винятком власних надходжень бюджетних установ "
                                 "та відповідних видатків)"))
        + QStringLiteral("\r\nна ") + year + QStringLiteral(" рік");
}

// A rule under the element `over` across `left` to `right`, and the caption
// centred under it when there is one.
void ruleUnder(report::Band &band, const QString &over, double left, double right, const QString &caption,
               double gap = 0)
{
    // The rule is named after its element with "Rule" added and the caption with "Caption", as in
    // "nReg", "nRegRule", "nRegCaption". Later elements hang from these names, so a renamed
    // element breaks the chain below it. Where the caption is empty no caption element exists, and
    // the next element has to hang from the rule, as those under "headingRule" and "kindRule" do.
    report::Element rule = report::Element::line(QString(over + QStringLiteral("Rule")), {left, 0, right, 0});
    band.add(rule.under(over, gap));
    if (caption.isEmpty())
        return;
    band.add(report::Element::label(over + QStringLiteral("Caption"), {left, 0, right - left, 3.5}, caption)
                 .points(kCaptionPoints)
                 .centred()
                 .under(over + QStringLiteral("Rule")));
}

// Builds the approval block in the right-hand 287 - 192 = 95 mm. Just the caption and the sum have
// fixed places; the post, the signature and the date each hang from the caption above, so their
// places follow from what stands over them.
void addApproval(report::Band &title, const common::Settings &settings, const QString &approvedSum)
{
    const double x = kApprovalX;
    const double w = kPlanPageWidth - kApprovalX;
    title.add(
        report::Element::label(QStringLiteral("approveCaption"), {x, 0, w, 5}, QStringLiteral("Затверджений у сумі")));
    report::Element sum = report::Element::label(QStringLiteral("approvedSum"), {x, 5, w, 5}, approvedSum).centred();
    sum.font.bold = true;
    sum.font.italic = true;
    title.add(sum);
    ruleUnder(title, QStringLiteral("approvedSum"), x, kPlanPageWidth, QStringLiteral("(сума словами і цифрами)"));
    title.add(report::Element::label(QStringLiteral("approverPost"), {x, 0, w, 5}, settings.PKer.trimmed())
                  .centred()
                  .under(QStringLiteral("approvedSumCaption"), 1));
    ruleUnder(title, QStringLiteral("approverPost"), x, kPlanPageWidth, QStringLiteral("( посада )"));
    // An empty box that holds the place for the signature and gives its rule something to hang
    // from.
    title.add(report::Element::label(QStringLiteral("approverSignature"), {x, 0, 35, 5}, QString())
                  .under(QStringLiteral("approverPostCaption"), 1));
    ruleUnder(title, QStringLiteral("approverSignature"), x, x + 35, QStringLiteral("(підпис)"));
    // Hangs from the same caption with the same gap as the signature box, so the name stands on
    // the signature's line. It starts at 37 mm, 2 mm past the end of the 35 mm rule.
    title.add(report::Element::label(QStringLiteral("approver"), {x + 37, 0, w - 37, 5}, settings.Ker.trimmed())
                  .under(QStringLiteral("approverPostCaption"), 1));
    title.add(report::Element::label(QStringLiteral("approveDate"), {x, 0, w, 5},
                                     QStringLiteral("\"____\" ______________20___р.  М.П."))
                  .under(QStringLiteral("approverSignatureCaption"), 1));
}

// Builds the title from top to bottom as one chain: approval, heading, unit, place, kind of
// budget, main spending unit, state programme, local programme. Both programme blocks are added
// for either budget; the one that does not apply has empty texts but keeps its rule and caption,
// so the chain under it still has its anchor.
report::Band iplanTitleBand(common::Tdm &dm, bool generalFund, const QString &approvedSum)
{
    const common::Settings &settings = dm.settings;
    const bool stateBudget = settings.BudgetVidB == u"ДБ";
    report::Band title(u"title", 10);
    addApproval(title, settings, approvedSum);

    // The special fund's title has the longer text and is set at 10 points instead of 11.
    report::Element heading = report::Element::label(QStringLiteral("heading"), {40, 0, kPlanPageWidth - 80, 5},
                                                     planTitle(generalFund, settings.OnYear))
                                  .points(generalFund ? 11 : 10)
                                  .bold()
                                  .centred();
    // The heading starts below the date, the last line of the approval block, so the two cannot
    // overlap even though the heading reaches into the block's columns.
    title.add(heading.under(QStringLiteral("approveDate"), 2));
    ruleUnder(title, QStringLiteral("heading"), 40, kPlanPageWidth - 40, QString());

    title.add(report::Element::computed(QStringLiteral("kokpo"), {0, 0, 30, 5},
                                        [](const report::Row &row) { return row.value(u"N_kokpo").toString(); })
                  .points(kValuePoints)
                  .bold()
                  .centred()
                  .under(QStringLiteral("headingRule"), 3));
    // Shares its anchor and gap with the code box on its left, so both stand on one line. The rule
    // that follows hangs from this box but runs the full page width, under the code as well.
    title.add(report::Element::computed(QStringLiteral("kpolName"), {32, 0, kPlanPageWidth - 32, 5},
                                        [](const report::Row &row) {
                                            return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol")));
                                        })
                  .points(kValuePoints)
                  .bold()
                  .under(QStringLiteral("headingRule"), 3));
    ruleUnder(title, QStringLiteral("kpolName"), 0, kPlanPageWidth,
              QStringLiteral("(код за ЄДРПОУ та найменування бюджетної установи)"));

    title.add(report::Element::label(QStringLiteral("nReg"), {0, 0, kPlanPageWidth, 5}, settings.NReg.trimmed())
                  .points(kValuePoints)
                  .bold()
                  .centred()
                  .under(QStringLiteral("kpolNameCaption"), 1));
    ruleUnder(title, QStringLiteral("nReg"), 0, kPlanPageWidth,
              QStringLiteral("(найменування міста, району, області)"));

    title.add(report::Element::label(QStringLiteral("kindCaption"), {0, 0, 30, 5}, QStringLiteral("Вид бюджету"))
                  .points(kValuePoints)
                  .under(QStringLiteral("nRegCaption"), 1));
    title.add(report::Element::label(QStringLiteral("kind"), {32, 0, 80, 5},
                                     stateBudget ? QStringLiteral("державний бюджет") : QStringLiteral("місцевий"))
                  .points(kValuePoints)
                  .bold()
                  .under(QStringLiteral("nRegCaption"), 1));
    ruleUnder(title, QStringLiteral("kind"), 32, 112, QString());

    // The name boxes take their lines from the first row's names (the
    // title's hook); each code shares its name's box, both on the rule.
    const int kvkWidth = stateBudget ? 3 : 2;
    // The code is padded to 3 places for the state budget and to 2 for any other.
    title.add(report::Element::computed(QStringLiteral("kvk"), {0, 0, 14, 5},
                                        [kvkWidth](const report::Row &row) {
                                            return documents::paddedCode(documents::codeOf(row, u"KVKR"), kvkWidth);
                                        })
                  .points(kValuePoints)
                  .bold()
                  .centred()
                  .under(QStringLiteral("kindRule"), 3));
    // The functions below run while the pages are laid out, after this function has returned. They
    // keep this pointer, so dm has to outlive the report.
    common::Tdm *module = &dm;
    title.add(
        report::Element::computed(QStringLiteral("mainUnitName"), {16, 0, kPlanPageWidth - 16, 5},
                                  [module](const report::Row &row) {
                                      return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"),
                                                                          {.trimmed = false, .ownNameAsStored = true});
                                  })
            .points(kValuePoints)
            .bold()
            .under(QStringLiteral("kindRule"), 3));
    ruleUnder(title, QStringLiteral("mainUnitName"), 0, kPlanPageWidth,
              QStringLiteral("код та назва відомчої класифікації видатків та кредитування"), kOverRuleGap);

    const QString vidB = settings.BudgetVidB;
    // For a budget other than "ДБ" the box returns an empty string, and the code appears in the
    // local block further down.
    title.add(report::Element::computed(QStringLiteral("stateProgramme"), {0, 0, 18, 5},
                                        [stateBudget](const report::Row &row) {
                                            return stateBudget
                                                ? documents::paddedCode(documents::codeOf(row, u"KPKR"), 7)
                                                : QString();
                                        })
                  .points(kValuePoints)
                  .bold()
                  .centred()
                  .under(QStringLiteral("mainUnitNameCaption"), 2));
    // The programme's name is looked up by KPKR and KFKR together, so both columns have to be in
    // the query.
    title.add(report::Element::computed(QStringLiteral("stateProgrammeName"), {20, 0, kPlanPageWidth - 20, 5},
                                        [module, stateBudget](const report::Row &row) {
                                            return stateBudget
                                                ? common::getKKKName(*module, documents::codeOf(row, u"KPKR"),
                                                                     documents::codeOf(row, u"KFKR"))
                                                : QString();
                                        })
                  .points(kValuePoints)
                  .bold()
                  .under(QStringLiteral("mainUnitNameCaption"), 2));
    ruleUnder(title, QStringLiteral("stateProgrammeName"), 0, kPlanPageWidth,
              QStringLiteral("код  та  назва  програмної  класифікації  видатків  та кредитування  державного  "
                             "бюджету  "),
              kOverRuleGap);

    // The counterpart of the state block: empty for the state budget, otherwise a code text made
    // from the kind of budget and both codes of the row.
    title.add(report::Element::computed(QStringLiteral("localProgramme"), {0, 0, 18, 5},
                                        [stateBudget, vidB](const report::Row &row) {
                                            return stateBudget
                                                ? QString()
                                                : documents::programmeCodeText(vidB, documents::codeOf(row, u"KPKR"),
                                                                               documents::codeOf(row, u"KFKR"));
                                        })
                  .points(kValuePoints)
                  .bold()
                  .centred()
                  .under(QStringLiteral("stateProgrammeNameCaption"), 2));
    // The box is narrower than the state one: it runs from 20 to 281 mm, clear of the closing
    // bracket that stands at 283 mm.
    title.add(report::Element::computed(QStringLiteral("localProgrammeName"), {20, 0, kPlanPageWidth - 26, 5},
                                        [module, stateBudget](const report::Row &row) {
                                            return stateBudget
                                                ? QString()
                                                : common::getKKKName(*module, documents::codeOf(row, u"KPKR"),
                                                                     documents::codeOf(row, u"KFKR"));
                                        })
                  .points(kValuePoints)
                  .bold()
                  .under(QStringLiteral("stateProgrammeNameCaption"), 2));
    ruleUnder(title, QStringLiteral("localProgrammeName"), 0, kPlanPageWidth - 4,
              QStringLiteral("(код та назва програмної класифікації видатків та кредитування місцевих бюджетів (код "
                             "та назва Типової програмної класифікації видатків та кредитування місцевих бюджетів)"),
              kOverRuleGap);
    // Closes the bracket opened in the caption below. It takes the 4 mm the rule leaves free at
    // the right, 283 to 287 mm, and has the same anchor as the name, so it stands on the name's
    // first line.
    title.add(report::Element::label(QStringLiteral("localProgrammeClose"), {kPlanPageWidth - 4, 0, 4, 5},
                                     QStringLiteral(")"))
                  .points(kValuePoints)
                  .under(QStringLiteral("stateProgrammeNameCaption"), 2));
    title.add(
        report::Element::label(QStringLiteral("currency"), {kPlanPageWidth - 20, 0, 20, 5}, QStringLiteral("(грн)"))
            .points(kValuePoints)
            .rightAligned()
            .under(QStringLiteral("localProgrammeNameCaption"), 1));

    // Sets the heights of the name boxes just before the title prints, when the first row can be
    // read. The number of lines is estimated from the length of the name in characters and not
    // measured from the font, so a change of kValuePoints or of the box widths calls for new
    // limits in unitNameLines and programmeNameLines.
    title.beforePrint = [module, stateBudget](report::PrintContext &context) {
        const report::Row &row = context.row();
        const common::NameCaches caches = module->nameCaches();
        const QString budget = documents::trimmedValue(row.value(u"BUDGETR"));
        // The name is looked up for the budget stored in the row. A name of 100 characters, for
        // example, gives 2 lines.
        const int unitLines = unitNameLines(common::KvkName(caches, documents::codeOf(row, u"KVKR"), budget).size());
        const int programmeLines =
            programmeNameLines(common::ClassificationName(caches, documents::codeOf(row, u"KPKR"),
                                                          documents::codeOf(row, u"KFKR"), budget)
                                   .size(),
                               stateBudget);
        // Picks the block that has text for this budget; the other one keeps the height it was
        // built with.
        const QString programme = stateBudget ? QStringLiteral("stateProgramme") : QStringLiteral("localProgramme");
        // The code and its name get the same number of lines. The rule hangs from the name box, so
        // a code box of another height would no longer end at the rule.
        for (const QString &name : {QStringLiteral("kvk"), QStringLiteral("mainUnitName")})
            context.element(name).heightLines = unitLines;
        // Adding "Name" to the code's element name gives the name's element, so the two names have
        // to keep this pattern.
        for (const QString &name : {programme, programme + QStringLiteral("Name")})
            context.element(name).heightLines = programmeLines;
    };
    return title;
}

report::Band iplanColumnHeader(bool generalFund)
{
    static const char *const months[] = {"Січень", "Лютий",   "Березень", "Квітень", "Травень",  "Червень",
                                         "Липень", "Серпень", "Вересень", "Жовтень", "Листопад", "Грудень"};
    const double height = 12;
    report::Band header(u"columnHeader", height);
    header.add(report::Element::label(QStringLiteral("nameCaption"), {0, 0, kPlanNameWidth, height},
                                      QStringLiteral("Найменування"))
                   .points(8)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("kekvCaption"), {kPlanNameWidth, 0, kPlanCodeWidth, height},
                                      generalFund ? QStringLiteral("КЕКВ") : QStringLiteral("код"))
                   .points(8)
                   .centred()
                   .framed());
    // Months are places 1 to 12 of kPlanAmounts and place 0 is the year, which still stands last
    // on the page. The array of names counts from 0, hence month - 1.
    for (int month = 1; month <= 12; ++month)
        header.add(report::Element::label(QStringLiteral("month%1").arg(month), kPlanAmounts.box(month, 0, height),
                                          QString::fromUtf8(months[month - 1]))
                       .points(8)
                       .centred()
                       .framed());
    header.add(report::Element::label(QStringLiteral("yearCaption"), kPlanAmounts.box(0, 0, height),
                                      QStringLiteral("Разом на  рік"))
                   .points(8)
                   .centred()
                   .framed());

    std::vector<report::ColumnSpan> columns = {{0, kPlanNameWidth}, {kPlanNameWidth, kPlanCodeWidth}};
    // Numbers the columns from left to right: 1 and 2 are the name and the code, pushed above, 3
    // to 14 the months and 15 the year. Column 3 takes place 1, column 14 takes place 12, and
    // column 15 takes place 0. The height of 4 plays no part, as just the left edge and the width
    // are used.
    for (int column = 3; column <= 15; ++column) {
        const QRectF box = kPlanAmounts.box(column == 15 ? 0 : column - 2, 0, 4);
        columns.push_back({box.left(), box.width()});
    }
    header.addChild(report::columnNumbers(columns, 6, u"number"));
    return header;
}

// One row of the plan: the name joined in from "klstt.dbf" by the query, the code, then the months
// and the year.
report::Band iplanDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", planbands::kRow);
    detail.add(report::Element::computed(QStringLiteral("name"), {0, 0, kPlanNameWidth, planbands::kRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"Nkekvr")));
                                         })
                   .points(8)
                   .framedToBandBottom());
    // The technical code of all other expenditure is marked for its footnote.
    detail.add(report::Element::computed(QStringLiteral("kekv"), {kPlanNameWidth, 0, kPlanCodeWidth, planbands::kRow},
                                         [](const report::Row &row) {
                                             const qint64 kekv = documents::codeOf(row, u"KEKVR");
                                             return kekv == 5000 ? QStringLiteral(" 5000*") : QString::number(kekv);
                                         })
                   .points(8)
                   .centred()
                   .framedToBandBottom());
    // The field names come from the same amountFields call as those of the total row, and both use
    // kPlanAmounts, so each total stands under its own column. The settings are captured by value,
    // since the function runs during layout.
    planbands::addAmountCells(
        detail, planbands::amountFields(QStringLiteral("R")),
        [settings](const report::Row &row, const QString &field) {
            return common::sumText(settings, amountOf(row, field), false);
        },
        kPlanAmounts);
    return detail;
}

// A signer's post, the rule to sign on and the name; `afterSigner` puts
// "(підпис)" under the rule of the signer above first.
report::Band signerBand(const QString &name, const QString &post, const QString &person, bool afterSigner)
{
    report::Band band(name, 9);
    // The caption for the signer above takes the first 3.5 mm and moves this signer down by as
    // much. The rule is then at 3.5 + 5 = 8.5 mm, still within the band's 9 mm.
    const double top = afterSigner ? 3.5 : 0;
    if (afterSigner)
        band.add(report::Element::label(QStringLiteral("signed"), {105, 0, 50, 3.5}, QStringLiteral("(підпис)"))
                     .points(kCaptionPoints)
                     .centred());
    band.add(report::Element::label(name + QStringLiteral("Post"), {0, top, 100, 5}, post));
    // Drawn at the bottom edge of the 5 mm post box, between the post, which ends at 100 mm, and
    // the name, which starts at 160 mm.
    band.add(report::Element::line(QString(name + QStringLiteral("Rule")), {105, top + 5, 155, top + 5}));
    band.add(report::Element::label(name, {160, top, 120, 5}, person));
    return band;
}

report::Band iplanSummary(const common::Settings &settings, bool generalFund)
{
    // The head is the first signer, so no caption goes above. The caption under the head's own
    // rule is printed by the accountant's band, and the accountant's by the stamp band; a signer
    // added between them has to carry on this pattern.
    report::Band summary = signerBand(QStringLiteral("head"), settings.PKeru.trimmed(), settings.Keru.trimmed(), false);
    // Just the band is renamed; its elements keep the names made from "head".
    summary.name = QStringLiteral("summary");
    // This band, the accountant's and the stamp's are each kept with the next, so that the
    // signatures, the date and the notes are not parted by a page break.
    summary.keepWithNext = true;

    report::Band accountant =
        signerBand(QStringLiteral("accountant"), settings.PBuh.trimmed(), settings.Buh.trimmed(), true);
    accountant.keepWithNext = true;
    summary.addChild(accountant);

    // Opens with the caption for the accountant's rule, at the same 105 to 155 mm as the rule
    // itself, and puts the seal and the date below it at 4 mm.
    report::Band stamp(u"stamp", 10);
    stamp.keepWithNext = true;
    stamp.add(report::Element::label(QStringLiteral("signed"), {105, 0, 50, 3.5}, QStringLiteral("(підпис)"))
                  .points(kCaptionPoints)
                  .centred());
    stamp.add(report::Element::label(QStringLiteral("seal"), {0, 4, 25, 5}, QStringLiteral("М.П.**")));
    stamp.add(report::Element::label(QStringLiteral("date"), {25, 4, 120, 5},
                                     QStringLiteral("   \"____\" ___________________20___р.")));
    summary.addChild(stamp);

    report::Band footnotes(u"footnotes", 10);
    // The notes explain the asterisk on code 5000 and the two asterisks after "М.П."; the band is
    // switched on for the general fund.
    footnotes.enabled = generalFund;
    footnotes.add(
        report::Element::label(QStringLiteral("technicalCode"), {0, 1, kPlanPageWidth, 4},
                               QStringLiteral("* Технічний код, який включає в себе всі коди економічної класифікації "
                                              "видатків бюджету, крім тих, що виділені окремо."))
            .points(8));
    footnotes.add(
        report::Element::label(
            QStringLiteral("lowerLevels"), {0, 0, kPlanPageWidth, 4},
            QStringLiteral("** Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та "
                           "національних вищих навчальних закладів, яким безпосередньо встановлені призначення у "
                           "державному бюджеті."))
            .points(8)
            .under(QStringLiteral("technicalCode")));
    summary.addChild(footnotes);
    return summary;
}

// Puts the form together for one fund. It reads the settings and takes the approved sum as ready
// text; the rows are attached later by the caller.
report::Report iplanForm(common::Tdm &dm, bool generalFund, const QString &approvedSum)
{
    const common::Settings &settings = dm.settings;
    report::Report form;
    form.title = QStringLiteral("ПЛАН");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {5, 5, 5, 5};
    form.titleBand = iplanTitleBand(dm, generalFund, approvedSum);
    form.columnHeader = iplanColumnHeader(generalFund);

    const QStringList fields = planbands::amountFields(QStringLiteral("R"));
    // Rows are grouped by the unit's code, so the total row comes when KPOLR changes and after the
    // last row.
    report::Group unit = documents::groupOn(QStringLiteral("unit"), [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"KPOLR"));
    });
    // The header has no height and no elements; the group is there for its footer with the total.
    unit.header = report::Band(u"unitHeader", 0);
    unit.footer = report::Band(u"unitFooter", planbands::kRow);
    // Keeps the total with what follows it, so that the signers do not start a page without it.
    unit.footer->keepWithNext = true;
    report::Element total =
        report::Element::label(QStringLiteral("caption"), {0, 0, kPlanNameWidth + kPlanCodeWidth, planbands::kRow},
                               QStringLiteral("УСЬОГО"))
            .points(8)
            .bold();
    total.hasFrame = true;
    total.toBandBottom = true;
    unit.footer->add(total);
    // The footer's cells are added before the group goes into form.groups below. The list takes a
    // copy, so a cell added to this variable afterwards would not be printed.
    planbands::addTotalCells(form, *unit.footer, unit.name, fields, settings, kPlanAmounts);
    form.groups = {unit};

    form.detail = iplanDetail(settings);
    form.summary = iplanSummary(settings, generalFund);
    form.pageFooter = report::pageNumberFooter(u"page", {kPlanPageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return form;
}

// The approved sum of every row of the work table, those of no departmental
// code too: in words, two blanks, in figures and " грн.".
QString approvedSumText(common::Tdm &dm)
{
    // The sum is read by a query of its own and not added up from the printed rows, since the row
    // query leaves out those with kvkr 0 and this sum includes them. It is asked for after the row
    // query has found rows, so the table is not empty here.
    sql::Query qrSumSutvrr(&dm.ADOConnection2, QStringLiteral("qrSumSutvrr"));
    qrSumSutvrr.setSql(QStringLiteral("SELECT SUM(SUTVRR) as SUTVRRf\nfrom\n\"ZdbmiTmp.dbf\""));
    qrSumSutvrr.open();
    const data::Money total = documents::moneyOf(qrSumSutvrr.value(0, 0));
    qrSumSutvrr.close();
    return common::MoneyToWords(total) + QStringLiteral("  ") + common::FormatSum(total, dm.settings)
        + QStringLiteral(" грн.");
}

} // namespace

// Gives the pages of the plan, or an empty document when no row has a departmental code. The copy
// of "Klstt.Dbf" has to come before the query is opened, because the query reads the names of the
// codes from that table.
report::LaidOutDocument layOutR_iplanPr2(common::Tdm &dm, const documents::LeftOutCodes &leftOut)
{
    // the names come from whatever copy the program folder holds
    common::CopyFromNdiIfPossible(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::Always);
    // A spending unit is named from the network of its own office: the
    // same code may name another unit elsewhere.
    sql::Query qrZdbmiTmp(&dm.ADOConnection2, QStringLiteral("qrZdbmiTmp"));
    // There is no ORDER BY, so the rows print in table order and the grouping by unit relies on
    // the rows of a unit standing together. The unit's name and code are matched by both kpol and
    // utrv, the name of the row by its kekv.
    qrZdbmiTmp.setSql(QStringLiteral(
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr,\n"
        "zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr,\n"
        "zr.Skr, zr.Sutvrr, zr.Sutv1r,\n"
        "zr.Sutv2r, zr.Sutv3r, zr.Sutv4r,\n"
        "zr.Sutv5r, zr.Sutv6r, zr.Sutv7r, zr.Sutv8r,\n"
        "zr.Sutv9r, zr.Sutv10r, zr.Sutv11r, zr.Sutv12r,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kokpo,\n"
        "(select kl.Na from \"klstt.dbf\" kl where Zr.kekvr = kl.kekv) as Nkekvr\n"
        "from\n"
        "\"ZdbmiTmp.dbf\"\n"
        "zr\n"
        "where Zr.kvkr <> 0"));
    qrZdbmiTmp.open();
    // Returning here also keeps the lines below from reading a first row that does not exist.
    if (qrZdbmiTmp.isEmpty())
        return {};
    // The first row's row code chooses the fund's title, columns and notes.
    const bool generalFund = qrZdbmiTmp.value(0, qrZdbmiTmp.columnIndex(u"Skr")).toLongLong() == 11;
    report::Report form = iplanForm(dm, generalFund, approvedSumText(dm));
    documents::addLeftOutNote(form, leftOut, kPlanPageWidth);
    // The row source reads from the local query, so the form is laid out here, before the query
    // goes out of scope; the form itself must not be handed out of this function.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZdbmiTmp)));
    return report::layOut(form);
}

// Previews the plan already formed in the work table. The codes kpk and kfk do not select rows;
// they are used just for the message that the programme has none, so they have to be those of the
// last forming.
void ShowR_iplanPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk,
                    const documents::LeftOutCodes &leftOut)
{
    const auto layOut = [&] {
        // Hides the window as soon as the layout ends or throws, so that it does not stand over
        // the preview. The guard in acPrintPlanI2Execute acts later, when the whole print ends.
        const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
        gauge.AddGaugeLine(
            QStringLiteral("Формування даних для індивідуального плану асигнувань загального фонду ..."));
        // The layout gives an empty document for no rows, while the preview expects no document at
        // all; pagesIfAny turns the one into the other, so that the message appears instead of a
        // blank preview.
        return planbands::pagesIfAny(layOutR_iplanPr2(dm, leftOut));
    };
    ui::previewForm(layOut,
                    {QStringLiteral("По КПК: %1; КФК: %2 інформація відсутня !").arg(kpk).arg(kfk),
                     common::loadFailureText(), true});
}

} // namespace estimates
