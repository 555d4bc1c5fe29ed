/*
 * Keeps the styles of a workbook: reads the style document, hands out indexes of cell formats, and
 * writes the document back with what was added. read() must come first, because the ids of new
 * fonts, borders and formats continue the counts it takes. Additions go only to the end of their
 * lists, so indexes already stored in cells stay valid. addStyle() builds a format from a number
 * format, a font and a border, each reused when known, while dateStyle() derives one from an
 * existing format. write() takes the original document again and puts the added elements after its
 * own.
 */
#include "platform/xlsx/stylespart_p.h"

#include "platform/xlsx/workbook.h"
#include "platform/xlsx/xmlstream_p.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace xlsx {

namespace {

constexpr int shortDate = 14;
// The lowest id a new format code may get; numberFormatId goes higher when the document already
// uses this one or a greater one.
constexpr int firstCustomFormat = 164;

// The built-in number formats whose look does not hang on the reader's locale.
const std::map<QString, int> &builtInFormats()
{
    // A code found here is used by its id alone, and no numFmt element is written for it.
    static const std::map<QString, int> formats = {
        {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1},         {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3},   {QStringLiteral("#,##0.00"), 4},  {QStringLiteral("0%"), 9},
        {QStringLiteral("0.00%"), 10},  {QStringLiteral("0.00E+00"), 11}, {QStringLiteral("@"), 49},
    };
    return formats;
}

QByteArray elementXml(const std::function<void(QXmlStreamWriter &)> &write)
{
    // The result is a fragment with one root element and no XML declaration, which writeList later
    // parses and copies into the document.
    QByteArray xml;
    QXmlStreamWriter out(&xml);
    write(out);
    out.writeEndDocument(); // closes an empty element written last
    return xml;
}

// Writes the list `name` anew: the children of `original` (nullptr when the document has
// none), then the elements `added`, and the count of them all.
void writeList(QXmlStreamReader *original, QXmlStreamWriter &out, const QString &name, size_t count,
               const std::vector<QByteArray> &added)
{
    out.writeStartElement(name);
    out.writeAttribute(QStringLiteral("count"), QString::number(count));
    if (original) {
        // The old count is left out because the new one is already written; an element with the
        // same attribute twice would not be well-formed.
        for (const QXmlStreamAttribute &attribute : original->attributes()) {
            if (attribute.qualifiedName() != u"count")
                out.writeAttribute(attribute);
        }
        // `original` stands on the list's start tag, and the loop ends at its end tag. The
        // children keep their order, since cells and formats refer to them by position.
        while (original->readNextStartElement())
            copyElement(*original, out);
    }
    for (const QByteArray &xml : added) {
        QXmlStreamReader in(xml);
        // A fragment does not carry the namespace declarations of the document's root, so with
        // namespace processing on, a prefixed name in it would be an error.
        in.setNamespaceProcessing(false);
        if (in.readNextStartElement())
            copyElement(in, out);
    }
    out.writeEndElement();
}

} // namespace

