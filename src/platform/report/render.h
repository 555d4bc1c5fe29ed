#pragma once

#include "platform/report/pages.h"

#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace report {

class TextMeasure;

// Draws laid-out pages: each text at its baseline, aligned in its box, in
// its own face; rules and frames with their widths. Millimetres become the
// device's dots by its resolution; the page's top left corner is the
// device's origin.
//
//     report::writePdf(document, path);            // throws qz::Error
//     report::PageRenderer().draw(painter, document.pages[0]);
class PageRenderer {
public:
    PageRenderer();
    ~PageRenderer();

    void draw(QPainter &painter, const Page &page) const;

private:
    std::unique_ptr<TextMeasure> m_measure;
};

// Every face the document asks for resolves to the family asked for, else a
// qz::Error naming the face; printing and the PDF never substitute another.
void checkFonts(const LaidOutDocument &document);

// The document onto a printer or a PDF writer, one page of the device per
// page, each of the page's size and orientation, without margins. Checks
// the fonts first, so that nothing is printed when one is missing.
void print(const LaidOutDocument &document, QPagedPaintDevice &device);

// The document as a PDF file with its title and the faces embedded. Nothing
// is written when a face is missing; a file that cannot be written is a
// qz::Error naming it.
void writePdf(const LaidOutDocument &document, const QString &path);

} // namespace report
