#include "platform/xlsx/stylespart_p.h"

#include "platform/xlsx/xmlstream_p.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

constexpr int shortDate = 14;

} // namespace

void StylesPart::read(QXmlStreamReader &in)
{
    if (!in.readNextStartElement() || in.name() != u"styleSheet") {
        in.raiseError(QStringLiteral("очікувався елемент styleSheet"));
        return;
    }
    while (in.readNextStartElement()) {
        if (in.name() == u"numFmts") {
            while (in.readNextStartElement()) {
                if (in.name() == u"numFmt")
                    m_numberFormats[in.attributes().value(QLatin1StringView("numFmtId")).toInt()] =
                        in.attributes().value(QLatin1StringView("formatCode")).toString();
                in.skipCurrentElement();
            }
        } else if (in.name() == u"cellXfs") {
            while (in.readNextStartElement()) {
                Format format;
                format.numberFormat = in.attributes().value(QLatin1StringView("numFmtId")).toInt();
                QXmlStreamWriter copy(&format.xml);
                copyElement(in, copy);
                m_formats.push_back(format);
            }
        } else {
            in.skipCurrentElement();
        }
    }
}

void StylesPart::write(QXmlStreamReader &original, QXmlStreamWriter &out) const
{
    const auto writeFormats = [&](QXmlStreamReader *in, QXmlStreamWriter &w) {
        w.writeStartElement(QStringLiteral("cellXfs"));
        w.writeAttribute(QStringLiteral("count"), QString::number(m_formats.size() + m_added.size()));
        if (in) {
            while (in->readNextStartElement())
                copyElement(*in, w);
        }
        for (const QByteArray &xml : m_added) {
            QXmlStreamReader added(xml);
            added.setNamespaceProcessing(false);
            if (added.readNextStartElement())
                copyElement(added, w);
        }
        w.writeEndElement();
    };
    static const QStringList order = {QStringLiteral("numFmts"),      QStringLiteral("fonts"),
                                      QStringLiteral("fills"),        QStringLiteral("borders"),
                                      QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"),
                                      QStringLiteral("cellStyles"),   QStringLiteral("dxfs"),
                                      QStringLiteral("tableStyles"),  QStringLiteral("colors"),
                                      QStringLiteral("extLst")};
    rewriteRootChildren(original, out, order, {{QStringLiteral("cellXfs"), writeFormats}});
}

bool StylesPart::isDateFormat(int numberFormat) const
{
    if ((numberFormat >= 14 && numberFormat <= 22) || (numberFormat >= 45 && numberFormat <= 47))
        return true;
    const auto found = m_numberFormats.find(numberFormat);
    if (found == m_numberFormats.end())
        return false;
    // Quoted text, escaped characters and [colour] parts are not date letters.
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\\.|\[[^\]]*\])"));
    QString code = found->second;
    code.remove(literals);
    return code.contains(QRegularExpression(QStringLiteral("[dmyDMY]")));
}

int StylesPart::dateStyle(int style)
{
    if (style < 0 || style >= int(m_formats.size()))
        style = 0;
    if (m_formats.empty() || isDateFormat(m_formats[style].numberFormat))
        return m_formats.empty() ? 0 : style;
    const auto known = m_dateOf.find(style);
    if (known != m_dateOf.end())
        return known->second;

    QXmlStreamReader in(m_formats[style].xml);
    in.setNamespaceProcessing(false);
    in.readNextStartElement();
    QByteArray xml;
    QXmlStreamWriter out(&xml);
    out.writeStartElement(in.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : in.attributes()) {
        if (attribute.qualifiedName() != u"numFmtId" && attribute.qualifiedName() != u"applyNumberFormat")
            out.writeAttribute(attribute);
    }
    out.writeAttribute(QStringLiteral("numFmtId"), QString::number(shortDate));
    out.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    while (in.readNextStartElement())
        copyElement(in, out);
    out.writeEndElement();

    m_added.push_back(xml);
    const int added = int(m_formats.size() + m_added.size()) - 1;
    m_dateOf[style] = added;
    return added;
}

} // namespace xlsx
