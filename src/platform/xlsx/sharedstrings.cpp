#include "platform/xlsx/sharedstrings_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

// The text of <si>: its <t>, or the <t> of its runs; phonetic runs are not text.
QString readItem(QXmlStreamReader &in)
{
    QString text;
    while (in.readNextStartElement()) {
        if (in.name() == u"t") {
            text += in.readElementText();
        } else if (in.name() == u"r") {
            while (in.readNextStartElement()) {
                if (in.name() == u"t")
                    text += in.readElementText();
                else
                    in.skipCurrentElement();
            }
        } else {
            in.skipCurrentElement();
        }
    }
    return text;
}

} // namespace

void SharedStrings::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"sst") {
        in.raiseError(QStringLiteral("очікувався елемент sst"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"si")
            m_items.append(readItem(in));
        else
            in.skipCurrentElement();
    }
}

void SharedStrings::write(QXmlStreamWriter &out) const
{
    out.writeStartDocument(QStringLiteral("1.0"), true);
    out.writeStartElement(QStringLiteral("sst"));
    out.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    out.writeAttribute(QStringLiteral("count"), QString::number(m_references));
    out.writeAttribute(QStringLiteral("uniqueCount"), QString::number(m_items.size()));
    for (const QString &item : m_items) {
        out.writeStartElement(QStringLiteral("si"));
        out.writeStartElement(QStringLiteral("t"));
        if (!item.isEmpty() && (item.front().isSpace() || item.back().isSpace()))
            out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        out.writeCharacters(item);
        out.writeEndElement();
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
}

int SharedStrings::indexOf(const QString &text)
{
    ++m_references;
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return *found;
    const int index = int(m_items.size());
    m_items.append(text);
    m_index.insert(text, index);
    return index;
}

} // namespace xlsx
