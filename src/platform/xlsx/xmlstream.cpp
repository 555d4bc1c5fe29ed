/*
 * Streams XML from a reader to a writer token by token, without a document tree, and can swap
 * chosen children of the root on the way. The functions share one convention: an element is
 * entered on its start tag and left on its end tag, so the caller's next readNext moves past it. A
 * parse error ends the work early and stays in the reader, where the caller has to look for it.
 */
#include "platform/xlsx/xmlstream_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <set>

namespace xlsx {

void copyToken(QXmlStreamReader &in, QXmlStreamWriter &out)
{
    switch (in.tokenType()) {
    case QXmlStreamReader::StartDocument:
        out.writeStartDocument(QStringLiteral("1.0"), true);
        break;
    case QXmlStreamReader::StartElement:
        out.writeStartElement(in.qualifiedName().toString());
        out.writeAttributes(in.attributes());
        break;
    // A document type and unresolved entity references are dropped from the copy.
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        break;
    default:
        out.writeCurrentToken(in);
    }
}

void copyElement(QXmlStreamReader &in, QXmlStreamWriter &out)
{
    int depth = 0;
    do {
        copyToken(in, out);
        if (in.isStartElement())
            ++depth;
        else if (in.isEndElement())
            --depth;
        // Not reading on at depth 0 leaves the reader on the closing tag: for a holding an empty
        // b, depth goes 1, 2, 1, 0.
        if (depth > 0)
            in.readNext();
    } while (depth > 0 && !in.atEnd());
}

void copyElement(QXmlStreamReader &in, QXmlStreamWriter &out, const AttributeChange &change)
{
    int depth = 0;
    do {
        if (in.isStartElement()) {
            ++depth;
            out.writeStartElement(in.qualifiedName().toString());
            out.writeAttributes(change(in.name(), in.attributes()));
        } else {
            if (in.isEndElement())
                --depth;
            copyToken(in, out);
        }
        if (depth > 0)
            in.readNext();
    } while (depth > 0 && !in.atEnd());
}

void rewriteRootChildren(QXmlStreamReader &in, QXmlStreamWriter &out, const QStringList &order,
                         const std::map<QString, ChildWriter> &replaced)
{
    std::set<QString> written;
    const auto writePendingBefore = [&](qsizetype position) {
        // With the order a, b, c and b replaced, a document that has just a and c gets b right
        // before c; a b met later is then skipped.
        for (const QString &name : order.mid(0, position)) {
            const auto found = replaced.find(name);
            if (found != replaced.end() && written.insert(name).second)
                found->second(nullptr, out);
        }
    };
    int depth = 0;
    while (!in.atEnd()) {
        in.readNext();
        if (in.hasError())
            return;
        if (in.isStartElement() && depth == 1) {
            const QString name = in.qualifiedName().toString();
            const qsizetype position = order.indexOf(name);
            if (position >= 0)
                writePendingBefore(position);
            const auto found = replaced.find(name);
            if (found != replaced.end()) {
                if (written.insert(name).second)
                    found->second(&in, out);
                else
                    in.skipCurrentElement();
                // The child was consumed through its end tag, so depth stays 1.
                continue;
            }
            copyElement(in, out);
            continue;
        }
        // The root's end tag is not copied yet, so the missing children still land inside it, even
        // when the root is empty.
        if (in.isEndElement() && depth == 1)
            writePendingBefore(order.size());
        if (in.isStartElement())
            ++depth;
        else if (in.isEndElement())
            --depth;
        copyToken(in, out);
    }
}

} // namespace xlsx