void StylesPart::read(QXmlStreamReader &in)
{
    // A wrong root is reported through the reader's error state, and nothing is stored.
    if (!in.readNextStartElement() || in.name() != u"styleSheet") {
        in.raiseError(QStringLiteral("очікувався елемент styleSheet"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"numFmts") {
            while (in.readNextStartElement()) {
                // When an id occurs twice, the later code replaces the earlier one.
                if (in.name() == u"numFmt")
                    m_numberFormats[in.attributes().value(QLatin1StringView("numFmtId")).toInt()] =
                        in.attributes().value(QLatin1StringView("formatCode")).toString();
                in.skipCurrentElement();
            }
        } else if (in.name() == u"fonts") {
            while (in.readNextStartElement()) {
                // Only the first font, index 0, is kept in full, as the base for the fonts fontId
                // builds. The others are just counted, so that the added ones can be numbered
                // after them.
                if (m_readFonts++ == 0) {
                    QXmlStreamWriter copy(&m_defaultFont);
                    copyElement(in, copy);
                } else {
                    in.skipCurrentElement();
                }
            }
        } else if (in.name() == u"borders") {
            while (in.readNextStartElement()) {
                ++m_readBorders;
                in.skipCurrentElement();
            }
        } else if (in.name() == u"cellXfs") {
            while (in.readNextStartElement()) {
                Format format;
                // The id is read before copyElement moves the reader past the start tag. Without a
                // numFmtId it is 0, the General format.
                format.numberFormat = in.attributes().value(QLatin1StringView("numFmtId")).toInt();
                QXmlStreamWriter copy(&format.xml);
                copyElement(in, copy);
                m_formats.push_back(format);
            }
            // Marks the border between the formats of the document and those added later; write()
            // appends only the ones from here on.
            m_readFormats = m_formats.size();
        } else {
            in.skipCurrentElement();
        }
    }
}

void StylesPart::write(QXmlStreamReader &original, QXmlStreamWriter &out) const
{
    // The writers hold references to the vectors of this function, so they can only run before it
    // returns, in rewriteRootChildren at its end.
    std::map<QString, ChildWriter> lists;
    std::vector<QByteArray> formats;
    for (size_t index = m_readFormats; index < m_formats.size(); ++index)
        formats.push_back(m_formats[index].xml);
    // This list is registered even when nothing was added; the other lists are registered only
    // when they have additions.
    lists[QStringLiteral("cellXfs")] = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        writeList(in, w, QStringLiteral("cellXfs"), m_formats.size(), formats);
    };
    std::vector<QByteArray> numberFormats;
    for (const int id : m_addedNumberFormats) {
        numberFormats.push_back(elementXml([&](QXmlStreamWriter &w) {
            w.writeEmptyElement(QStringLiteral("numFmt"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
            w.writeAttribute(QStringLiteral("formatCode"), m_numberFormats.at(id));
        }));
    }
    // The count is the size of m_numberFormats, which holds the read codes and the added ones
    // together; only the added ones are passed on as new elements.
    if (!numberFormats.empty()) {
        lists[QStringLiteral("numFmts")] = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
            writeList(in, w, QStringLiteral("numFmts"), m_numberFormats.size(), numberFormats);
        };
    }
    if (!m_addedFonts.empty()) {
        lists[QStringLiteral("fonts")] = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
            writeList(in, w, QStringLiteral("fonts"), m_readFonts + m_addedFonts.size(), m_addedFonts);
        };
    }
    std::vector<QByteArray> borders;
    // One thin border serves all bordered styles. As the only border added, it lands at index
    // m_readBorders, the id thinBorderId gave out.
    if (m_thinBorder) {
        borders.push_back(elementXml([](QXmlStreamWriter &w) {
            w.writeStartElement(QStringLiteral("border"));
            for (const char *side : {"left", "right", "top", "bottom"}) {
                w.writeStartElement(QString::fromLatin1(side));
                w.writeAttribute(QStringLiteral("style"), QStringLiteral("thin"));
                w.writeEmptyElement(QStringLiteral("color"));
                w.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
                // Ends the side; `color` was written as an empty element and needs no end of its
                // own.
                w.writeEndElement();
            }
            w.writeEmptyElement(QStringLiteral("diagonal"));
            w.writeEndElement();
        }));
        lists[QStringLiteral("borders")] = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
            writeList(in, w, QStringLiteral("borders"), m_readBorders + borders.size(), borders);
        };
    }
    // The format prescribes the order of these children, so a list the document did not have must
    // go into its proper place, not at the end.
    static const QStringList order = {QStringLiteral("numFmts"),      QStringLiteral("fonts"),
                                      QStringLiteral("fills"),        QStringLiteral("borders"),
                                      QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"),
                                      QStringLiteral("cellStyles"),   QStringLiteral("dxfs"),
                                      QStringLiteral("tableStyles"),  QStringLiteral("colors"),
                                      QStringLiteral("extLst")};
    rewriteRootChildren(original, out, order, lists);
}

