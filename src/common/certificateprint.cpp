/*
 * Supplies the shared building blocks of printed certificates and registers: amount texts, heading
 * lines, approval and signature blocks, and column headers for the special fund. The add functions
 * put named elements on a report band, and many are placed below another element by its name, so
 * those names form a chain that callers and later blocks rely on. Texts that depend on the record
 * are passed as functions of the row, some of which keep a pointer to the data module, so that
 * module must outlive the band. Small text functions choose wording and codes by budget kind or
 * edit mode, and the layout functions or callers place the result.
 */
#include "common/certificateprint.h"

#include "common/amounts.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/versionlabel.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"
#include "platform/sql/rowsource.h"

#include <QDate>

namespace common {

// Uses the same mask as FormatSum but lets the caller choose whether a zero amount prints as an
// empty text.
QString sumText(const Settings &settings, const data::Money &amount, bool blankZero)
{
    return data::NumberFormat::parse(SumMask(settings)).setBlankZero(blankZero).apply(amount);
}

// The mask is chosen from the settings and parsed here, once, so a later change of SumK does not
// reach a formatter already made.
report::Formatter sumFormatter(const Settings &settings)
{
    return report::numberText(data::NumberFormat::parse(SumMask(settings)));
}

void addDepartmentLine(report::Band &title, Tdm &dm, const DepartmentLine &line)
{
    const double row = 5;          // mm
    const double captionRow = 3.5; // mm
    const double points = 8;
    // The code box is 14 wide and 4 is left free after it. With captionWidth 60 and right 190, the
    // box starts at 62, the name at 80, and the name is 110 wide.
    const double kvkX = line.captionWidth + 2;
    const double left = kvkX + 18;
    const double width = line.right - left;
    title.add(report::Element::label(QStringLiteral("kvkCaption"), {0, 0, line.captionWidth, line.captionHeight},
                                     QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
                  .points(points)
                  .under(line.below, 3));
    // The width is fixed when the band is built, while the code itself is read from each row.
    const int kvkWidth = dm.settings.BudgetVidB == u"ДБ" ? 3 : 2;
    title.add(report::Element::computed(QStringLiteral("kvk"), {kvkX, 0, 14, row},
                                        [kvkWidth](const report::Row &row) {
                                            return documents::paddedCode(documents::codeOf(row, u"KVKR"), kvkWidth);
                                        })
                  .points(points)
                  .bold()
                  .centred()
                  .framed()
                  .under(line.below, 3));
    // The row function runs after this call has returned, so it holds a pointer to the data module
    // and its own copy of the rule instead of referring to the parameters.
    Tdm *module = &dm;
    const MainUnitNameRule rule = line.rule;
    title.add(report::Element::computed(QStringLiteral("mainUnit"), {left, 0, width, row},
                                        [module, rule](const report::Row &row) {
                                            return mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"), rule);
                                        })
                  .points(points)
                  .bold()
                  .centred()
                  .under(line.below, 3));
    // A line takes its right end as the third number, where a label takes its width. The rule and
    // the caption both hang from "mainUnit", which puts the rule along the top of the caption.
    title.add(report::Element::line(QStringLiteral("mainUnitRule"), {left, 0, line.right, 0})
                  .under(QStringLiteral("mainUnit")));
    title.add(report::Element::label(QStringLiteral("mainUnitCaption"), {left, 0, width, captionRow},
                                     QStringLiteral("(найменування розпорядника бюджетних коштів)"))
                  .points(6)
                  .centred()
                  .under(QStringLiteral("mainUnit")));
    // This is the lowest element of the block. It hangs from the caption and ends flush with the
    // right edge.
    title.add(report::Element::label(QStringLiteral("unit"), {line.right - 20, 0, 20, row}, QStringLiteral("(грн)"))
                  .points(points)
                  .rightAligned()
                  .under(QStringLiteral("mainUnitCaption")));
}

QString budgetKindName(bool stateBudget)
{
    return stateBudget ? QStringLiteral("державний бюджет") : QStringLiteral("місцевий");
}

// The key is the pair UTRV and VTRV, with VTRV fixed at 0, so other records with the same UTRV are
// not taken. A table that is not open is treated like a code not found, and both give an empty
// name.
QString regionalOfficeName(const Tdm &dm, qint64 utrv)
{
    const data::MemTable &offices = dm.dxMemR_Utrv;
    const int found =
        offices.isActive() ? offices.find({QStringLiteral("UTRV"), QStringLiteral("VTRV")}, {utrv, 0}) : -1;
    return found < 0 ? QString() : FixUkrLetters(documents::trimmedValue(offices.value(found, u"NAMEK")));
}

// Rounds the amount as the cell mask shows it, then prints that rounded value by the mask of the
// settings. With cell mask "### ### ### ##0" and kopecks on, 1234.56 becomes "1 235", then 1235,
// then "1 235.00".
QString certificateAmount(const Settings &settings, QStringView cellMask, const data::Money &amount)
{
    QString cell = data::NumberFormat::parse(cellMask).apply(amount);
    // The mask puts blanks between groups of digits; they are taken out before the text is parsed
    // back as money.
    cell.remove(u' ');
    return FormatSum(data::Money::parse(cell), settings);
}

// With kopecks the cell mask is SumMask itself. Without them it is a mask one group of three
// shorter than SumMask.
QString maskedAmount(const Settings &settings, const data::Money &amount)
{
    return certificateAmount(settings, settings.SumK == u"коп." ? SumMask(settings) : QStringLiteral("### ### ### ##0"),
                             amount);
}

// Fills one half of the pair and leaves the other empty: `state` for "ДБ", `local` for other
// kinds. The two halves are printed on separate lines, so a code appears on one of them only.
ProgrammeCodes programmeCodes(const QString &budgetVidB, qint64 kpk, qint64 kfk, bool zeroBlank)
{
    const bool state = budgetVidB == u"ДБ";
    // Only "ТКВМБ" goes by kfk; other kinds go by kpk. The zero test must look at the code that
    // matters for the kind: for "ТКВМБ" a filled kpk does not keep a zero kfk from being blanked.
    const qint64 code = state || budgetVidB != u"ТКВМБ" ? kpk : kfk;
    if (zeroBlank && code == 0)
        return {};
    if (state)
        return {documents::paddedCode(kpk, 7), QString()};
    return {QString(), documents::programmeCodeText(budgetVidB, kpk, kfk)};
}

// An empty result means that the mode has no default wording, and basisLine relies on that to
// print a form to be filled in by hand.
QString defaultBasis(int editMode)
{
    if (editMode == 1)
        return QStringLiteral("Згідно довідки Мінфіну");
    if (editMode == 11)
        return QStringLiteral("Згідно довідки головного розпорядника");
    return QString();
}

// Builds the line naming the ground for a change. AfterBasis ignores the edit mode and puts the
// certificate after the text. The other namings first need a mode with a default wording, and
// DefaultOnly adds number and date just while the text is still that default.
QString basisLine(BasisNaming naming, int editMode, const QString &basisText, const QString &nom, const QDate &date)
{
    if (naming == BasisNaming::AfterBasis) {
        const QString certificate =
            QStringLiteral("Довідка №") + nom.trimmed() + QStringLiteral(" від ") + date.toString(u"dd.MM.yyyy");
        // With a blank basis the certificate stands alone, so the line does not open with a stray
        // blank.
        return basisText.trimmed().isEmpty() ? certificate : basisText + u' ' + certificate;
    }
    const QString byDefault = defaultBasis(editMode);
    if (byDefault.isEmpty())
        return QStringLiteral("довідка № _____ від ________________");
    // The text was changed from the default, so it is taken as complete and gets no number or
    // date. Blanks at its ends do not count as a change, but the text is returned with them.
    if (naming == BasisNaming::DefaultOnly && basisText.trimmed() != byDefault)
        return basisText;
    return documents::dateLine(date, basisText + QStringLiteral(" № ") + nom.trimmed() + QStringLiteral(" від "),
                               QStringLiteral("р."));
}

// Adds a caption and its value as one row: both hang from the same element with the same gap. The
// caption is named `name` + "Caption" and the value plain `name`, which the next line can give as
// its `below`. With valueX 40 and width 190 the caption is 38 wide and the value 150.
void addHeadingLine(report::Band &title, const HeadingPlace &place, const QString &name, const QString &caption,
                    const QString &below, report::RowText value, double gap)
{
    report::Element label =
        report::Element::label(name + QStringLiteral("Caption"), {0, 0, place.valueX - 2, place.row}, caption)
            .points(8);
    label.below = below;
    label.gap = gap;
    title.add(label);
    report::Element text =
        report::Element::computed(name, {place.valueX, 0, place.width - place.valueX, place.row}, std::move(value))
            .bold();
    text.below = below;
    text.gap = gap;
    title.add(text);
}

void addBudgetKindLine(report::Band &title, const HeadingPlace &place, const QString &below, bool stateBudget)
{
    // The name is worked out now and copied into the function, so it is the same for each row and
    // needs nothing from the caller later.
    addHeadingLine(
        title, place, QStringLiteral("budgetKind"), QStringLiteral("Вид бюджету"), below,
        [name = budgetKindName(stateBudget)](const report::Row &) { return name; }, 4);
}

// Adds a framed code, the name beside it and small print underneath, named `name` + "Code", "Name"
// and "Caption". With a width of 190 the code takes 0 to 22 and the name 25 to 190. A following
// line should hang from the "Caption" element, the lowest of the three.
void addCodeLine(report::Band &title, const HeadingPlace &place, const QString &name, const QString &below,
                 report::RowText code, report::RowText nameText, const QString &caption)
{
    constexpr double kCodeCellWidth = 22;
    report::Element codeCell =
        report::Element::computed(name + QStringLiteral("Code"), {0, 0, kCodeCellWidth, place.row}, std::move(code))
            .bold()
            .centred()
            .framed();
    codeCell.below = below;
    codeCell.gap = 2;
    title.add(codeCell);
    report::Element nameCell =
        report::Element::computed(name + QStringLiteral("Name"),
                                  {kCodeCellWidth + 3, 0, place.width - kCodeCellWidth - 3, place.row},
                                  std::move(nameText))
            .bold();
    nameCell.below = below;
    nameCell.gap = 2;
    title.add(nameCell);
    report::Element under =
        report::Element::label(name + QStringLiteral("Caption"), {0, 0, place.width, 3.5}, caption).points(6);
    // The caption starts at the left edge under the code too, but its height on the page follows
    // the name cell.
    under.below = name + QStringLiteral("Name");
    title.add(under);
}

// The band must also hold an element named "sign", from which the first line hangs;
// addApprovalBlock adds one. The three lines then hang from each other in turn: "heading",
// "subject", "year".
void addCertificateHeading(report::Band &title, const Settings &settings, double width, const QString &subject)
{
    const auto centred = [&title, width](const QString &name, const QString &below, const QString &text) {
        title.add(report::Element::label(name, {0, 0, width, 6}, text).points(11).bold().centred().under(below));
    };
    centred(QStringLiteral("heading"), QStringLiteral("sign"), QStringLiteral("ДОВІДКА"));
    centred(QStringLiteral("subject"), QStringLiteral("heading"), subject);
    centred(QStringLiteral("year"), QStringLiteral("subject"), workingYearLine(settings));
}

// Only the first two lines have fixed tops, at `top` and 5 below it. The rest hang in a chain:
// "post" under "PKer", "Ker" under "post", "sign" under "Ker". The last name is the one
// addCertificateHeading attaches to, so renaming it would break the heading.
void addApprovalBlock(report::Band &title, const Settings &settings, double x, double top, double right,
                      const QString &signCaption)
{
    constexpr double kWidth = 75;
    constexpr double kRow = 5;
    title.add(
        report::Element::label(QStringLiteral("approve"), {x, top, kWidth, kRow}, QStringLiteral("ЗАТВЕРДЖУЮ")).bold());
    title.add(report::Element::label(QStringLiteral("PKer"), {x, top + kRow, kWidth, kRow}, settings.PKer.trimmed()));
    // Rule and caption hang from the same element, so the rule runs along the top of its caption.
    // `right` is the end coordinate of the rule and may differ from the 75 of the texts.
    const auto rule = [&](const QString &name, const QString &above, const QString &caption) {
        report::Element line = report::Element::line(name + QStringLiteral("Rule"), {x, 0, right, 0});
        line.below = above;
        title.add(line);
        report::Element under = report::Element::label(name, {x, 0, kWidth, 3.5}, caption).points(6).centred();
        under.below = above;
        title.add(under);
    };
    rule(QStringLiteral("post"), QStringLiteral("PKer"), QStringLiteral("( посада )"));
    report::Element ker = report::Element::label(QStringLiteral("Ker"), {x, 0, kWidth, kRow}, settings.Ker.trimmed());
    ker.below = QStringLiteral("post");
    title.add(ker);
    rule(QStringLiteral("sign"), QStringLiteral("Ker"), signCaption);
}

namespace {

// Namep of `code` in the dictionary cache, trimmed and letters fixed; empty
// when it is not there.
QString cachedName(const data::MemTable &cache, QStringView key, qint64 code)
{
    // An inactive table is not searched at all; it gives -1, the same as a missing code.
    const int found = cache.isActive() ? cache.find({key.toString()}, {code}) : -1;
    return found < 0 ? QString() : FixUkrLetters(documents::trimmedValue(cache.value(found, u"Namep"))).trimmed();
}

} // namespace

// The counterpart of programmeCodes for names: each of the three kinds has its own dictionary, and
// "ТКВМБ" is again the one searched by kfk. An unlisted kind gets no name, even where
// programmeCodes returns a code for it. A new kind must be considered in both functions.
ProgrammeNames programmeNames(const Tdm &dm, const QString &budgetVidB, qint64 kpk, qint64 kfk)
{
    if (budgetVidB == u"ДБ")
        return {cachedName(dm.dxMemR_ZPP, u"Kpk", kpk), QString()};
    if (budgetVidB == u"ТКВМБ")
        return {QString(), cachedName(dm.dxMemR_ZPF, u"Kfk", kfk)};
    if (budgetVidB == u"ПКВМБ")
        return {QString(), cachedName(dm.dxMemR_ZppMb, u"Kpk", kpk)};
    return {};
}

void addProgrammeLines(report::Band &title, const HeadingPlace &place, const Tdm &dm, const QString &below,
                       bool zeroBlank, const QString &stateCaption)
{
    // The functions below run later, for each printed row. They copy the budget kind but reach the
    // dictionaries through this pointer, so names are looked up at print time and `dm` must still
    // exist then.
    const Tdm *module = &dm;
    const QString vidB = dm.settings.BudgetVidB;
    const auto codes = [vidB, zeroBlank](const report::Row &row) {
        return programmeCodes(vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"), zeroBlank);
    };
    const auto names = [module, vidB](const report::Row &row) {
        return programmeNames(*module, vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
    };
    // Both lines are added whatever the budget kind, and the row functions leave the code and name
    // of the unused one empty. The layout therefore stays the same for all kinds, and the local
    // line can count on "stateProgrammeCaption" being there.
    addCodeLine(
        title, place, QStringLiteral("stateProgramme"), below,
        [codes](const report::Row &row) { return codes(row).state; },
        [names](const report::Row &row) { return names(row).state; }, stateCaption);
    addCodeLine(
        title, place, QStringLiteral("localProgramme"), QStringLiteral("stateProgrammeCaption"),
        [codes](const report::Row &row) { return codes(row).local; },
        [names](const report::Row &row) { return names(row).local; },
        QStringLiteral("(код та назва програмної класифікації видатків та кредитування місцевих бюджетів (код та "
                       "назва Типової програмної класифікації видатків та кредитування місцевих бюджетів)"));
}

// Unlike the chained blocks, everything here is placed from `top`. The post and the person share
// one row of 5, the rule runs along its bottom edge and "(підпис)" sits just under the rule. For
// top 10 the rule and the small print are both at 15.
void addSigner(report::Band &band, const SignerPlace &place, const QString &name, double top, const QString &post,
               const QString &person)
{
    const double row = 5; // mm
    report::Element postText =
        report::Element::label(name + QStringLiteral("Post"), {0, top, place.postWidth, row}, post);
    postText.font.pointSize = place.points;
    band.add(postText);
    const double ruleRight = place.ruleX + place.ruleWidth;
    band.add(report::Element::line(name + QStringLiteral("Rule"), {place.ruleX, top + row, ruleRight, top + row}));
    band.add(report::Element::label(name + QStringLiteral("Sign"),
                                    {place.ruleX, top + row, place.ruleWidth, place.captionRow},
                                    QStringLiteral("(підпис)"))
                 .points(6)
                 .centred());
    report::Element personText = report::Element::label(name, {place.personX, top, place.personWidth, row}, person);
    personText.font.pointSize = place.points;
    band.add(personText);
}

// Builds the closing band with two signers side by side, starting at 0 and 100. The post is 90
// wide, so the left one ends 10 short of the right one.
report::Band certificateSignatures(const Settings &settings, const SignatureTexts &texts, double width)
{
    constexpr double kRow = 5;
    report::Band summary(u"summary", 60);
    const auto signer = [&summary](const QString &name, double x, const QString &post, const QString &person) {
        summary.add(report::Element::label(name + QStringLiteral("Post"), {x, 4, 90, kRow}, post));
        summary.add(report::Element::line(name + QStringLiteral("Rule"), {x, 16, x + 40, 16}));
        summary.add(report::Element::label(name + QStringLiteral("Sign"), {x, 16, 40, 3.5}, QStringLiteral("(підпис)"))
                        .points(6)
                        .centred());
        // The person's name is 5 high from 11, so its bottom edge is level with the rule at 16,
        // and it starts 5 to the right of the rule's end.
        summary.add(report::Element::label(name, {x + 45, 11, 50, kRow}, person));
    };
    signer(QStringLiteral("keru"), 0, settings.PKeru.trimmed(), settings.Keru.trimmed());
    signer(QStringLiteral("buh"), 100, settings.PBuh.trimmed(), settings.Buh.trimmed());
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 22, 20, kRow}, texts.stamp));
    summary.add(report::Element::label(QStringLiteral("signedOn"), {100, 22, 90, kRow}, texts.signedOn));
    summary.add(report::Element::label(QStringLiteral("note1"), {0, 30, width, 8}, texts.note1).points(7));
    report::Element note2 = report::Element::label(QStringLiteral("note2"), {0, 0, width, 8}, texts.note2).points(7);
    // note2 takes its place from note1, so moving note1 moves both.
    note2.below = QStringLiteral("note1");
    summary.add(note2);
    return summary;
}

// Picks the font sizes for the month and year columns from the length of the amounts. monthField
// is a pattern with %1, filled with 1 to 12; yearField is a plain field name.
AmountColumnSizes fitAmountColumns(const sql::RowSource &rows, const QString &monthField, const QString &yearField)
{
    // This is a count of characters in the exact text of the amount, not a limit on its value, so
    // a decimal point counts as well.
    constexpr qsizetype kLongAmount = 14;
    const auto isLong = [&rows](int record, int field) {
        return documents::moneyOf(rows.value(record, field)).toExactString().size() >= kLongAmount;
    };
    const int year = rows.fieldIndex(yearField);
    AmountColumnSizes sizes;
    for (int record = 0; record < rows.recordCount() && sizes.months == 7; ++record) {
        for (int month = 1; month <= 12; ++month) {
            if (isLong(record, rows.fieldIndex(monthField.arg(month)))) {
                sizes.months = 6;
                // One long month settles the size for all twelve. The break leaves only the month
                // loop, so the year of the same record is still tested below.
                break;
            }
        }
        if (isLong(record, year))
            sizes.year = 6;
    }
    return sizes;
}

// Group 0 columns stand alone, and 1 and 2 are the two headed groups. The order matters: a group's
// columns must be adjacent with its total "разом" first, and "SUTVI" must stay last, since the
// summary variants insert before the last column or drop it.
const std::vector<FundColumn> &fundColumns()
{
    static const std::vector<FundColumn> columns = {
        {QStringLiteral("SUTVSG"), QStringLiteral("Разом за спеціальним фондом"), 0},
        {QStringLiteral("SUTVS"), QStringLiteral("разом"), 1},
        {QStringLiteral("S101"), QStringLiteral("25010100"), 1},
        {QStringLiteral("S102"), QStringLiteral("25010200"), 1},
        {QStringLiteral("S103"), QStringLiteral("25010300"), 1},
        {QStringLiteral("S104"), QStringLiteral("25010400"), 1},
        {QStringLiteral("SUTVD"), QStringLiteral("разом"), 2},
        {QStringLiteral("S201"), QStringLiteral("25020100"), 2},
        {QStringLiteral("S202"), QStringLiteral("25020200"), 2},
        {QStringLiteral("S203"), QStringLiteral("25020300"), 2},
        {QStringLiteral("SUTVI"), QStringLiteral("Інші надходження"), 0},
    };
    return columns;
}

// Draws the header cells from the column list, with column i starting at left + i * width. A group
// 0 column takes the full height. A group gets a heading across its columns, then its total beside
// the codes. Height 30 leaves 18 for the group heading, 6 for the subgroup line and 6 for the
// codes.
void addFundHeader(report::Band &header, double left, double width, double height, const FundCaptions &captions,
                   const std::vector<FundColumn> &columns)
{
    const double codeRow = 6; // mm: the codes
    const double subRow = 6;  // mm: "у т.ч. за підгрупами"
    const double groupRow = height - codeRow - subRow;
    for (size_t i = 0; i < columns.size(); ++i) {
        const FundColumn &c = columns[i];
        const double x = left + double(i) * width;
        const QString name = QStringLiteral("h") + c.field;
        if (c.group == 0) {
            header.add(report::Element::label(name, {x, 0, width, height}, c.caption).points(7).centred().framed());
            continue;
        }
        const bool first = i == 0 || columns[i - 1].group != c.group;
        if (first) {
            // Counts the adjacent columns of this group. Group 1 of fundColumns has five: at width
            // 15 its heading is 75 wide, and the subgroup cell starts 15 further right and is 60
            // wide.
            int span = 0;
            while (i + span < columns.size() && columns[i + span].group == c.group)
                ++span;
            header.add(report::Element::label(QStringLiteral("g") + c.field, {x, 0, span * width, groupRow},
                                              c.group == 1 ? captions.fees : captions.ownRevenues)
                           .points(7)
                           .centred()
                           .framed());
            // The total has no subgroup line above it, so its cell takes both lower rows, 12 high.
            header.add(report::Element::label(name, {x, groupRow, width, subRow + codeRow}, c.caption)
                           .points(7)
                           .centred()
                           .framed());
            header.add(report::Element::label(QStringLiteral("p") + c.field,
                                              {x + width, groupRow, (span - 1) * width, subRow},
                                              QStringLiteral("у т.ч. за підгрупами"))
                           .points(7)
                           .centred()
                           .framed());
            continue;
        }
        // The text of this column comes from the captions and not from the list, so each form can
        // word it differently. A caller that wants the plain code must pass it, as
        // summaryFundHeader does.
        const bool lastOwn = c.field == u"S203";
        header.add(report::Element::label(name, {x, groupRow + subRow, width, codeRow},
                                          lastOwn ? captions.lastCode : c.caption)
                       .points(7)
                       .centred()
                       .framed());
    }
}

const std::vector<FundColumn> &summaryFundColumns()
{
    static const std::vector<FundColumn> columns = [] {
        // Works on a copy, so the list that other forms share keeps its own caption and its eleven
        // columns. Built on first use and then kept.
        std::vector<FundColumn> list = fundColumns();
        list.front().caption = QStringLiteral("Разом, спеціальний фонд");
        // The new column goes before "SUTVI", next to the other columns of group 2. After it,
        // addFundHeader would see a separate group and draw a second heading.
        list.insert(list.end() - 1, {QStringLiteral("S205"), QStringLiteral("25020500"), 2});
        return list;
    }();
    return columns;
}

report::Band summaryFundHeader()
{
    report::Band header(u"columnHeader", 30);
    header.add(report::Element::label(QStringLiteral("hName"), {0, 0, kSummaryNameWidth, header.height},
                                      QStringLiteral("Найменування"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hCode"), {kSummaryNameWidth, 0, kSummaryCodeWidth, header.height},
                                      QStringLiteral("Код"))
                   .points(7)
                   .centred()
                   .framed());
    const double left = kSummaryNameWidth + kSummaryCodeWidth;
    // A copy, because the last column is dropped here and the shared list must keep it.
    std::vector<FundColumn> inner = summaryFundColumns();
    inner.pop_back(); // the other receipts take three columns of their own
    addFundHeader(header, left, kSummaryAmountWidth, header.height,
                  {QStringLiteral("Надходження від плати за послуги, що надаються бюджетними установами згідно із "
                                  "законодавством"),
                   QStringLiteral("Інші джерела власних надходжень бюджетних установ **"), QStringLiteral("25020300")},
                  inner);
    // Eleven columns remain, so the other receipts start eleven amount widths after the code
    // column. Their heading is 18 high to be level with the group headings: 30 less the two rows
    // of 6 in addFundHeader.
    const double others = left + double(inner.size()) * kSummaryAmountWidth;
    header.add(report::Element::label(QStringLiteral("gSUTVI"), {others, 0, 3 * kSummaryAmountWidth, 18},
                                      QStringLiteral("Інші над-ходження***"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hSUTVI"),
                                      {others, 18, 3 * kSummaryAmountWidth, header.height - 18},
                                      QStringLiteral("назва інших надходжень за видами"))
                   .points(7)
                   .centred()
                   .framed());

    std::vector<report::ColumnSpan> columns = {{0, kSummaryNameWidth}, {kSummaryNameWidth, kSummaryCodeWidth}};
    // Eleven fund columns and three for other receipts make 14; with the name and the code, 16
    // columns are numbered. A change in the number of fund columns needs the same change here, or
    // the numbers no longer match the cells.
    for (int n = 0; n < 14; ++n)
        columns.push_back({left + n * kSummaryAmountWidth, kSummaryAmountWidth});
    header.addChild(report::columnNumbers(columns, 6));
    return header;
}

void addRegisterApproval(report::Band &title, const Settings &settings, const RegisterApproval &block)
{
    const double x = block.left;
    const double w = block.right - block.left;
    const double row = 5;          // mm
    const double captionRow = 3.5; // mm
    // Takes the element by value, so it can be set up in the call and then given its anchor and
    // gap before it moves into the band.
    const auto add = [&title](report::Element element, const QString &above, double gap = 0) {
        element.below = above;
        element.gap = gap;
        title.add(std::move(element));
    };
    title.add(report::Element::label(QStringLiteral("approve"), {x, 0, w, row}, block.approve)
                  .points(block.points + 1)
                  .bold()
                  .centred());
    title.add(report::Element::label(QStringLiteral("pKer"), {x, 6, w, row}, settings.PKer.trimmed())
                  .points(block.points)
                  .centred());
    // From here on positions are relative: rule and caption hang from "pKer", the person from the
    // caption, the signature rule and its caption from the person, and the stamp from that
    // caption. An element left out of the middle would take away the anchor of those after it.
    add(report::Element::line(QStringLiteral("pKerRule"), {x, 0, block.right, 0}), QStringLiteral("pKer"));
    add(report::Element::label(QStringLiteral("pKerCaption"), {x, 0, w, captionRow}, block.postCaption)
            .points(6)
            .centred(),
        QStringLiteral("pKer"));
    // The name starts 40 from the left edge, which keeps room for the signature rule of 38 and a
    // space of 2. The gap of 4 leaves height to sign in.
    add(report::Element::label(QStringLiteral("ker"), {x + 40, 0, w - 40, row}, settings.Ker.trimmed())
            .points(block.points),
        QStringLiteral("pKerCaption"), 4);
    add(report::Element::line(QStringLiteral("signRule"), {x, 0, x + 38, 0}), QStringLiteral("ker"));
    add(report::Element::label(QStringLiteral("signCaption"), {x, 0, 38, captionRow}, block.signCaption)
            .points(6)
            .centred(),
        QStringLiteral("ker"));
    add(report::Element::label(QStringLiteral("stamp"), {x, 0, w, row}, block.stamp).points(block.points),
        QStringLiteral("signCaption"), 1);
}

QString changeRegisterLine(const QString &nr, const QDate &date, const QString &suffix)
{
    return documents::dateLine(date, QStringLiteral("РЕЄСТР ЗМІН № ") + nr + QStringLiteral(" від "), suffix);
}

QString workingYearLine(const Settings &settings)
{
    return QStringLiteral("на ") + settings.OnYear + QStringLiteral(" рік");
}

QString estimateYearLine(const QString &subject, const Settings &settings)
{
    return subject + u' ' + workingYearLine(settings);
}

// The bracket opened here is closed by the "р.)" at the end of the line. Only mode 2 names the
// ministry.
QString certificateLine(int mode, QStringView ministry, const QString &nom, const QDate &date)
{
    QString opening = QStringLiteral("( згідно з довідкою");
    if (mode == 2)
        opening += ministry;
    return documents::dateLine(date, opening + QStringLiteral(" № ") + nom.trimmed() + QStringLiteral(" від "),
                               QStringLiteral("р.)"));
}

// The page number takes the rightmost 40 and the product label the rest, so they cannot overlap:
// with width 190 the label ends at 150, where the number begins.
report::Band productPageFooter(double width)
{
    report::Band footer = report::pageNumberFooter(u"page", {width - 40, 0, 40, 4}, report::HAlign::Right, 7);
    footer.add(report::Element::label(QStringLiteral("product"), {0, 0, width - 40, 4},
                                      QStringLiteral("\"Ларимена\" ") + VersionLabelText())
                   .points(5));
    return footer;
}

} // namespace common
