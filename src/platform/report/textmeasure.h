#pragma once

#include "platform/report/pages.h"

#include <QStringList>

#include <memory>

class QFont;

namespace report {

// QFont of the spec, sized in points, hinting off so that widths measured
// here are the widths the PDF and the printer get.
QFont fontOf(const FontSpec &spec);
// The family the system resolves the spec to; printing checks it against
// spec.family.
QString resolvedFamily(const FontSpec &spec);

// Widths and line heights of texts in millimetres, as the layout breaks
// lines and the renderer places them. Needs a QGuiApplication.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();

    double width(const QString &text, const FontSpec &font) const;
    // The distance from one line's top to the next.
    double lineHeight(const FontSpec &font) const;
    // From a line's top to its baseline.
    double ascent(const FontSpec &font) const;
    // The text broken into lines no wider than `width`: at CR LF, LF or CR,
    // then between words (linebreaks.h: a figure is one word); a word wider
    // than the line at its syllables with a hyphen, and what still does not
    // fit between characters. An empty text is one empty line.
    QStringList wrap(const QString &text, const FontSpec &font, double width) const;

    // The lines of a text in a box `width` mm wide and the font they print
    // in: `font`, made smaller when a piece that wrap keeps whole (a figure,
    // a syllable with its hyphen, a word without syllables) is wider than the
    // box, so that the piece fits; in steps of a tenth of a point, never below
    // kSmallestPoints (below it a piece breaks between characters).
    struct Fitted {
        FontSpec font;
        QStringList lines;
    };
    Fitted fit(const QString &text, const FontSpec &font, double width) const;

    static constexpr double kSmallestPoints = 4;

private:
    // wrap's lines; *cut, when given, is set when a piece was broken
    // between characters.
    QStringList breakLines(const QString &text, const FontSpec &font, double width, bool *cut) const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
