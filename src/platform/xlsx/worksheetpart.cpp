/*
 * Turns the XML of one worksheet into rows, columns, merges, header and footer texts and page
 * setup, and writes it back. Reading goes through the root's children once and skips those it has
 * no branch for; writing walks the original document again and replaces the elements that have a
 * writer, filling them from the fields. Texts are held in memory as such but written as indexes
 * into the shared string table. Shared formulas are expanded at the end of reading, so that the
 * cells of a group no longer depend on each other. Malformed input is raised as an error on the
 * reader, where callers have to look.
 */
#include "platform/xlsx/worksheetpart_p.h"

#include "platform/xlsx/cellref.h"
#include "platform/xlsx/formulareferences_p.h"
#include "platform/xlsx/sharedstrings_p.h"
#include "platform/xlsx/xmlstream_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

// Reads <c>; gives false after raising an error on `in`.
bool readCell(QXmlStreamReader &in, const QStringList &strings, CellData &cell)
{
    // The copy has to live until the end, because type is a view into it and is used after the
    // reader has moved on to the children.
    const QXmlStreamAttributes attributes = in.attributes();
    const QStringView type = attributes.value(QLatin1StringView("t"));
    cell.style = attributes.value(QLatin1StringView("s")).toInt();
    QString value;
    QString inlineText;
    bool hasFormula = false;
    while (in.readNextStartElement()) {
        if (in.name() == u"v") {
            value = in.readElementText();
        } else if (in.name() == u"f") {
            hasFormula = true;
            cell.formulaAttributes = in.attributes();
            // The formula goes straight into the cell, while a cached result goes into the local
            // value, which a formula cell then drops.
            cell.value = in.readElementText();
        } else if (in.name() == u"is") {
            // Inline text is either a plain <t> or runs <r> with a <t> of their own; the pieces
            // are joined in order. Run properties and phonetic text are skipped, so neither gets
            // into the value.
            while (in.readNextStartElement()) {
                if (in.name() == u"t") {
                    inlineText += in.readElementText();
                } else if (in.name() == u"r") {
                    while (in.readNextStartElement()) {
                        if (in.name() == u"t")
                            inlineText += in.readElementText();
                        else
                            in.skipCurrentElement();
                    }
                } else {
                    in.skipCurrentElement();
                }
            }
        } else {
            in.skipCurrentElement();
        }
    }
    // Tested before the type, because for a formula t describes the cached result, not the
    // formula.
    if (hasFormula) {
        cell.kind = CellData::Kind::Formula;
    } else if (type == u"s") {
        // An empty <v> fails the conversion too, so past the check the index is a number within
        // the table.
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= strings.size()) {
            in.raiseError(QStringLiteral("немає спільного рядка %1").arg(value));
            return false;
        }
        cell.kind = CellData::Kind::Text;
        cell.value = strings.at(index);
    } else if (type == u"inlineStr") {
        cell.kind = CellData::Kind::Text;
        cell.value = unescapeText(inlineText);
    } else if (type == u"str") {
        cell.kind = CellData::Kind::Text;
        cell.value = value;
    } else if (type == u"b") {
        cell.kind = CellData::Kind::Boolean;
        cell.value = value;
    } else if (type == u"e") {
        cell.kind = CellData::Kind::Error;
        cell.value = value;
    } else if (!type.isEmpty() && type != u"n") {
        in.raiseError(QStringLiteral("невідомий тип клітинки %1").arg(type));
        return false;
    } else if (!value.isEmpty()) {
        // Only a cell with a value becomes a number. One without keeps the kind it was constructed
        // with, and its style is still there to be written back.
        cell.kind = CellData::Kind::Number;
        cell.value = value;
    }
    return true;
}