bool StylesPart::isDateFormat(int numberFormat) const
{
    // These built-in ids stand for date and time formats and usually have no numFmt element, so
    // they are recognised by number.
    if ((numberFormat >= 14 && numberFormat <= 22) || (numberFormat >= 45 && numberFormat <= 47))
        return true;
    const auto found = m_numberFormats.find(numberFormat);
    if (found == m_numberFormats.end())
        return false;
    // Quoted text, escaped characters and [colour] parts are not date letters.
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\\.|\[[^\]]*\])"));
    // Works on a copy, since the stored code must stay whole. For [Red]0 only 0 is left, so the
    // "d" of the colour does not count, while dd.mm.yyyy still has its letters.
    QString code = found->second;
    code.remove(literals);
    return code.contains(QRegularExpression(QStringLiteral("[dmyDMY]")));
}

int StylesPart::dateStyle(int style)
{
    // An unknown style is treated as style 0. If there are no formats at all, the next check
    // returns before anything is indexed.
    if (style < 0 || style >= int(m_formats.size()))
        style = 0;
    if (m_formats.empty())
        return 0;
    // Remembers the answer for each style, so writing many dates into cells of one style adds a
    // single format.
    const auto known = m_dateOf.find(style);
    if (known != m_dateOf.end())
        return known->second;
    // A style that shows dates already is its own date style and keeps its particular look.
    if (isDateFormat(m_formats[style].numberFormat)) {
        m_dateOf[style] = style;
        return style;
    }

    // The new format is a copy of the old xf element with another number format: font, fill,
    // border and children such as the alignment are carried over.
    QXmlStreamReader in(m_formats[style].xml);
    in.setNamespaceProcessing(false);
    in.readNextStartElement();
    QByteArray xml;
    QXmlStreamWriter out(&xml);
    out.writeStartElement(in.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : in.attributes()) {
        // Both attributes are written anew below; copying them too would put each in the element
        // twice.
        if (attribute.qualifiedName() != u"numFmtId" && attribute.qualifiedName() != u"applyNumberFormat")
            out.writeAttribute(attribute);
    }
    out.writeAttribute(QStringLiteral("numFmtId"), QString::number(shortDate));
    out.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    while (in.readNextStartElement())
        copyElement(in, out);
    out.writeEndElement();

    // Formats are only ever appended, and write() keeps their order, so the position in m_formats
    // is also the index in the written cellXfs.
    m_formats.push_back({shortDate, xml});
    const int added = int(m_formats.size()) - 1;
    m_dateOf[style] = added;
    return added;
}

int StylesPart::numberFormatId(const QString &code)
{
    // No code means General, whose id is 0.
    if (code.isEmpty())
        return 0;
    const auto builtIn = builtInFormats().find(code);
    if (builtIn != builtInFormats().end())
        return builtIn->second;
    // A code the document or an earlier call has defined is reused; of several ids with the same
    // code the lowest wins.
    for (const auto &[id, known] : m_numberFormats) {
        if (known == code)
            return id;
    }
    // One above the greatest known id, but not below firstCustomFormat: with 164 and 165 known the
    // new id is 166, with only 20 known it is 164.
    const int id = std::max(firstCustomFormat, m_numberFormats.empty() ? 0 : m_numberFormats.rbegin()->first + 1);
    m_numberFormats[id] = code;
    // m_numberFormats makes the code findable by later calls and isDateFormat; this list tells
    // write() which ids the document does not have yet.
    m_addedNumberFormats.push_back(id);
    return id;
}

