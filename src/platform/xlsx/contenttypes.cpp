/*
 * Keeps the list that gives package parts their content type in two sorted maps, defaults by
 * extension and overrides by part name. Reading adds to what the maps already hold, and writing
 * puts the defaults before the overrides, both in key order, so equal content gives equal text.
 */
#include "platform/xlsx/contenttypes_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

void ContentTypes::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"Types") {
        in.raiseError(QStringLiteral("очікувався елемент Types"));
        return;
    }
    while (in.readNextStartElement()) {
        const QXmlStreamAttributes attributes = in.attributes();
        const QString type = attributes.value(QLatin1StringView("ContentType")).toString();
        // Extensions are lowercased here, so "XML" and "xml" end up as one entry and the later one
        // wins; setDefault stores its key as given.
        if (in.name() == u"Default")
            m_defaults[attributes.value(QLatin1StringView("Extension")).toString().toLower()] = type;
        else if (in.name() == u"Override")
            m_overrides[attributes.value(QLatin1StringView("PartName")).toString().mid(1)] = type;
        // Moves past the element's end. Otherwise the next readNextStartElement would meet that
        // end, return false and stop the loop after one entry.
        in.skipCurrentElement();
    }
}

void ContentTypes::write(QXmlStreamWriter &out) const
{
    out.writeStartDocument(QStringLiteral("1.0"), true);
    out.writeStartElement(QStringLiteral("Types"));
    out.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    for (const auto &[extension, type] : m_defaults) {
        out.writeEmptyElement(QStringLiteral("Default"));
        out.writeAttribute(QStringLiteral("Extension"), extension);
        out.writeAttribute(QStringLiteral("ContentType"), type);
    }
    for (const auto &[part, type] : m_overrides) {
        out.writeEmptyElement(QStringLiteral("Override"));
        // Puts back the "/" that read cuts off with mid(1).
        out.writeAttribute(QStringLiteral("PartName"), u'/' + part);
        out.writeAttribute(QStringLiteral("ContentType"), type);
    }
    out.writeEndElement();
    out.writeEndDocument();
}

QString ContentTypes::overrideFor(const QString &partName) const
{
    const auto found = m_overrides.find(partName);
    return found == m_overrides.end() ? QString() : found->second;
}

void ContentTypes::setOverride(const QString &partName, const QString &type)
{
    m_overrides[partName] = type;
}

void ContentTypes::removeOverride(const QString &partName)
{
    m_overrides.erase(partName);
}

void ContentTypes::setDefault(const QString &extension, const QString &type)
{
    m_defaults[extension] = type;
}

} // namespace xlsx