// Attributes must go out before any child, so the branches that need t set it ahead of <v>. The
// address comes from the arguments, and style 0 is left out because readCell takes a missing one
// for 0.
void writeCell(QXmlStreamWriter &out, int row, int column, const CellData &cell, SharedStrings &strings)
{
    out.writeStartElement(QStringLiteral("c"));
    out.writeAttribute(QStringLiteral("r"), CellRef(row, column).toString());
    if (cell.style != 0)
        out.writeAttribute(QStringLiteral("s"), QString::number(cell.style));
    switch (cell.kind) {
    case CellData::Kind::Empty:
        break;
    case CellData::Kind::Number:
        out.writeTextElement(QStringLiteral("v"), cell.value);
        break;
    case CellData::Kind::Text:
        out.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
        // Text is written by its index in the shared table whatever form it was read in: an inline
        // string comes back with t="s" as well.
        out.writeTextElement(QStringLiteral("v"), QString::number(strings.indexOf(cell.value)));
        break;
    case CellData::Kind::Boolean:
        out.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
        out.writeTextElement(QStringLiteral("v"), cell.value);
        break;
    case CellData::Kind::Error:
        out.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
        out.writeTextElement(QStringLiteral("v"), cell.value);
        break;
    case CellData::Kind::Formula:
        // No <v> follows, since no result is kept; the workbook part asks for a recalculation on
        // loading.
        out.writeStartElement(QStringLiteral("f"));
        out.writeAttributes(cell.formulaAttributes.list());
        out.writeCharacters(cell.value);
        out.writeEndElement();
        break;
    }
    out.writeEndElement();
}

void readColumns(QXmlStreamReader &in, std::vector<ColumnData> &columns)
{
    while (in.readNextStartElement()) {
        if (in.name() == u"col") {
            ColumnData column;
            // A bound that is no number converts to 0 and fails the check below. The other
            // attributes are kept without the bounds, which writeColumns puts out itself.
            for (const QXmlStreamAttribute &attribute : in.attributes()) {
                if (attribute.qualifiedName() == u"min")
                    column.first = attribute.value().toInt();
                else if (attribute.qualifiedName() == u"max")
                    column.last = attribute.value().toInt();
                else
                    column.attributes.append(attribute);
            }
            if (column.first < 1 || column.last < column.first || column.last > CellRef::maxColumn) {
                in.raiseError(QStringLiteral("неправильні межі стовпців"));
                return;
            }
            columns.push_back(column);
        }
        in.skipCurrentElement();
    }
}

void readMerges(QXmlStreamReader &in, std::vector<CellRange> &merges)
{
    while (in.readNextStartElement()) {
        if (in.name() == u"mergeCell") {
            const QStringView reference = in.attributes().value(QLatin1StringView("ref"));
            // Bad text, reversed corners included, comes back as an empty range, so testing one
            // corner is enough.
            const CellRange range = rangeFromString(reference);
            if (!range.first.isValid()) {
                in.raiseError(QStringLiteral("неправильне об'єднання клітинок %1").arg(reference));
                return;
            }
            merges.push_back(range);
        }
        in.skipCurrentElement();
    }
}

void readHeaderFooter(QXmlStreamReader &in, HeaderFooterData &headerFooter)
{
    headerFooter.attributes = in.attributes();
    while (in.readNextStartElement()) {
        const QString name = in.name().toString();
        // Keyed by element name, so a repeated element replaces the earlier text.
        headerFooter.texts[name] = in.readElementText();
    }
}

// <sheetPr>: the attributes of its <pageSetUpPr>.
void readSheetProperties(QXmlStreamReader &in, PageSetupData &pageSetup)
{
    while (in.readNextStartElement()) {
        // Without this element fit stays empty, and write then adds none; the rest of <sheetPr> is
        // copied from the original there.
        if (in.name() == u"pageSetUpPr")
            pageSetup.fit = in.attributes();
        in.skipCurrentElement();
    }
}

// The formula of each cell of a shared group: the master's, shifted by the
// cell's distance from it.
struct SharedCell {
    int row;
    int column;
    QString group;
};

// Works in three passes over the cells that readSheetData collected: the masters are found by
// their ref attribute, then cells without text of their own get the master's formula shifted, and
// last the grouping attributes go. Code that later rewrites formulas cell by cell, as a sheet
// rename does, needs no regard for groups.
void expandSharedFormulas(std::map<int, RowData> &rows, const std::vector<SharedCell> &cells)
{
    std::map<QString, SharedCell> masters;
    for (const SharedCell &cell : cells) {
        const CellData &data = rows[cell.row].cells[cell.column];
        if (data.formulaAttributes.list().hasAttribute(QLatin1StringView("ref")))
            masters.emplace(cell.group, cell);
    }
    for (const SharedCell &cell : cells) {
        CellData &data = rows[cell.row].cells[cell.column];
        const auto master = masters.find(cell.group);
        if (master != masters.end() && data.value.isEmpty()) {
            // A master at B2 and a cell at C5 give a shift of 3 rows and 1 column. A cell that has
            // text keeps it, the master included, so the source does not change during the pass.
            const QString &formula = rows[master->second.row].cells[master->second.column].value;
            data.value =
                shiftFormulaReferences(formula, cell.row - master->second.row, cell.column - master->second.column);
        }
    }
    for (const SharedCell &cell : cells) {
        // Has to wait until the masters are known, since they are told by ref. Left in place,
        // these attributes would mark the cell as part of a group when it is written; the others
        // are kept.
        QXmlStreamAttributes &attributes = rows[cell.row].cells[cell.column].formulaAttributes.edit();
        attributes.removeIf([](const QXmlStreamAttribute &attribute) {
            const QStringView name = attribute.qualifiedName();
            return name == u"t" || name == u"ref" || name == u"si";
        });
    }
}

} // namespace

