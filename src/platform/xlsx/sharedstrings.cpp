/*
 * Reads and writes the shared string table, in which a string is known by its position. Reading
 * joins the text of an item and undoes the escapes; writing escapes it again, so the list in
 * memory holds plain text. While cells are written, indexOf hands out positions and counts the
 * references, so the table has to be written after the last of those calls for its counts and
 * items to be complete.
 */
#include "platform/xlsx/sharedstrings_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

bool isAsciiHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// An escape is seven characters long. The length test comes first, so the indexing after it stays
// inside the text.
bool isEscape(QStringView text, qsizetype at)
{
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    for (qsizetype digit = at + 2; digit < at + 6; ++digit) {
        if (!isAsciiHexDigit(text[digit].unicode()))
            return false;
    }
    return true;
}

// A carriage return would come back as a line feed: XML reads "\r" so.
bool isKeptCharacter(char16_t c)
{
    return c == u'\t' || c == u'\n' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// Pads to four digits, as isEscape expects: character 1 becomes "_x0001_". Only the digits are put
// in upper case, the "x" stays small.
QString escaped(char16_t c)
{
    return QStringLiteral("_x") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u'_';
}

// The text of <si>: its <t>, or the <t> of its runs; phonetic runs are not text.
QString readItem(QXmlStreamReader &in)
{
    QString text;
    while (in.readNextStartElement()) {
        if (in.name() == u"t") {
            text += in.readElementText();
        } else if (in.name() == u"r") {
            // Runs are joined without a separator, "Hel" and "lo" giving "Hello"; their formatting
            // is skipped.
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

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        // A proper surrogate pair is copied whole. A lone half cannot be encoded in XML and falls
        // to the escape below.
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
            out += text[at];
            out += text[++at];
        } else if (QChar::isSurrogate(c) || !isKeptCharacter(c) || (c == u'_' && isEscape(text, at))) {
            out += escaped(c);
        } else {
            out += text[at];
        }
    }
    return out;
}

// Undoes escapeText in one pass. "_x005F_x0041_" gives "_" for its first seven characters, then
// "x0041_" is copied, so the result is the literal "_x0041_" and is not decoded again.
QString unescapeText(const QString &text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isEscape(text, at)) {
            out += QChar(QStringView(text).mid(at + 2, 4).toUShort(nullptr, 16));
            // Six here and one from the loop step over the seven characters of the escape.
            at += 6;
        } else {
            out += text[at];
        }
    }
    return out;
}

void SharedStrings::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"sst") {
        in.raiseError(QStringLiteral("очікувався елемент sst"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"si")
            m_items.append(unescapeText(readItem(in)));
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
        // Without this attribute a spreadsheet may drop the spaces at the ends. It has to be
        // written before the characters; the empty test guards front() and back().
        if (!item.isEmpty() && (item.front().isSpace() || item.back().isSpace()))
            out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        out.writeCharacters(escapeText(item));
        out.writeEndElement();
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
}

// Counts a reference on each call, also for a known text: "a", "b", "a" give 0, 1, 0, with three
// references and two items.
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