int StylesPart::fontId(const CellStyle &style)
{
    // Nothing differs from the default font, so its index 0 will do. A size of 0 or less means
    // "keep the default size".
    if (!style.bold && !style.italic && style.fontSize <= 0)
        return 0;
    const QString look = QStringLiteral("%1|%2|%3").arg(int(style.bold)).arg(int(style.italic)).arg(style.fontSize);
    const auto known = m_fontOf.find(look);
    if (known != m_fontOf.end())
        return known->second;
    const QByteArray xml = elementXml([&](QXmlStreamWriter &out) {
        out.writeStartElement(QStringLiteral("font"));
        if (style.bold)
            out.writeEmptyElement(QStringLiteral("b"));
        if (style.italic)
            out.writeEmptyElement(QStringLiteral("i"));
        if (style.fontSize > 0) {
            out.writeEmptyElement(QStringLiteral("sz"));
            out.writeAttribute(QStringLiteral("val"), QString::number(style.fontSize));
        }
        // The rest of the default font, such as its name and colour, is taken over. Its own b and
        // i are dropped, so the style alone decides on them, and its sz only when a size is given.
        // Asking for bold at 14 over a default of 11 gives b, sz 14 and the remaining children. If
        // no font was read, only the requested elements are written.
        QXmlStreamReader in(m_defaultFont);
        in.setNamespaceProcessing(false);
        if (in.readNextStartElement()) {
            while (in.readNextStartElement()) {
                const bool replaced =
                    in.name() == u"b" || in.name() == u"i" || (in.name() == u"sz" && style.fontSize > 0);
                if (replaced)
                    in.skipCurrentElement();
                else
                    copyElement(in, out);
            }
        }
        out.writeEndElement();
    });
    m_addedFonts.push_back(xml);
    // Indexes count from 0: after 5 read fonts the first added one gets 5, the next 6.
    const int id = m_readFonts + int(m_addedFonts.size()) - 1;
    m_fontOf[look] = id;
    return id;
}

int StylesPart::thinBorderId()
{
    // The index is fixed at the first request; its being set is also what makes write() add the
    // border.
    if (!m_thinBorder)
        m_thinBorder = m_readBorders;
    return *m_thinBorder;
}

int StylesPart::addStyle(const CellStyle &style)
{
    // The key covers each field that shapes the format; a new field of CellStyle must be added
    // here, or two different looks would share one index. The number format stays the last arg(),
    // because a code with "%" and a digit in it would be taken for a placeholder by a later one.
    const QString look = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                             .arg(int(style.bold))
                             .arg(int(style.italic))
                             .arg(style.fontSize)
                             .arg(int(style.border))
                             .arg(int(style.wrap))
                             .arg(int(style.align))
                             .arg(int(style.centerVertically))
                             .arg(style.numberFormat);
    // Knows only the styles added through this method; a format read from the document with the
    // same look is not searched for.
    const auto known = m_lookOf.find(look);
    if (known != m_lookOf.end())
        return known->second;

    const int numberFormat = numberFormatId(style.numberFormat);
    const int font = fontId(style);
    const int border = style.border ? thinBorderId() : 0;
    static const std::map<CellStyle::Align, QString> horizontal = {{CellStyle::Align::Left, QStringLiteral("left")},
                                                                   {CellStyle::Align::Center, QStringLiteral("center")},
                                                                   {CellStyle::Align::Right, QStringLiteral("right")}};
    // The alignment element is written only when something in it differs from the default.
    const bool aligned = style.align != CellStyle::Align::General || style.centerVertically || style.wrap;
    const QByteArray xml = elementXml([&](QXmlStreamWriter &out) {
        out.writeStartElement(QStringLiteral("xf"));
        out.writeAttribute(QStringLiteral("numFmtId"), QString::number(numberFormat));
        out.writeAttribute(QStringLiteral("fontId"), QString::number(font));
        out.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
        out.writeAttribute(QStringLiteral("borderId"), QString::number(border));
        out.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        // The apply flags go along only with ids other than 0, the defaults.
        if (numberFormat != 0)
            out.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        if (font != 0)
            out.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        if (border != 0)
            out.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        if (aligned) {
            out.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            out.writeEmptyElement(QStringLiteral("alignment"));
            // General has no entry in `horizontal`, so at() would throw for it; leaving the
            // attribute out is what gives general alignment.
            if (style.align != CellStyle::Align::General)
                out.writeAttribute(QStringLiteral("horizontal"), horizontal.at(style.align));
            if (style.centerVertically)
                out.writeAttribute(QStringLiteral("vertical"), QStringLiteral("center"));
            if (style.wrap)
                out.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
        }
        out.writeEndElement();
    });
    // The number format is stored beside the XML, so dateStyle can judge the new style without
    // parsing it.
    m_formats.push_back({numberFormat, xml});
    const int added = int(m_formats.size()) - 1;
    m_lookOf[look] = added;
    return added;
}

} // namespace xlsx