CellRange rangeFromString(QStringView text)
{
    // Without a colon both corners are the same cell: "B4" gives B4 twice, "A2:C9" gives A2 and
    // C9. A reversed pair such as "C9:A2" is refused, not turned round, so callers can rely on
    // first being the top left.
    const qsizetype colon = text.indexOf(u':');
    const CellRef first = CellRef::fromString(colon < 0 ? text : text.left(colon));
    const CellRef last = colon < 0 ? first : CellRef::fromString(text.mid(colon + 1));
    if (!first.isValid() || !last.isValid() || first.row() > last.row() || first.column() > last.column())
        return {};
    return {first, last};
}

QString rangeText(const CellRange &range)
{
    return range.first == range.last ? range.first.toString() : range.first.toString() + u':' + range.last.toString();
}

void WorksheetPart::read(QXmlStreamReader &in, const QStringList &strings)
{
    if (!in.readNextStartElement() || in.name() != u"worksheet") {
        in.raiseError(QStringLiteral("очікувався елемент worksheet"));
        return;
    }
    // Each branch has to leave the reader at the end of its child, or the loop would take a
    // grandchild for the next one.
    while (in.readNextStartElement()) {
        if (in.name() == u"sheetData")
            readSheetData(in, strings);
        else if (in.name() == u"cols")
            readColumns(in, columns);
        else if (in.name() == u"mergeCells")
            readMerges(in, merges);
        else if (in.name() == u"headerFooter")
            readHeaderFooter(in, headerFooter);
        else if (in.name() == u"sheetPr")
            readSheetProperties(in, pageSetup);
        else if (in.name() == u"pageSetup") {
            pageSetup.setup = in.attributes();
            in.skipCurrentElement();
        } else
            in.skipCurrentElement();
    }
}

void WorksheetPart::readSheetData(QXmlStreamReader &in, const QStringList &strings)
{
    std::vector<SharedCell> shared;
    int rowNumber = 0;
    while (in.readNextStartElement()) {
        if (in.name() != u"row") {
            in.skipCurrentElement();
            continue;
        }
        RowData row;
        // The number is kept as the map key alone. The spans hint is dropped, since it would no
        // longer hold once cells are added.
        for (const QXmlStreamAttribute &attribute : in.attributes()) {
            if (attribute.qualifiedName() == u"r")
                rowNumber = attribute.value().toInt() - 1;
            else if (attribute.qualifiedName() != u"spans")
                row.attributes.append(attribute);
        }
        // Applies to every row, which is why r was stored one lower: r="5" gives 4, then 5, and a
        // next row without r becomes 6. Text that is no number ends at 0 here and is refused.
        ++rowNumber;
        if (rowNumber < 1 || rowNumber > CellRef::maxRow) {
            in.raiseError(QStringLiteral("неправильний номер рядка"));
            return;
        }
        // Starts again for each row. A cell without r comes right after the one before it: B3 and
        // then a cell without r gives C3.
        int column = 0;
        while (in.readNextStartElement()) {
            if (in.name() != u"c") {
                in.skipCurrentElement();
                continue;
            }
            const QStringView reference = in.attributes().value(QLatin1StringView("r"));
            if (reference.isEmpty()) {
                ++column;
            } else {
                const CellRef ref = CellRef::fromString(reference);
                // A reference must name the row it stands in, or the cell would be stored under
                // another address than its own.
                if (!ref.isValid() || ref.row() != rowNumber) {
                    in.raiseError(QStringLiteral("неправильна адреса клітинки %1").arg(reference));
                    return;
                }
                column = ref.column();
            }
            CellData cell;
            if (!readCell(in, strings, cell))
                return;
            // Noted before the cell is moved into the row, because the move takes its attributes
            // along.
            if (cell.kind == CellData::Kind::Formula
                && cell.formulaAttributes.list().value(QLatin1StringView("t")) == u"shared")
                shared.push_back(
                    {rowNumber, column, cell.formulaAttributes.list().value(QLatin1StringView("si")).toString()});
            row.cells[column] = std::move(cell);
        }
        rows[rowNumber] = std::move(row);
    }
    // Done once the rows are in the map, because the cells of a group can lie in different rows
    // and are looked up there by address.
    expandSharedFormulas(rows, shared);
}

