#include "estimate_change_editors/registerprints/consolidatedregisters.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

#include <functional>
#include <vector>

namespace estimate_change_editors {

namespace {

constexpr double kRow = 5;          // mm
constexpr double kCaptionRow = 3.5; // mm: the small captions under a value
constexpr double kPoints = 8;
constexpr double kCellPoints = 7;

// What the whole-estimate register and its special-fund breakdown do each
// their own way.
struct RegisterKind {
    bool specialFund;
    double pageWidth; // mm inside the margins
    QString postCaption;
    QString stamp;
    QString subject;         // of the estimate-year line
    QString registerSuffix;  // after today's date
    QString ministry;        // of the certificate line in mode 2
    bool certificateAlways;  // else under "ДБ" only
    QString kvkCaption;      // of the head-unit total
    bool kvkHeaderPerChange; // else once, before the first row
    bool regionCodePadded;
    QString regionCaption; // under the regional office's name
    QString unitCaption;
    QString unitFooter;
    QString regionFooterCode(const report::Row &row) const;
    // Whether a row is printed and counted in the totals.
    std::function<bool(const report::Row &row)> counted;
};

// "ТКВМБ" prints no row without a functional code, "ПКВМБ" none whose
// programme code ends in five zeros: those are the grand and group totals
// the title and the head-unit header show.
bool printedByKind(const QString &budgetVidB, const report::Row &row)
{
    if (budgetVidB == u"ТКВМБ")
        return documents::codeOf(row, u"KFKR") != 0;
    if (budgetVidB == u"ПКВМБ")
        return documents::codeOf(row, u"KPKR") % 100000 != 0;
    return true;
}

QString RegisterKind::regionFooterCode(const report::Row &row) const
{
    const qint64 utrv = documents::codeOf(row, u"UTRVR");
    return specialFund ? u'(' + QString::number(utrv) + u')' : documents::paddedCode(utrv, 2);
}

// Every row a footer totals is a row printed above it, so that each total
// adds up to the lines of its unit or office: the whole estimate leaves out
// the rows of a removed line (KVK 0), the special fund prints them.
RegisterKind estimateKind(const common::Settings &settings)
{
    const QString vidB = settings.BudgetVidB;
    return {.specialFund = false,
            .pageWidth = 197,
            .postCaption = QStringLiteral("( найменування посади )"),
            .stamp = QStringLiteral("М.П. \"____\" _________________20__ року"),
            .subject = QStringLiteral("РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ"),
            .registerSuffix = QString(),
            .ministry = QStringLiteral(" МФУ"),
            .certificateAlways = false,
            .kvkCaption = QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"),
            .kvkHeaderPerChange = false,
            .regionCodePadded = true,
            .regionCaption = QStringLiteral("(найменування органу Тарвель)"),
            .unitCaption = QStringLiteral("(найменування  розпорядника/одержувача бюджетних коштів)"),
            .unitFooter = QStringLiteral("Разом щодо розпорядника бюдж.коштів"),
            .counted = [vidB](const report::Row &row) {
                return documents::codeOf(row, u"KVKR") != 0 && printedByKind(vidB, row);
            }};
}

RegisterKind specialFundKind(const common::Settings &settings)
{
    const QString vidB = settings.BudgetVidB;
    return {.specialFund = true,
            .pageWidth = 284,
            .postCaption = vidB == u"ДБ" ? QStringLiteral("(найменування посади)") : QStringLiteral("(посада)"),
            .stamp = QStringLiteral("М.П. \"____\" ________________20__ року"),
            .subject = QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"),
            .registerSuffix = QStringLiteral("р."),
            .ministry = QStringLiteral("  МФУ"),
            .certificateAlways = true,
            .kvkCaption = QStringLiteral("Разом щодо голов. розпор. бюдж. коштів"),
            .kvkHeaderPerChange = true,
            .regionCodePadded = false,
            .regionCaption = QString(),
            .unitCaption = QStringLiteral("(найменування  розпорядника бюджетних коштів)"),
            .unitFooter = QStringLiteral("Разом щодо розпор.бюдж.коштів"),
            .counted = [vidB](const report::Row &row) { return printedByKind(vidB, row); }};
}

// The special-fund breakdown's columns.
constexpr double kFundIdWidth = 44; // mm: economic code, level and programme
constexpr double kFundWidth = 21.8; // mm: one of the eleven amounts
// The whole estimate's columns.
constexpr double kLevelWidth = 14;
constexpr double kCodeWidth = 17;
constexpr double kKekvWidth = 13;
constexpr double kIdWidth = kLevelWidth + kCodeWidth + kKekvWidth;
constexpr double kAmountWidth = 51;

// The whole estimate's three amounts: the general fund, the special fund,
// both.
struct EstimateAmount {
    QString name;
    std::function<data::Money(const report::Row &row)> value;
};
const std::vector<EstimateAmount> &estimateAmounts()
{
    static const std::vector<EstimateAmount> amounts = {
        {QStringLiteral("General"), [](const report::Row &row) { return documents::moneyOf(row.value(u"SUTVGR")); }},
        {QStringLiteral("Special"), [](const report::Row &row) { return documents::moneyOf(row.value(u"SUTVSGR")); }},
        {QStringLiteral("Both"),
         [](const report::Row &row) {
             return documents::moneyOf(row.value(u"SUTVGR")) + documents::moneyOf(row.value(u"SUTVSGR"));
         }},
    };
    return amounts;
}

// An amount of a row by SumMask: a zero blank on the change rows, shown on
// the consolidated ones.
QString amountText(const common::Settings &settings, const report::Row &row, const data::Money &amount)
{
    return common::sumText(settings, amount, !documents::isMainUnitRow(row));
}

report::Element placedBelow(report::Element element, const QString &above, double gap = 0)
{
    element.below = above;
    element.gap = gap;
    return element;
}

report::Band registerTitle(common::Tdm &dm, const RegisterKind &kind, int mode)
{
    const common::Settings &s = dm.settings;
    const bool state = s.BudgetVidB == u"ДБ";
    const double w = kind.pageWidth;
    report::Band title(u"title", 40);
    common::addRegisterApproval(title, s, {w - 80, w, kind.postCaption, kind.stamp, kPoints});

    documents::addCaptioned(
        title, QStringLiteral("budgetCode"), {0, 8, 40, kRow},
        [](const report::Row &row) { return documents::trimmedValue(row.value(u"BUDGETR")); },
        QStringLiteral("(код бюджету)"));
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    const QString budgetName =
        !state && budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"Name").toString() : QString();
    documents::addCaptioned(
        title, QStringLiteral("budgetName"), {0, 18, w - 90, kRow},
        [budgetName](const report::Row &) { return budgetName; }, QStringLiteral("(назва бюджету)"));
    if (state) {
        for (const char *name : {"budgetCode", "budgetName"}) {
            const QString element = QLatin1String(name);
            title.element(element).visible = false;
            title.element(element + QStringLiteral("Rule")).visible = false;
            title.element(element + QStringLiteral("Caption")).visible = false;
        }
    }

