#include "estimates/prints/specialfund.h"

#include "common/amounts.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/settings.h"
#include "common/tdm.h"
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

constexpr double kOfficeHeaderRow = 5; // mm: a value over its caption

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
        return QVariant(documents::codeOf(row, u"UTRVR") * 100 + documents::codeOf(row, u"VTRVR"));
    });
    office.header = report::Band(u"officeHeader", 10);
    addCaptioned(
        *office.header, QStringLiteral("officeTerritory"), {0, 0, 20, kOfficeHeaderRow},
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2); },
        QStringLiteral("(код території)"));
    addCaptioned(*office.header, QStringLiteral("officeCode"), {25, 0, 30, kOfficeHeaderRow},
                 documents::consolidatedOfficeCode, QStringLiteral("(код органу Тарвель)"));
    addCaptioned(
        *office.header, QStringLiteral("officeName"), {60, 0, nameWidth, kOfficeHeaderRow},
        [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv"))); },
        QStringLiteral("(найменування органу Тарвель)"), true);
    return office;
}

void suppressBandsOutsideUnits(report::Group &region, report::Group &office, report::Group &unit)
{
    const report::BeforePrint outsideMainUnit = [](report::PrintContext &context) {
        if (documents::isMainUnitRow(context.row()))
            context.suppress();
    };
    const report::BeforePrint ownUnit = [](report::PrintContext &context) {
        if (documents::codeOf(context.row(), u"KPOLR") == 0)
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

QString budgetLine(const common::Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    if (!budget.isActive() || budget.currentRow() < 0)
        return QString();
    return documents::trimmedValue(budget.fieldValue(u"Code")) + u'-'
        + documents::trimmedValue(budget.fieldValue(u"Name"));
}

QString kekvText(const report::Row &row, QStringView field)
{
    const qint64 kekv = documents::codeOf(row, field);
    return kekv == 0 ? QString() : QString::number(kekv);
}

data::Money amountOf(const report::Row &row, QStringView field)
{
    return documents::moneyOf(row.value(field));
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

} // namespace estimates
