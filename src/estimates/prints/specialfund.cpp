#include "estimates/prints/specialfund_p.h"

#include "estimates/refined/refinedforming.h"

#include "common/amounts.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"

#include <QFile>

#include <algorithm>

namespace estimates {

namespace {

const QString kOfficeDictionary = QStringLiteral("Utrv.Dbf");
constexpr double kOfficeHeaderRow = 5; // mm: a value over its caption

// The row code of the refined table's annual rows of the kind of schedule.
int annualCode(int kind)
{
    return kind == 1 ? 10 : kind == 2 ? 20 : 21;
}

} // namespace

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

const std::vector<QString> &fundTotalFields()
{
    static const std::vector<QString> fields = {
        QStringLiteral("SUTVSG"), QStringLiteral("SUTVS"), QStringLiteral("S101"),  QStringLiteral("S102"),
        QStringLiteral("S103"),   QStringLiteral("S104"),  QStringLiteral("SUTVD"), QStringLiteral("S201"),
        QStringLiteral("S202"),   QStringLiteral("S203"),  QStringLiteral("S204"),  QStringLiteral("S205"),
        QStringLiteral("SUTVI"),
    };
    return fields;
}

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
            int span = 0;
            while (i + span < columns.size() && columns[i + span].group == c.group)
                ++span;
            header.add(report::Element::label(QStringLiteral("g") + c.field, {x, 0, span * width, groupRow},
                                              c.group == 1 ? captions.fees : captions.ownRevenues)
                           .points(7)
                           .centred()
                           .framed());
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
        const bool lastOwn = c.field == u"S203";
        header.add(report::Element::label(name, {x, groupRow + subRow, width, codeRow},
                                          lastOwn ? captions.lastCode : c.caption)
                       .points(7)
                       .centred()
                       .framed());
    }
}

void addFundCells(report::Band &band, double left, double width, double points, const QString &suffix,
                  const FundCellText &text)
{
    const std::vector<FundColumn> &columns = fundColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString field = columns[i].field + suffix;
        report::Element cell =
            report::Element::computed(QStringLiteral("d") + field, {left + double(i) * width, 0, width, band.height},
                                      [text, field](const report::Row &row) { return text(row, field); })
                .points(points)
                .rightAligned();
        cell.hasFrame = true;
        cell.toBandBottom = true;
        band.add(cell);
    }
}

void addFundSums(report::Band &band, double left, double width, double points, const QString &sumPrefix,
                 const QString &suffix, const report::Formatter &format)
{
    const std::vector<FundColumn> &columns = fundColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString field = columns[i].field + suffix;
        report::Element cell =
            report::Element::sumField(QStringLiteral("s") + field, {left + double(i) * width, 0, width, band.height},
                                      sumPrefix + field, format);
        cell.align = report::HAlign::Right;
        cell.font.pointSize = points;
        cell.font.bold = true;
        cell.hasFrame = true;
        cell.toBandBottom = true;
        band.add(cell);
    }
}

report::Band fundFooter(const QString &name, double idWidth, double fundWidth, const QString &caption,
                        report::RowText code, const QString &sumPrefix, const QString &suffix,
                        const report::Formatter &format)
{
    report::Band footer(name, 10);
    footer.keepWithNext = true;
    footer.add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, idWidth, 5}, caption).points(7).bold());
    report::Element codeText =
        report::Element::computed(name + QStringLiteral("Code"), {0, 0, idWidth, 5}, std::move(code)).points(7).bold();
    codeText.below = name + QStringLiteral("Caption");
    footer.add(codeText);
    addFundSums(footer, idWidth, fundWidth, 7, sumPrefix, suffix, format);
    return footer;
}

report::Group groupOn(const QString &name, report::RowValue key)
{
    report::Group group;
    group.name = name;
    group.key = std::move(key);
    return group;
}

report::Group consolidatedOfficeGroup(double nameWidth)
{
    report::Group office = groupOn(QStringLiteral("office"), [](const report::Row &row) {
        return QVariant(codeOf(row, u"UTRVR") * 100 + codeOf(row, u"VTRVR"));
    });
    office.header = report::Band(u"officeHeader", 10);
    addCaptioned(
        *office.header, QStringLiteral("officeTerritory"), {0, 0, 20, kOfficeHeaderRow},
        [](const report::Row &row) { return paddedCode(codeOf(row, u"UTRVR"), 2); }, QStringLiteral("(код території)"));
    addCaptioned(*office.header, QStringLiteral("officeCode"), {25, 0, 30, kOfficeHeaderRow}, consolidatedOfficeCode,
                 QStringLiteral("(код органу Тарвель)"));
    addCaptioned(
        *office.header, QStringLiteral("officeName"), {60, 0, nameWidth, kOfficeHeaderRow},
        [](const report::Row &row) { return common::FixUkrLetters(trimmedValue(row.value(u"N_utrv"))); },
        QStringLiteral("(найменування органу Тарвель)"), true);
    return office;
}