    const auto centred = [&title, w](const QString &name, const QString &above, report::RowText text) {
        title.add(
            placedBelow(report::Element::computed(name, {0, 0, w, 6}, std::move(text)).points(11).bold().centred(),
                        above));
    };
    const QString suffix = kind.registerSuffix;
    centred(QStringLiteral("register"), QStringLiteral("stamp"), [suffix](const report::Row &row) {
        return common::changeRegisterLine(documents::numberText(row.value(u"NR")), qz::today(), suffix);
    });
    const QString yearLine = common::estimateYearLine(kind.subject, s);
    centred(QStringLiteral("estimates"), QStringLiteral("register"),
            [yearLine](const report::Row &) { return yearLine; });
    const bool certificate = kind.certificateAlways || state;
    const QString ministry = kind.ministry;
    centred(QStringLiteral("certificate"), QStringLiteral("estimates"),
            [certificate, mode, ministry](const report::Row &row) {
                if (!certificate)
                    return QString();
                return common::certificateLine(mode, ministry, documents::textOf(row.value(u"NOM")),
                                               documents::dateOr(row.value(u"DAT"), QDate()));
            });

    title.add(placedBelow(
        report::Element::label(QStringLiteral("kvkCaption"), {0, 0, 70, 2 * kRow},
                               QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
            .points(kPoints),
        QStringLiteral("certificate"), 3));
    const int kvkWidth = state ? 3 : 2;
    title.add(placedBelow(report::Element::computed(QStringLiteral("kvk"), {72, 0, 14, kRow},
                                                    [kvkWidth](const report::Row &row) {
                                                        return documents::paddedCode(documents::codeOf(row, u"KVKR"),
                                                                                     kvkWidth);
                                                    })
                              .points(kPoints)
                              .bold()
                              .centred()
                              .framed(),
                          QStringLiteral("certificate"), 3));
    common::addMainUnitName(title, dm,
                            {90, w, kRow, kCaptionRow, kPoints, common::kChangeRegisterUnitRule,
                             QStringLiteral("certificate")});
    if (kind.specialFund) {
        // The name takes a second line when it is over 130 characters.
        common::Tdm *module = &dm;
        title.beforePrint = [module](report::PrintContext &context) {
            const QString name = common::mainSpendingUnitName(*module, documents::codeOf(context.row(), u"KVKR"),
                                                              common::kChangeRegisterUnitRule);
            context.element(u"mainUnit").box.setHeight(name.size() > 130 ? 2 * kRow : kRow);
        };
    }
    return title;
}

void headerCell(report::Band &header, const QString &name, const QRectF &box, const QString &text)
{
    header.add(report::Element::label(name, box, text).points(kCellPoints).centred().framed());
}

report::Band estimateHeader()
{
    const double h = 16;
    report::Band header(u"columnHeader", h);
    const double amountsX = kIdWidth;
    headerCell(header, QStringLiteral("hLevel"), {0, 0, kLevelWidth, h},
               QStringLiteral("Рівень розпорядника/ одержувача бюджетних коштів"));
    headerCell(header, QStringLiteral("hCode"), {kLevelWidth, 0, kCodeWidth, h},
               QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "));
    headerCell(header, QStringLiteral("hKekv"), {kLevelWidth + kCodeWidth, 0, kKekvWidth, h},
               QStringLiteral("КЕКВ/ ККК"));
    headerCell(header, QStringLiteral("hChange"), {amountsX, 0, 3 * kAmountWidth, h / 2},
               QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    const char *const funds[] = {"загальний фонд", "спеціальний фонд", "усього"};
    for (int i = 0; i < 3; ++i)
        headerCell(header, QStringLiteral("h") + estimateAmounts()[size_t(i)].name,
                   {amountsX + i * kAmountWidth, h / 2, kAmountWidth, h / 2}, QString::fromUtf8(funds[i]));
    report::Band numbers(u"columnNumbers", 4);
    const double lefts[] = {
        0, kLevelWidth, kLevelWidth + kCodeWidth, amountsX, amountsX + kAmountWidth, amountsX + 2 * kAmountWidth};
    const double widths[] = {kLevelWidth, kCodeWidth, kKekvWidth, kAmountWidth, kAmountWidth, kAmountWidth};
    for (int n = 0; n < 6; ++n)
        headerCell(numbers, QStringLiteral("n%1").arg(n + 1), {lefts[n], 0, widths[n], 4}, QString::number(n + 1));
    header.addChild(numbers);
    return header;
}

report::Band specialFundHeader()
{
    const double h = 36;
    const double changeRow = 6;
    report::Band header(u"columnHeader", h);
    headerCell(header, QStringLiteral("hKekv"), {0, 0, 11, h}, QStringLiteral("Показ-ники"));
    headerCell(header, QStringLiteral("hLevel"), {11, 0, 15, h},
               QStringLiteral("Рівень розпорядника бюджетних коштів"));
    headerCell(header, QStringLiteral("hCode"), {26, 0, 18, h},
               QStringLiteral("Код програм. класифікації видатків та кредитування (КПКВК) "));
    headerCell(header, QStringLiteral("hChange"), {kFundIdWidth, 0, 11 * kFundWidth, changeRow},
               QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    report::Band funds(u"funds", h - changeRow);
    common::addFundHeader(funds, kFundIdWidth, kFundWidth, funds.height,
                          {QStringLiteral("Надходження від плати за послуги, що надаються бюджетними установами "
                                          "згідно із законодавством"),
                           QStringLiteral("інші джерела власних надходжень бюджетних установ"),
                           QStringLiteral("25020300")});
    for (report::Element element : funds.elements) {
        element.box.translate(0, changeRow);
        header.add(element);
    }
    return header;
}

// The identifying cells of a row: the level, the programme code and the
// economic code from the lefts given.
void addIdCells(report::Band &band, const QString &budgetVidB, double levelX, double levelW, double codeX, double codeW,
                double kekvX, double kekvW)
{
    const auto cell = [&band](const QString &name, double x, double width, report::RowText text) {
        band.add(report::Element::computed(name, {x, 0, width, band.height}, std::move(text))
                     .points(kCellPoints)
                     .centred()
                     .framedToBandBottom());
    };
    cell(QStringLiteral("dLevel"), levelX, levelW, documents::consolidatedLevelText);
    cell(QStringLiteral("dCode"), codeX, codeW, [budgetVidB](const report::Row &row) {
        return documents::programmeCodeText(budgetVidB, documents::codeOf(row, u"KPKR"),
                                            documents::codeOf(row, u"KFKR"));
    });
    cell(QStringLiteral("dKekv"), kekvX, kekvW,
         [](const report::Row &row) { return documents::kekvText(row, u"KEKVR"); });
}

// The amounts of a row in a band named `name`.
report::Band amountsBand(const QString &name, const common::Settings &settings, bool specialFund, bool bold)
{
    report::Band band(name, kRow);
    if (specialFund) {
        documents::addFundCells(band, kFundIdWidth, kFundWidth, kCellPoints, QStringLiteral("R"),
                                [settings](const report::Row &row, const QString &field) {
                                    return amountText(settings, row, documents::moneyOf(row.value(field)));
                                });
    } else {
        double x = kIdWidth;
        for (const EstimateAmount &amount : estimateAmounts()) {
            band.add(report::Element::computed(QStringLiteral("d") + amount.name, {x, 0, kAmountWidth, kRow},
                                               [settings, value = amount.value](const report::Row &row) {
                                                   return amountText(settings, row, value(row));
                                               })
                         .points(kCellPoints)
                         .rightAligned()
                         .framedToBandBottom());
            x += kAmountWidth;
        }
    }
    for (report::Element &element : band.elements)
        element.font.bold = bold;
    return band;
}

report::Band detailBand(const common::Settings &settings, const RegisterKind &kind)
{
    report::Band detail = amountsBand(QStringLiteral("detail"), settings, kind.specialFund, false);
    const QString vidB = settings.BudgetVidB;
    if (kind.specialFund)
        addIdCells(detail, vidB, 11, 15, 26, 18, 0, 11);
    else
        addIdCells(detail, vidB, 0, kLevelWidth, kLevelWidth, kCodeWidth, kLevelWidth + kCodeWidth, kKekvWidth);
    detail.beforePrint = [counted = kind.counted](report::PrintContext &context) {
        if (!counted(context.row()))
            context.suppress();
    };
    return detail;
}

// A footer of a level: its caption and code, then the level's totals; kept
// on the page of the band after it.
report::Band registerFooter(const common::Settings &settings, const RegisterKind &kind, const QString &level,
                            const QString &caption, report::RowText code)
{
    const QString name = level + QStringLiteral("Footer");
    if (kind.specialFund)
        return documents::fundFooter(name, kFundIdWidth, kFundWidth, caption, std::move(code), level + u'_',
                                     QStringLiteral("R"), common::sumFormatter(settings));
    report::Band footer(name, 2 * kRow);
    footer.keepWithNext = true;
    footer.add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, kIdWidth, kRow}, caption)
                   .points(kCellPoints)
                   .bold());
    footer.add(
        placedBelow(report::Element::computed(name + QStringLiteral("Code"), {0, 0, kIdWidth, kRow}, std::move(code))
                        .points(kCellPoints)
                        .bold(),
                    name + QStringLiteral("Caption")));
    double x = kIdWidth;
    for (const EstimateAmount &amount : estimateAmounts()) {
        footer.add(report::Element::sumField(QStringLiteral("s") + amount.name, {x, 0, kAmountWidth, footer.height},
                                             level + u'_' + amount.name, common::sumFormatter(settings))
                       .points(kCellPoints)
                       .bold()
                       .rightAligned()
                       .framedToBandBottom());
        x += kAmountWidth;
    }
    return footer;
}

// The totals of a level, of the rows counted.
void addLevelSums(report::Report &r, const RegisterKind &kind, const QString &level)
{
    const auto counted = kind.counted;
    if (kind.specialFund) {
        for (const common::FundColumn &column : common::fundColumns()) {
            const QString field = column.field + u'R';
            r.addSum(
                level + u'_' + field,
                [counted, field](const report::Row &row) {
                    return counted(row) ? QVariant::fromValue(documents::moneyOf(row.value(field))) : QVariant();
                },
                level);
        }
        return;
    }
    for (const EstimateAmount &amount : estimateAmounts()) {
        r.addSum(
            level + u'_' + amount.name,
            [counted, value = amount.value](const report::Row &row) {
                return counted(row) ? QVariant::fromValue(value(row)) : QVariant();
            },
            level);
    }
}

report::Band registerSummary(const common::Settings &settings, const RegisterKind &kind)
{
    report::Band summary(u"summary", kind.specialFund ? 14 : 24);
    summary.add(report::Element::line(QStringLiteral("summaryRule"), {0, 1, kind.pageWidth, 1}));
    summary.add(
        report::Element::label(QStringLiteral("pBuh"), {0, 4, 80, kRow}, settings.PBuh.trimmed()).points(kPoints));
    summary.add(report::Element::line(QStringLiteral("buhRule"), {85, 9, 125, 9}));
    summary.add(report::Element::label(QStringLiteral("buhSign"), {85, 9, 40, kCaptionRow}, QStringLiteral("(підпис)"))
                    .points(6)
                    .centred());
    summary.add(
        report::Element::label(QStringLiteral("buh"), {130, 4, 65, kRow}, settings.Buh.trimmed()).points(kPoints));
    if (!kind.specialFund)
        summary.add(report::Element::label(QStringLiteral("note"), {0, 15, kind.pageWidth, 2 * kRow},
                                           QStringLiteral("* Якщо одержувачем бюджетних коштів є фізична особа - "
                                                          "підприємець, зазначаються прізвище, власне ім’я фізичної "
                                                          "особи - підприємця."))
                        .points(7));
    return summary;
}

report::Report registerForm(common::Tdm &dm, const RegisterKind &kind, int mode)
{
    const common::Settings &s = dm.settings;
    const QString vidB = s.BudgetVidB;
    const bool byRegion = s.cxRiv == u"1";
    report::Report r;
    r.title = QStringLiteral("РЕЄСТР ЗМІН");
    r.font.pointSize = kPoints;
    if (kind.specialFund) {
        r.page.orientation = report::Orientation::Landscape;
        r.page.margins = {5, 5, 8, 5};
    } else {
        r.page.margins = {10, 5, 3, 5};
    }
    r.titleBand = registerTitle(dm, kind, mode);
    r.columnHeader = kind.specialFund ? specialFundHeader() : estimateHeader();

    // The special fund's head-unit header comes at each department of the
    // consolidated rows; the change rows make one group, so that a removed
    // line (KVK 0) breaks no unit or office.
    report::Group kvk =
        documents::groupOn(QStringLiteral("kvk"), [perChange = kind.kvkHeaderPerChange](const report::Row &row) {
            return perChange && documents::isMainUnitRow(row) ? row.value(u"KVKR") : QVariant();
        });
    kvk.header = amountsBand(QStringLiteral("kvkHeader"), s, kind.specialFund, true);
    kvk.header->add(report::Element::label(QStringLiteral("kvkHeaderCaption"),
                                           {0, 0, kind.specialFund ? kFundIdWidth : kIdWidth, kRow}, kind.kvkCaption)
                        .points(kCellPoints)
                        .bold());
    kvk.header->enabled = vidB == u"ТКВМБ";
    kvk.header->beforePrint = [](report::PrintContext &context) {
        if (documents::codeOf(context.row(), u"KFKR") != 0)
            context.suppress();
    };

    const double nameWidth = kind.pageWidth - 60;
    report::Group region = documents::groupOn(QStringLiteral("region"), [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"UTRVR"));
    });
    region.header = report::Band(u"regionHeader", 10);
    documents::addCaptioned(
        *region.header, QStringLiteral("regionTerritory"), {0, 0, 20, kRow},
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2); },
        QStringLiteral("(код території)"));
    documents::addCaptioned(
        *region.header, QStringLiteral("regionCode"), {25, 0, 30, kRow},
        [padded = kind.regionCodePadded](const report::Row &row) {
            const qint64 utrv = documents::codeOf(row, u"UTRVR");
            return padded ? documents::paddedCode(utrv, 2) : QString::number(utrv);
        },
        QStringLiteral("(код органу Тарвель)"));
    const common::Tdm *module = &dm;
    documents::addCaptioned(
        *region.header, QStringLiteral("regionName"), {60, 0, nameWidth, kRow},
        [module](const report::Row &row) {
            return common::regionalOfficeName(*module, documents::codeOf(row, u"UTRVR"));
        },
        kind.regionCaption, true);
    region.header->enabled = byRegion;
    region.footer = registerFooter(s, kind, region.name, QStringLiteral("Разом по органу Тарвель"),
                                   [kind](const report::Row &row) { return kind.regionFooterCode(row); });
    region.footer->enabled = byRegion;

    report::Group office = documents::consolidatedOfficeGroup(nameWidth);
    office.footer =
        registerFooter(s, kind, office.name, QStringLiteral("Разом по органу Тарвель"),
                       [](const report::Row &row) { return u'(' + documents::consolidatedOfficeCode(row) + u')'; });

    report::Group unit = documents::groupOn(QStringLiteral("unit"), [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"KPOLR"));
    });
    unit.header = report::Band(u"unitHeader", 10);
    documents::addCaptioned(
        *unit.header, QStringLiteral("unitCode"), {0, 0, 25, kRow},
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6); },
        QStringLiteral("(код розп.)"));
    documents::addCaptioned(
        *unit.header, QStringLiteral("unitName"), {30, 0, kind.pageWidth - 30, kRow},
        [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol"))); },
        kind.unitCaption, true);
    unit.footer = registerFooter(s, kind, unit.name, kind.unitFooter, [](const report::Row &row) {
        return u'(' + documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6) + u')';
    });

    documents::suppressBandsOutsideUnits(region, office, unit);
    r.groups = {kvk, region, office, unit};
    for (const QString &level : {unit.name, office.name, region.name})
        addLevelSums(r, kind, level);
    r.detail = detailBand(s, kind);
    r.summary = registerSummary(s, kind);
    r.pageFooter = report::pageNumberFooter(u"page", {kind.pageWidth - 40, 0, 40, 4}, report::HAlign::Right, 7);
    return r;
}

