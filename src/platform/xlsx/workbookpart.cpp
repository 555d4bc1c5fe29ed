/*
 * Reads the sheets, the defined names and a few settings of the workbook XML into fields and
 * writes them back into a copy of the original document. Reading goes through the root's children
 * once and keeps further attributes of sheets and names beside the fields, so that writing can put
 * them out again. Writing takes the original as a second input: four elements go through writers
 * that use the fields. Trouble while reading is raised as an error on the reader, so the caller
 * has to look there.
 */
#include "platform/xlsx/workbookpart_p.h"

#include "platform/xlsx/xmlstream_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

void readSheets(QXmlStreamReader &in, std::vector<SheetEntry> &sheets)
{
    while (in.readNextStartElement()) {
        if (in.name() == u"sheet") {
            SheetEntry sheet;
            // The whole attribute set is kept as well, because write puts out these attributes and
            // replaces just the name among them; the relationship id is written from here, not
            // from its field.
            sheet.attributes = in.attributes();
            sheet.name = sheet.attributes.value(QLatin1StringView("name")).toString();
            sheet.relationshipId = sheet.attributes.value(QLatin1StringView("r:id")).toString();
            if (sheet.name.isEmpty() || sheet.relationshipId.isEmpty()) {
                in.raiseError(QStringLiteral("аркуш без назви або без посилання"));
                return;
            }
            sheets.push_back(sheet);
        }
        in.skipCurrentElement();
    }
}

void readNames(QXmlStreamReader &in, std::vector<DefinedName> &names)
{
    while (in.readNextStartElement()) {
        if (in.name() != u"definedName") {
            in.skipCurrentElement();
            continue;
        }
        DefinedName name;
        // The two attributes with a field of their own stay out of the list, or write would give
        // them twice.
        for (const QXmlStreamAttribute &attribute : in.attributes()) {
            if (attribute.qualifiedName() == u"name") {
                name.name = attribute.value().toString();
            } else if (attribute.qualifiedName() == u"localSheetId") {
                bool ok = false;
                name.localSheetId = attribute.value().toInt(&ok);
                if (!ok) {
                    in.raiseError(QStringLiteral("localSheetId не є числом"));
                    return;
                }
            } else {
                name.attributes.append(attribute);
            }
        }
        // Reads up to the end tag, so no skip is needed afterwards.
        name.text = in.readElementText();
        names.push_back(name);
    }
}

} // namespace

void WorkbookPart::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"workbook") {
        in.raiseError(QStringLiteral("очікувався елемент workbook"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"sheets") {
            readSheets(in, sheets);
        } else if (in.name() == u"definedNames") {
            readNames(in, names);
        } else {
            if (in.name() == u"calcPr") {
                // The attributes belong to the current start tag and must be taken before the skip
                // below.
                m_calcAttributes = in.attributes();
            } else if (in.name() == u"workbookPr") {
                const QStringView flag = in.attributes().value(QLatin1StringView("date1904"));
                // An XML boolean may be spelled either way; without the attribute the view is
                // empty and the flag false.
                date1904 = flag == u"1" || flag == u"true";
            }
            in.skipCurrentElement();
        }
    }
    // Raised only when nothing failed before, so that the first error keeps its message.
    if (!in.hasError() && sheets.empty())
        in.raiseError(QStringLiteral("книга без аркушів"));
}

void WorkbookPart::write(QXmlStreamReader &original, QXmlStreamWriter &out) const
{
    // The sequence in which the workbook schema wants the root's children, needed to place an
    // element the original lacks, such as a first <definedNames>.
    static const QStringList order = {QStringLiteral("fileVersion"),    QStringLiteral("fileSharing"),
                                      QStringLiteral("workbookPr"),     QStringLiteral("workbookProtection"),
                                      QStringLiteral("bookViews"),      QStringLiteral("sheets"),
                                      QStringLiteral("functionGroups"), QStringLiteral("externalReferences"),
                                      QStringLiteral("definedNames"),   QStringLiteral("calcPr"),
                                      QStringLiteral("oleSize"),        QStringLiteral("customWorkbookViews"),
                                      QStringLiteral("pivotCaches"),    QStringLiteral("smartTagPr"),
                                      QStringLiteral("smartTagTypes"),  QStringLiteral("webPublishing"),
                                      QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"),
                                      QStringLiteral("extLst")};
    // A writer gets the reader standing on the old element, or null where the original has none.
    // The old element has to be consumed in full, here by skipping it.
    const auto writeSheets = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        w.writeStartElement(QStringLiteral("sheets"));
        for (const SheetEntry &sheet : sheets) {
            w.writeEmptyElement(QStringLiteral("sheet"));
            for (const QXmlStreamAttribute &attribute : sheet.attributes) {
                // The name comes from the field, which a rename changes, while the attribute still
                // holds the one that was read. An entry whose attributes lack a name would be
                // written without one.
                if (attribute.qualifiedName() == u"name")
                    w.writeAttribute(QStringLiteral("name"), sheet.name);
                else
                    w.writeAttribute(attribute);
            }
        }
        w.writeEndElement();
    };
    const auto writeNames = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        if (names.empty())
            return;
        w.writeStartElement(QStringLiteral("definedNames"));
        for (const DefinedName &name : names) {
            w.writeStartElement(QStringLiteral("definedName"));
            w.writeAttribute(QStringLiteral("name"), name.name);
            if (name.localSheetId)
                w.writeAttribute(QStringLiteral("localSheetId"), QString::number(*name.localSheetId));
            w.writeAttributes(name.attributes);
            w.writeCharacters(name.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    const auto writeCalc = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (in)
            in->skipCurrentElement();
        w.writeEmptyElement(QStringLiteral("calcPr"));
        for (const QXmlStreamAttribute &attribute : m_calcAttributes) {
            // The flag read from the file is passed over because it is added below; a repeated
            // attribute would make the XML malformed.
            if (attribute.qualifiedName() != u"fullCalcOnLoad")
                w.writeAttribute(attribute);
        }
        w.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
    };
    // The active and the first shown tab stay among the sheets when some were deleted.
    // The active and the first shown tab stay among the sheets when some were deleted.
    const auto writeViews = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        if (!in)
            return;
        copyElement(*in, w, [&](QStringView element, const QXmlStreamAttributes &attributes) {
            if (element != u"workbookView")
                return attributes;
            QXmlStreamAttributes kept;
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QStringView name = attribute.qualifiedName();
                // With 3 sheets left, activeTab 4 becomes 2. The subtraction relies on there being
                // a sheet: read raises an error without one, and Workbook::removeSheet refuses to
                // delete the last.
                if ((name == u"activeTab" || name == u"firstSheet") && attribute.value().toULongLong() >= sheets.size())
                    kept.append(name.toString(), QString::number(sheets.size() - 1));
                else
                    kept.append(attribute);
            }
            return kept;
        });
    };
    rewriteRootChildren(original, out, order,
                        {{QStringLiteral("bookViews"), writeViews},
                         {QStringLiteral("sheets"), writeSheets},
                         {QStringLiteral("definedNames"), writeNames},
                         {QStringLiteral("calcPr"), writeCalc}});
}

} // namespace xlsx