void suppressBandsOutsideUnits(report::Group &region, report::Group &office, report::Group &unit)
{
    const report::BeforePrint outsideMainUnit = [](report::PrintContext &context) {
        if (isMainUnitRow(context.row()))
            context.suppress();
    };
    const report::BeforePrint ownUnit = [](report::PrintContext &context) {
        if (codeOf(context.row(), u"KPOLR") == 0)
            context.suppress();
    };
    region.header->beforePrint = outsideMainUnit;
    region.footer->beforePrint = outsideMainUnit;
    office.header->beforePrint = outsideMainUnit;
    office.footer->beforePrint = outsideMainUnit;
    unit.header->beforePrint = ownUnit;
    unit.footer->beforePrint = ownUnit;
}

void addCaptioned(report::Band &band, const QString &name, const QRectF &box, report::RowText value,
                  const QString &caption, bool bold)
{
    band.add(report::Element::computed(name, box, std::move(value)).points(8).bold(bold).centred());
    report::Element rule = report::Element::line(name + QStringLiteral("Rule"), {box.left(), 0, box.right(), 0});
    rule.below = name;
    band.add(rule);
    report::Element under =
        report::Element::label(name + QStringLiteral("Caption"), {box.left(), 0, box.width(), 3.5}, caption)
            .points(6)
            .centred();
    under.below = name;
    band.add(under);
}

void addMainUnitName(report::Band &title, common::Tdm &dm, const MainUnitPlace &place)
{
    common::Tdm *module = &dm;
    const common::MainUnitNameRule rule = place.rule;
    const double width = place.right - place.left;
    report::Element name =
        report::Element::computed(QStringLiteral("mainUnit"), {place.left, 0, width, place.row},
                                  [module, rule](const report::Row &row) {
                                      return common::mainSpendingUnitName(*module, codeOf(row, u"KVKR"), rule);
                                  })
            .points(place.points)
            .bold()
            .centred();
    name.below = QStringLiteral("year");
    name.gap = 3;
    title.add(name);
    report::Element nameRule = report::Element::line(QStringLiteral("mainUnitRule"), {place.left, 0, place.right, 0});
    nameRule.below = QStringLiteral("mainUnit");
    title.add(nameRule);
    report::Element nameCaption =
        report::Element::label(QStringLiteral("mainUnitCaption"), {place.left, 0, width, place.captionRow},
                               QStringLiteral("(найменування розпорядника бюджетних коштів)"))
            .points(6)
            .centred();
    nameCaption.below = QStringLiteral("mainUnit");
    title.add(nameCaption);
    report::Element unit =
        report::Element::label(QStringLiteral("unit"), {place.right - 20, 0, 20, place.row}, QStringLiteral("(грн)"))
            .points(place.points)
            .rightAligned();
    unit.below = QStringLiteral("mainUnitCaption");
    title.add(unit);
}