void WorksheetPart::write(QXmlStreamReader &original, QXmlStreamWriter &out, SharedStrings &strings) const
{
    // The sequence in which the worksheet schema wants the root's children. It is needed to place
    // an element the original lacks, such as a first <mergeCells> behind <sheetData>.
    static const QStringList order = {QStringLiteral("sheetPr"),
                                      QStringLiteral("dimension"),
                                      QStringLiteral("sheetViews"),
                                      QStringLiteral("sheetFormatPr"),
                                      QStringLiteral("cols"),
                                      QStringLiteral("sheetData"),
                                      QStringLiteral("sheetCalcPr"),
                                      QStringLiteral("sheetProtection"),
                                      QStringLiteral("protectedRanges"),
                                      QStringLiteral("scenarios"),
                                      QStringLiteral("autoFilter"),
                                      QStringLiteral("sortState"),
                                      QStringLiteral("dataConsolidate"),
                                      QStringLiteral("customSheetViews"),
                                      QStringLiteral("mergeCells"),
                                      QStringLiteral("phoneticPr"),
                                      QStringLiteral("conditionalFormatting"),
                                      QStringLiteral("dataValidations"),
                                      QStringLiteral("hyperlinks"),
                                      QStringLiteral("printOptions"),
                                      QStringLiteral("pageMargins"),
                                      QStringLiteral("pageSetup"),
                                      QStringLiteral("headerFooter"),
                                      QStringLiteral("rowBreaks"),
                                      QStringLiteral("colBreaks"),
                                      QStringLiteral("customProperties"),
                                      QStringLiteral("cellWatches"),
                                      QStringLiteral("ignoredErrors"),
                                      QStringLiteral("smartTags"),
                                      QStringLiteral("drawing"),
                                      QStringLiteral("legacyDrawing"),
                                      QStringLiteral("legacyDrawingHF"),
                                      QStringLiteral("drawingHF"),
                                      QStringLiteral("picture"),
                                      QStringLiteral("oleObjects"),
                                      QStringLiteral("controls"),
                                      QStringLiteral("webPublishItems"),
                                      QStringLiteral("tableParts"),
                                      QStringLiteral("extLst")};
    // The used area is worked out anew from the cells, as the one in the original may no longer
    // fit. Cells in B to D of row 2 and A to C of row 5 give A2:D5; a sheet without cells gives
    // A1.
    const auto writeDimension = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        // Columns count from 1, so 0 can mean that no cell was found yet.
        int firstColumn = 0;
        int lastColumn = 0;
        for (const auto &[number, row] : rows) {
            if (row.cells.empty())
                continue;
            // Relies on the cells being in column order, so that the ends of the row are its
            // lowest and highest column.
            const int first = row.cells.begin()->first;
            const int last = row.cells.back().first;
            firstColumn = firstColumn == 0 ? first : std::min(firstColumn, first);
            lastColumn = std::max(lastColumn, last);
        }
        QString reference = QStringLiteral("A1");
        if (firstColumn != 0) {
            int firstRow = 0;
            int lastRow = 0;
            // The map gives rows in ascending order: the first one with cells is the top and the
            // last one the bottom.
            for (const auto &[number, row] : rows) {
                if (row.cells.empty())
                    continue;
                if (firstRow == 0)
                    firstRow = number;
                lastRow = number;
            }
            reference = CellRef(firstRow, firstColumn).toString();
            if (firstRow != lastRow || firstColumn != lastColumn)
                reference += u':' + CellRef(lastRow, lastColumn).toString();
        }
        w.writeEmptyElement(QStringLiteral("dimension"));
        w.writeAttribute(QStringLiteral("ref"), reference);
    };
    const auto writeData = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        w.writeStartElement(QStringLiteral("sheetData"));
        for (const auto &[number, row] : rows) {
            w.writeStartElement(QStringLiteral("row"));
            // row.attributes holds no r, as readSheetData left it out, so the attribute appears
            // just once.
            w.writeAttribute(QStringLiteral("r"), QString::number(number));
            w.writeAttributes(row.attributes);
            for (const auto &[column, cell] : row.cells)
                writeCell(w, number, column, cell, strings);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    const auto writeColumns = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        // The schema does not allow an empty <cols>, so without columns the element goes away even
        // if the original had one.
        if (columns.empty())
            return;
        w.writeStartElement(QStringLiteral("cols"));
        for (const ColumnData &column : columns) {
            w.writeEmptyElement(QStringLiteral("col"));
            w.writeAttribute(QStringLiteral("min"), QString::number(column.first));
            w.writeAttribute(QStringLiteral("max"), QString::number(column.last));
            w.writeAttributes(column.attributes);
        }
        w.writeEndElement();
    };
    const auto writeMerges = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        // As with <cols>, the schema wants at least one child, so removing the last merge removes
        // the element.
        if (merges.empty())
            return;
        w.writeStartElement(QStringLiteral("mergeCells"));
        w.writeAttribute(QStringLiteral("count"), QString::number(merges.size()));
        for (const CellRange &range : merges) {
            w.writeEmptyElement(QStringLiteral("mergeCell"));
            w.writeAttribute(QStringLiteral("ref"), rangeText(range));
        }
        w.writeEndElement();
    };
    const auto writeHeaderFooter = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        // The schema fixes the order of these six texts, so they are fetched by name and not in
        // the order of their container. A text under another name is not written.
        static const QStringList textOrder = {QStringLiteral("oddHeader"),   QStringLiteral("oddFooter"),
                                              QStringLiteral("evenHeader"),  QStringLiteral("evenFooter"),
                                              QStringLiteral("firstHeader"), QStringLiteral("firstFooter")};
        if (in)
            in->skipCurrentElement();
        if (headerFooter.texts.empty() && headerFooter.attributes.isEmpty())
            return;
        w.writeStartElement(QStringLiteral("headerFooter"));
        w.writeAttributes(headerFooter.attributes);
        for (const QString &name : textOrder) {
            const auto text = headerFooter.texts.find(name);
            if (text != headerFooter.texts.end())
                w.writeTextElement(name, text->second);
        }
        w.writeEndElement();
    };
    // Its other children (tabColor, outlinePr) come before <pageSetUpPr>.
    const auto writeSheetProperties = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        // Without an old element there is nothing to copy, so a new one is made only to hold
        // <pageSetUpPr>.
        if (!in && pageSetup.fit.isEmpty())
            return;
        w.writeStartElement(QStringLiteral("sheetPr"));
        if (in) {
            // Must come before the loop, which moves the reader off the start tag. The loop
            // consumes the old element to its end, so there is no skip as in the other writers.
            w.writeAttributes(in->attributes());
            while (in->readNextStartElement()) {
                // The old one gives way to the field, which may have changed since reading.
                if (in->name() == u"pageSetUpPr")
                    in->skipCurrentElement();
                else
                    copyElement(*in, w);
            }
        }
        if (!pageSetup.fit.isEmpty()) {
            w.writeEmptyElement(QStringLiteral("pageSetUpPr"));
            w.writeAttributes(pageSetup.fit);
        }
        w.writeEndElement();
    };
    const auto writePageSetup = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        if (pageSetup.setup.isEmpty())
            return;
        w.writeEmptyElement(QStringLiteral("pageSetup"));
        w.writeAttributes(pageSetup.setup);
    };
    // An element that is in the order list but not here has no writer, so the fields do not affect
    // it; a newly read element that should be editable needs an entry here too.
    rewriteRootChildren(original, out, order,
                        {{QStringLiteral("sheetPr"), writeSheetProperties},
                         {QStringLiteral("dimension"), writeDimension},
                         {QStringLiteral("cols"), writeColumns},
                         {QStringLiteral("sheetData"), writeData},
                         {QStringLiteral("mergeCells"), writeMerges},
                         {QStringLiteral("headerFooter"), writeHeaderFooter},
                         {QStringLiteral("pageSetup"), writePageSetup}});
}

} // namespace xlsx
