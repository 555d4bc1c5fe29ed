#include "platform/xlsx/worksheetpart_p.h"

#include "platform/xlsx/cellref.h"
#include "platform/xlsx/sharedstrings_p.h"
#include "platform/xlsx/xmlstream_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

// Reads <c>; gives false after raising an error on `in`.
bool readCell(QXmlStreamReader &in, const QStringList &strings, CellData &cell)
{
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
            cell.value = in.readElementText();
        } else if (in.name() == u"is") {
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
    if (hasFormula) {
        cell.kind = CellData::Kind::Formula;
    } else if (type == u"s") {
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
        cell.kind = CellData::Kind::Number;
        cell.value = value;
    }
    return true;
}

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
        out.writeStartElement(QStringLiteral("f"));
        out.writeAttributes(cell.formulaAttributes);
        out.writeCharacters(cell.value);
        out.writeEndElement();
        break;
    }
    out.writeEndElement();
}

} // namespace

void WorksheetPart::read(QXmlStreamReader &in, const QStringList &strings)
{
    if (!in.readNextStartElement() || in.name() != u"worksheet") {
        in.raiseError(QStringLiteral("очікувався елемент worksheet"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() != u"sheetData") {
            in.skipCurrentElement();
            continue;
        }
        int rowNumber = 0;
        while (in.readNextStartElement()) {
            if (in.name() != u"row") {
                in.skipCurrentElement();
                continue;
            }
            RowData row;
            for (const QXmlStreamAttribute &attribute : in.attributes()) {
                if (attribute.qualifiedName() == u"r")
                    rowNumber = attribute.value().toInt() - 1;
                else if (attribute.qualifiedName() != u"spans")
                    row.attributes.append(attribute);
            }
            ++rowNumber;
            if (rowNumber < 1 || rowNumber > CellRef::maxRow) {
                in.raiseError(QStringLiteral("неправильний номер рядка"));
                return;
            }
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
                    if (!ref.isValid() || ref.row() != rowNumber) {
                        in.raiseError(QStringLiteral("неправильна адреса клітинки %1").arg(reference));
                        return;
                    }
                    column = ref.column();
                }
                CellData cell;
                if (!readCell(in, strings, cell))
                    return;
                row.cells[column] = cell;
            }
            rows[rowNumber] = row;
        }
    }
}

void WorksheetPart::write(QXmlStreamReader &original, QXmlStreamWriter &out, SharedStrings &strings) const
{
    static const QStringList order = {QStringLiteral("sheetPr"),    QStringLiteral("dimension"),
                                      QStringLiteral("sheetViews"), QStringLiteral("sheetFormatPr"),
                                      QStringLiteral("cols"),       QStringLiteral("sheetData")};
    const auto writeDimension = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        int firstColumn = 0;
        int lastColumn = 0;
        for (const auto &[number, row] : rows) {
            if (row.cells.empty())
                continue;
            const int first = row.cells.begin()->first;
            const int last = row.cells.rbegin()->first;
            firstColumn = firstColumn == 0 ? first : std::min(firstColumn, first);
            lastColumn = std::max(lastColumn, last);
        }
        QString reference = QStringLiteral("A1");
        if (firstColumn != 0) {
            int firstRow = 0;
            int lastRow = 0;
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
            w.writeAttribute(QStringLiteral("r"), QString::number(number));
            w.writeAttributes(row.attributes);
            for (const auto &[column, cell] : row.cells)
                writeCell(w, number, column, cell, strings);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    rewriteRootChildren(original, out, order,
                        {{QStringLiteral("dimension"), writeDimension}, {QStringLiteral("sheetData"), writeData}});
}

} // namespace xlsx
