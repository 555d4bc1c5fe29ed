/*
 * Measures texts in millimetres and breaks them into lines for a box. Widths come from Qt font
 * metrics bound to a tiny high-resolution image and are cached for each font. breakLines() does
 * the wrapping for both wrap() and fit(); fit() breaks at the asked size first, and only when
 * characters had to be cut does it look for a smaller size and break the text again.
 */
#include "platform/report/textmeasure.h"

#include "platform/report/linebreaks.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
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
    // 1200 dots an inch are 1200 / 0.0254 = 47244.09 dots a metre, rounded to the whole number
    // 47244 that QImage takes.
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

    // Makes the metrics of a font once and hands out the cached ones afterwards. The key must hold
    // each spec field that fontOf() reads, or two fonts would share widths. The reference stays
    // valid while the cache grows, since std::map does not move its entries.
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

namespace {

const QRegularExpression &lineBreak()
{
    // CR LF stands first so that it counts as one break; with a lone CR tried first, a CR LF would
    // give an extra empty line.
    static const QRegularExpression expression(QStringLiteral("\r\n|\n|\r"));
    return expression;
}

bool oneParagraph(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

// The word's pieces between its breaks, each with the hyphen it ends in.
QStringList piecesOf(const QString &word)
{
    QStringList pieces;
    qsizetype from = 0;
    for (const WordBreak &place : wordBreaks(word)) {
        pieces << word.mid(from, place.at - from) + (place.hyphen ? QStringLiteral("-") : QString());
        from = place.at;
    }
    pieces << word.mid(from);
    return pieces;
}

} // namespace

QStringList TextMeasure::wrap(const QString &text, const FontSpec &font, double width) const
{
    return breakLines(text, font, width, nullptr);
}

QStringList TextMeasure::breakLines(const QString &text, const FontSpec &font, double width, bool *cut) const
{
    // Most texts of a report fit their box: one measurement instead of one a word.
    if (oneParagraph(text) && this->width(text, font) <= width)
        return {text};
    QStringList lines;
    const auto fits = [&](const QString &line) { return this->width(line, font) <= width; };
    for (const QString &paragraph : text.split(lineBreak())) {
        QString line;
        for (const QString &word : wordsOf(paragraph)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined) || joined.isEmpty()) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line.clear();
            if (fits(word)) {
                line = word;
                continue;
            }
            // The longest run of pieces that fits with its hyphen ends each line.
            const std::vector<WordBreak> breaks = wordBreaks(word);
            qsizetype from = 0;
            // With breaks after 3 and 6 letters, the first turn compares letters 1-3 and their
            // hyphen with letters 1-6 and theirs, and ends a line only when the shorter fits and
            // the longer does not. A piece too wide on its own leaves `from` where it is, so the
            // rest of the word goes on to the loop over characters.
            for (size_t b = 0; b < breaks.size(); ++b) {
                const bool last = b + 1 == breaks.size();
                const QString piece =
                    word.mid(from, breaks[b].at - from) + (breaks[b].hyphen ? QStringLiteral("-") : QString());
                const QString longer = last ? word.mid(from)
                                            : word.mid(from, breaks[b + 1].at - from)
                        + (breaks[b + 1].hyphen ? QStringLiteral("-") : QString());
                if (fits(longer) || !fits(piece))
                    continue;
                lines << piece;
                from = breaks[b].at;
            }
            // Takes what is left after the last break used; if it fits, it becomes the open line,
            // which the next word may join. The test for an empty line lets one character through
            // however narrow the box is, so no empty lines are added here.
            for (const QChar c : QStringView(word).mid(from)) {
                if (!line.isEmpty() && !fits(line + c)) {
                    lines << line;
                    line.clear();
                    if (cut)
                        *cut = true;
                }
                line += c;
            }
        }
        lines << line;
    }
    return lines;
}

TextMeasure::Fitted TextMeasure::fit(const QString &text, const FontSpec &font, double width) const
{
    // Only a text that wrap had to cut between characters measures again.
    bool cut = false;
    QStringList wrapped = breakLines(text, font, width, &cut);
    if (!cut)
        return {font, std::move(wrapped)};
    QStringList tooWide;
    for (const QString &paragraph : text.split(lineBreak())) {
        for (const QString &word : wordsOf(paragraph)) {
            if (this->width(word, font) <= width)
                continue;
            for (const QString &piece : piecesOf(word)) {
                if (this->width(piece, font) > width)
                    tooWide << piece;
            }
        }
    }
    FontSpec fitted = font;
    if (!tooWide.isEmpty()) {
        const auto widest = [&] {
            double most = 0;
            for (const QString &piece : tooWide)
                most = std::max(most, this->width(piece, fitted));
            return most;
        };
        // Widths grow with the size, unhinted, nearly in proportion.
        const double tenths = std::floor(font.pointSize * width / widest() * 10);
        // At 10 pt, with a box of 20 mm and a widest piece of 23 mm, 10 * 20 / 23 * 10 = 86.96 is
        // floored to 86 tenths, so 8.6 pt is tried. The loop then measures at that size and steps
        // to 8.5 and on while a piece is still too wide.
        fitted.pointSize = std::max(kSmallestPoints, tenths / 10);
        while (fitted.pointSize > kSmallestPoints && widest() > width)
            fitted.pointSize = std::max(kSmallestPoints, std::round(fitted.pointSize * 10 - 1) / 10);
    }
    return {fitted, breakLines(text, fitted, width, nullptr)};
}

} // namespace report