void addOfficialHeading(report::Band &title, common::Tdm &dm, const OfficialHeading &heading)
{
    const double w = heading.width;
    const double row = 5;          // mm
    const double captionRow = 3.5; // mm
    const double points = 8;
    const auto add = [&title](report::Element element, const QString &above, double gap = 0) {
        element.below = above;
        element.gap = gap;
        title.add(std::move(element));
    };
    add(report::Element::computed(QStringLiteral("kokpo"), {0, 0, 30, row},
                                  [](const report::Row &r) { return trimmedValue(r.value(u"N_kokpo")); })
            .points(points)
            .bold()
            .centred(),
        heading.above, 3);
    add(report::Element::computed(QStringLiteral("kpolName"), {30, 0, w - 30, row},
                                  [](const report::Row &r) {
                                      return common::FixUkrLetters(trimmedValue(r.value(u"N_kpol")));
                                  })
            .points(points)
            .bold(),
        heading.above, 3);
    add(report::Element::label(QStringLiteral("kpolCaption"), {0, 0, w, captionRow}, heading.unitCaption)
            .points(6)
            .centred(),
        QStringLiteral("kpolName"));
    add(report::Element::label(QStringLiteral("nReg"), {0, 0, w, row}, dm.settings.NReg.trimmed())
            .points(points)
            .bold()
            .centred(),
        QStringLiteral("kpolCaption"), 1);
    add(report::Element::label(QStringLiteral("nRegCaption"), {0, 0, w, captionRow},
                               QStringLiteral("(найменування міста, району, області)"))
            .points(6)
            .centred(),
        QStringLiteral("nReg"));

    const QString vidB = dm.settings.BudgetVidB;
    const bool stateBudget = vidB == u"ДБ";
    add(report::Element::label(QStringLiteral("kindCaption"), {0, 0, 30, row}, QStringLiteral("Вид бюджету"))
            .points(points),
        QStringLiteral("nRegCaption"), 1);
    add(report::Element::label(QStringLiteral("kind"), {30, 0, 60, row},
                               stateBudget ? QStringLiteral("державний бюджет") : QStringLiteral("місцевий"))
            .points(points)
            .bold(),
        QStringLiteral("nRegCaption"), 1);
    const int kvkWidth = stateBudget ? 3 : 2;
    add(report::Element::computed(QStringLiteral("kvk"), {0, 0, 14, row},
                                  [kvkWidth](const report::Row &r) { return paddedCode(codeOf(r, u"KVKR"), kvkWidth); })
            .points(points)
            .bold()
            .centred(),
        QStringLiteral("kind"));
    common::Tdm *module = &dm;
    add(report::Element::computed(QStringLiteral("mainUnit"), {16, 0, w - 16, row},
                                  [module](const report::Row &r) {
                                      return common::mainSpendingUnitName(*module, codeOf(r, u"KVKR"),
                                                                          {.trimmed = false, .ownNameAsStored = true});
                                  })
            .points(points)
            .bold(),
        QStringLiteral("kind"));
    add(report::Element::label(QStringLiteral("kvkCaption"), {0, 0, w, captionRow},
                               QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"))
            .points(6),
        QStringLiteral("mainUnit"));

    // Both programme rows print their captions; the code and the name only
    // on the row of the classifier.
    const auto programmeName = [module](const report::Row &r) {
        return common::getKKKName(*module, codeOf(r, u"KPKR"), codeOf(r, u"KFKR"));
    };
    report::Element state =
        report::Element::computed(QStringLiteral("programme"), {0, 0, 16, row},
                                  [](const report::Row &r) { return paddedCode(codeOf(r, u"KPKR"), 7); })
            .points(points)
            .bold()
            .centred();
    state.visible = stateBudget;
    add(state, QStringLiteral("kvkCaption"), 1);
    report::Element stateName =
        report::Element::computed(QStringLiteral("programmeName"), {18, 0, w - 18, row}, programmeName)
            .points(points)
            .bold();
    stateName.visible = stateBudget;
    add(stateName, QStringLiteral("kvkCaption"), 1);
    add(report::Element::label(QStringLiteral("programmeCaption"), {0, 0, w, captionRow}, heading.stateCaption)
            .points(6),
        QStringLiteral("programmeName"));

    report::Element local =
        report::Element::computed(QStringLiteral("localProgramme"), {0, 0, 16, row},
                                  [vidB](const report::Row &r) {
                                      return programmeCodeText(vidB, codeOf(r, u"KPKR"), codeOf(r, u"KFKR"));
                                  })
            .points(points)
            .bold()
            .centred();
    local.visible = !stateBudget;
    add(local, QStringLiteral("programmeCaption"), 1);
    report::Element localName =
        report::Element::computed(QStringLiteral("localName"), {18, 0, w - 18, row}, programmeName)
            .points(points)
            .bold();
    localName.visible = !stateBudget;
    add(localName, QStringLiteral("programmeCaption"), 1);
    add(report::Element::label(QStringLiteral("localCaption"), {0, 0, w - 4, captionRow},
                               QStringLiteral(
                                   "(код та назва програмної класифікації видатків та кредитування місцевих бюджетів "
                                   "(код та назва Типової програмної класифікації видатків та кредитування місцевих "
                                   "бюджетів)"))
            .points(6),
        QStringLiteral("localName"));
    add(report::Element::label(QStringLiteral("localClose"), {w - 4, 0, 4, captionRow}, QStringLiteral(")")).points(6),
        QStringLiteral("localName"));
    add(report::Element::label(QStringLiteral("unit"), {w - 20, 0, 20, row}, QStringLiteral("(грн)"))
            .points(points)
            .rightAligned(),
        QStringLiteral("localCaption"), 1);
}

report::BeforePrint officialRowStyler(std::vector<StyledCodes> table)
{
    return [table = std::move(table)](report::PrintContext &context) {
        const qint64 code = codeOf(context.row(), u"KEKVR");
        OfficialRowStyle style;
        for (const StyledCodes &styled : table) {
            if (std::find(styled.codes.begin(), styled.codes.end(), code) != styled.codes.end()) {
                style = styled.style;
                break;
            }
        }
        report::Element &name = context.element(u"dName");
        name.font.bold = style.bold;
        name.font.italic = style.italic;
        name.align = style.centred ? report::HAlign::Center : report::HAlign::Left;
        report::Element &codeCell = context.element(u"dCode");
        codeCell.font.bold = style.codeBold;
        codeCell.font.italic = style.codeItalic;
    };
}

QString budgetLine(const common::Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    if (!budget.isActive() || budget.currentRow() < 0)
        return QString();
    return trimmedValue(budget.fieldValue(u"Code")) + u'-' + trimmedValue(budget.fieldValue(u"Name"));
}

QString trimmedValue(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

qint64 codeOf(const report::Row &row, QStringView field)
{
    const QVariant value = row.value(field);
    return value.isNull() ? 0 : value.toLongLong();
}

bool isMainUnitRow(const report::Row &row)
{
    return codeOf(row, u"UTRVR") == -2;
}

QString consolidatedLevelText(const report::Row &row)
{
    return isMainUnitRow(row) ? QString() : documents::numberText(row.value(u"SRKR"));
}

report::BeforePrint consolidatedRowFilter(const QString &budgetVidB)
{
    return [budgetVidB](report::PrintContext &context) {
        const report::Row &row = context.row();
        if (budgetVidB == u"ТКВМБ" && codeOf(row, u"KFKR") == 0)
            context.suppress();
        if (budgetVidB == u"ПКВМБ" && codeOf(row, u"KPKR") % 100000 == 0)
            context.suppress();
    };
}

QString consolidatedOfficeCode(const report::Row &row)
{
    return QString::number(codeOf(row, u"UTRVR")) + u' ' + paddedCode(codeOf(row, u"VTRVR"), 2);
}

QString regionalOfficeName(const common::Tdm &dm, qint64 utrv)
{
    const data::MemTable &offices = dm.dxMemR_Utrv;
    const int found =
        offices.isActive() ? offices.find({QStringLiteral("UTRV"), QStringLiteral("VTRV")}, {utrv, 0}) : -1;
    return found < 0 ? QString() : common::FixUkrLetters(trimmedValue(offices.value(found, u"NAMEK")));
}

QString paddedCode(qint64 code, int width)
{
    return QStringLiteral("%1").arg(code, width, 10, QLatin1Char('0'));
}

QString programmeCodeText(const QString &budgetVidB, qint64 kpk, qint64 kfk)
{
    if (budgetVidB == u"ТКВМБ")
        return paddedCode(kfk, 6);
    const QString code = paddedCode(kpk, 7);
    if (budgetVidB == u"ПКВМБ" && code.size() == 7 && code[2] == u'0')
        return code.mid(3);
    return code;
}

QString kekvText(const report::Row &row, QStringView field)
{
    const qint64 kekv = codeOf(row, field);
    return kekv == 0 ? QString() : QString::number(kekv);
}

data::Money amountOf(const report::Row &row, QStringView field)
{
    return documents::moneyOf(row.value(field));
}

QString sumText(const common::Settings &settings, const data::Money &amount, bool blankZero)
{
    return data::NumberFormat::parse(common::SumMask(settings)).setBlankZero(blankZero).apply(amount);
}

report::Formatter sumFormatter(const common::Settings &settings)
{
    return report::numberText(data::NumberFormat::parse(common::SumMask(settings)));
}

OfficeDictionaryCopy::OfficeDictionaryCopy(common::Tdm &dm, bool removeAfter)
    : m_dm(dm),
      m_removeAfter(removeAfter)
{
    try {
        common::CopyFromNdi(dm.folders, kOfficeDictionary, common::NdiCopy::Always);
    } catch (const qz::Error &) {
        // the statements then join the copy the program folder holds
    }
}

OfficeDictionaryCopy::~OfficeDictionaryCopy()
{
    if (!m_removeAfter)
        return;
    try {
        QFile::remove(qz::resolvePath(m_dm.folders.programDir, kOfficeDictionary));
    } catch (const qz::Error &) {
        // several spellings of the copy: none is removed
    }
}

bool openRows(sql::Query &query, report::Report &report)
{
    query.close();
    query.open();
    if (query.rowCount() == 0) {
        query.close();
        return false;
    }
    report.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(query)));
    return true;
}

std::optional<report::LaidOutDocument> layOutRows(sql::Query &query, report::Report &form)
{
    if (!openRows(query, form))
        return std::nullopt;
    report::LaidOutDocument document = report::layOut(form);
    query.close();
    return document;
}

std::optional<report::LaidOutDocument> layOutRefinedRows(common::Tdm &dm, int kind, const QString &statement,
                                                         report::Report form)
{
    const OfficeDictionaryCopy offices(dm, true);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUZvdb"));
    query.setSql(statement);
    common::setYearTableLine(query, QStringLiteral("UZvdb_gg.dbf"), refinedTableName(dm, kind));
    query.setParameter(u"paSk", annualCode(kind));
    return layOutRows(query, form);
}

} // namespace estimates
