#include "platform/report/textmeasure.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <map>

namespace report {

namespace {

// Texts are measured on a device of this resolution, fine enough that
// rounding to its dots stays far below what a reader can see.
constexpr double kDotsPerInch = 1200;
constexpr double kMmPerDot = 25.4 / kDotsPerInch;

QImage measuringDevice()
{
    QImage image(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

QFont fontOf(const FontSpec &spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QString resolvedFamily(const FontSpec &spec)
{
    return QFontInfo(fontOf(spec)).family();
}

struct TextMeasure::Private {
    QImage device = measuringDevice();
    mutable std::map<std::tuple<QString, double, bool, bool>, QFontMetricsF> metrics;

    const QFontMetricsF &of(const FontSpec &spec) const
    {
        const auto key = std::make_tuple(spec.family, spec.pointSize, spec.bold, spec.italic);
        auto found = metrics.find(key);
        if (found == metrics.end())
            found = metrics.emplace(key, QFontMetricsF(fontOf(spec), &device)).first;
        return found->second;
    }
};

TextMeasure::TextMeasure()
    : d(std::make_unique<Private>())
{
}

TextMeasure::~TextMeasure() = default;

double TextMeasure::width(const QString &text, const FontSpec &font) const
{
    return d->of(font).horizontalAdvance(text) * kMmPerDot;
}

double TextMeasure::lineHeight(const FontSpec &font) const
{
    return d->of(font).lineSpacing() * kMmPerDot;
}

double TextMeasure::ascent(const FontSpec &font) const
{
    return d->of(font).ascent() * kMmPerDot;
}

QStringList TextMeasure::wrap(const QString &text, const FontSpec &font, double width) const
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Most texts of a report fit their box: one measurement instead of one a word.
    const bool oneParagraph = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (oneParagraph && this->width(text, font) <= width)
        return {text};
    QStringList lines;
    for (const QString &paragraph : text.split(lineBreak)) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (this->width(joined, font) <= width || joined.isEmpty()) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line.clear();
            for (const QChar c : word) {
                if (!line.isEmpty() && this->width(line + c, font) > width) {
                    lines << line;
                    line.clear();
                }
                line += c;
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace report
