/*
 * Turns a .rels part into a list of links and back, and answers questions about that list. The
 * items keep the order they were read in, with added ones at the end, and lookups and removals
 * scan the list from the start. Pointers from the find methods point into the list, so a later
 * add, read or removal can leave them dangling.
 */
#include "platform/xlsx/relationships_p.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace xlsx {

namespace {

// The slash makes the last segment match whole: "sheet" does not match a type ending in
// "/worksheet".
bool typeEndsWith(const Relationship &item, const QString &typeEnd)
{
    return item.type.endsWith(u'/' + typeEnd);
}

} // namespace

// A wrong root element is raised as an error on the reader, where the caller has to look for it.
// Items are appended to those already held.
void Relationships::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"Relationships") {
        in.raiseError(QStringLiteral("очікувався елемент Relationships"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = in.attributes();
            m_items.push_back({attributes.value(QLatin1StringView("Id")).toString(),
                               attributes.value(QLatin1StringView("Type")).toString(),
                               attributes.value(QLatin1StringView("Target")).toString(),
                               attributes.value(QLatin1StringView("TargetMode")).toString()});
        }
        // Moves to the end tag, so that the next turn finds the sibling and not a child.
        in.skipCurrentElement();
    }
}

void Relationships::write(QXmlStreamWriter &out) const
{
    out.writeStartDocument(QStringLiteral("1.0"), true);
    out.writeStartElement(QStringLiteral("Relationships"));
    out.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    for (const Relationship &item : m_items) {
        out.writeEmptyElement(QStringLiteral("Relationship"));
        out.writeAttribute(QStringLiteral("Id"), item.id);
        out.writeAttribute(QStringLiteral("Type"), item.type);
        out.writeAttribute(QStringLiteral("Target"), item.target);
        // An absent TargetMode means an internal target, so an empty one is left out.
        if (!item.targetMode.isEmpty())
            out.writeAttribute(QStringLiteral("TargetMode"), item.targetMode);
    }
    out.writeEndElement();
    out.writeEndDocument();
}

const Relationship *Relationships::findById(const QString &id) const
{
    const auto found = std::ranges::find(m_items, id, &Relationship::id);
    return found == m_items.end() ? nullptr : &*found;
}

const Relationship *Relationships::findByType(const QString &typeEnd) const
{
    const auto found =
        std::ranges::find_if(m_items, [&](const Relationship &item) { return typeEndsWith(item, typeEnd); });
    return found == m_items.end() ? nullptr : &*found;
}

void Relationships::removeByType(const QString &typeEnd)
{
    std::erase_if(m_items, [&](const Relationship &item) { return typeEndsWith(item, typeEnd); });
}

void Relationships::removeById(const QString &id)
{
    std::erase_if(m_items, [&](const Relationship &item) { return item.id == id; });
}

// Takes the lowest free number: with rId1 and rId3 present the new id is rId2. The id of a removed
// relationship can therefore come back.
QString Relationships::add(const QString &typeEnd, const QString &target)
{
    int number = 1;
    while (findById(QStringLiteral("rId%1").arg(number)))
        ++number;
    const QString id = QStringLiteral("rId%1").arg(number);
    m_items.push_back({id,
                       QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + typeEnd,
                       target,
                       {}});
    return id;
}

// Part names have no leading slash. "xl" with "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", "xl/worksheets" with "../media/a.png" gives "xl/media/a.png", and
// "/xl/styles.xml" gives "xl/styles.xml" in any folder.
QString Relationships::resolve(const QString &folder, const QString &target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target).mid(1);
    return QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
}

} // namespace xlsx
