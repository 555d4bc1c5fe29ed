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
    // then between words; a word wider than the line is broken between
    // characters. An empty text is one empty line.
    QStringList wrap(const QString &text, const FontSpec &font, double width) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
