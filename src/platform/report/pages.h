#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace report {

// The faces the reports print with: Liberation Serif for texts, Liberation
// Sans and Liberation Sans Narrow for figures. A font is asked for by family
// name; printing refuses a face the system does not resolve to it.
struct FontSpec {
    QString family = QStringLiteral("Liberation Serif");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

enum class HAlign { Left, Center, Right };

// One line of text, already broken: printed as it is at its box's baseline,
// aligned in the box's width, never wrapped again.
struct TextRun {
    QRectF box; // mm from the page's top left corner
    QString text;
    FontSpec font;
    HAlign align = HAlign::Left;
    QString band;    // the band it was printed by, for tests and diagnostics
    QString element; // the element's name
};

struct Rule {
    QLineF line;        // mm
    double width = 0.2; // mm
};

struct Frame {
    QRectF box;         // mm
    double width = 0.2; // mm
};

// A laid-out page: everything placed in millimetres; what the preview, the
// printer and the PDF writer draw, and what the tests read.
struct Page {
    QSizeF size; // mm, A4 portrait 210 × 297
    std::vector<TextRun> texts;
    std::vector<Rule> rules;
    std::vector<Frame> frames;
};

// The pages of one run, of one report or of several one after the other.
struct LaidOutDocument {
    QString title;
    QString fileName;      // offered when it is saved, without a suffix; empty: the title
    int initialZoom = 100; // percent, as the preview opens
    std::vector<Page> pages;
};

} // namespace report