std::optional<report::LaidOutDocument> layOutRegister(common::Tdm &dm, const RegisterKind &kind, int mode)
{
    const documents::OfficeDictionaryCopy offices(dm, true);
    const QString amounts = kind.specialFund ? QStringLiteral("zr.SUTVSGR, zr.SUTVSR, zr.S100R, zr.S101R, zr.S102R, "
                                                              "zr.S103R, zr.S104R, zr.SUTVDR, zr.S200R, zr.S201R,\n"
                                                              "zr.S202R, zr.S203R, zr.S204R, zr.S205R, zr.SUTVIR,\n")
                                             : QStringLiteral("zr.SUTVGR, zr.SUTVSGR,\n");
    const QString order = kind.specialFund
        ? QStringLiteral("order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.Kekvr, zr.kpkr, zr.kfkr")
        : QStringLiteral("order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr");
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZminrTmp"));
    query.setSql(QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, "
                                "zr.VTRVR, zr.KPKR, zr.KFKR, zr.KEKVR, zr.SKR,\n")
                 + amounts
                 + QStringLiteral("(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR) as N_kpol,\n")
                 + documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR"))
                 + QStringLiteral("\nfrom\n\"ZminrTmp.dbf\"\nzr\n") + order);
    report::Report form = registerForm(dm, kind, mode);
    return report::layOutRows(query, form);
}

const ui::FormTexts kRegisterTexts{QStringLiteral("Інформація відсутня !"),
                                   QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!"),
                                   true};

} // namespace

std::optional<report::LaidOutDocument> layOutR_koshtZmPr(common::Tdm &dm, int mode)
{
    return layOutRegister(dm, estimateKind(dm.settings), mode);
}

report::LaidOutDocument layOutKoshtZmRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows, int mode)
{
    report::Report form = registerForm(dm, estimateKind(dm.settings), mode);
    form.setRows(std::move(rows));
    return report::layOut(form);
}

void ShowR_koshtZmPr(common::Tdm &dm, int mode)
{
    dm.EditMode = mode;
    ui::previewForm([&dm, mode] { return layOutR_koshtZmPr(dm, mode); }, kRegisterTexts);
}

std::optional<report::LaidOutDocument> layOutR_koshtZmZsfPr(common::Tdm &dm, int mode)
{
    return layOutRegister(dm, specialFundKind(dm.settings), mode);
}

void ShowR_koshtZmZsfPr(common::Tdm &dm, int mode)
{
    dm.EditMode = mode;
    ui::previewForm([&dm, mode] { return layOutR_koshtZmZsfPr(dm, mode); }, kRegisterTexts);
}

} // namespace estimate_change_editors
