#pragma once

// Reads PDF files back with poppler-utils, the way a reader other than ours
// sees them: the document's facts, its fonts, its text and its words' boxes.

#include "platform/report/pages.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// The program's standard output; a failed run (missing program, non-zero
// exit) is an empty text and a test failure.
QString runPoppler(const QString &program, const QStringList &arguments);

struct PdfFont {
    QString name; // without the subset prefix "ABCDEF+"
    QString type;
    bool embedded = false;
};
std::vector<PdfFont> pdfFonts(const QString &pdf);

struct PdfWord {
    QRectF box; // mm from the page's top left corner
    QString text;
};
struct PdfPage {
    QSizeF size; // mm
    std::vector<PdfWord> words;
};
// The words of every page with their boxes, as pdftotext -bbox-layout finds them.
std::vector<PdfPage> pdfWords(const QString &pdf);

// The page's words read line by line, top to bottom: the words whose
// middles stand at one height, left to right, joined by a blank.
QStringList pdfLines(const PdfPage &page);

// Writes the document as a PDF at `pdf` and reads its words back: each
// page's words that pdftotext reads other than the texts of the page print
// them, "page N: word" (the words of two neighbouring texts run together
// read as one). Empty when every page reads word for word as printed.
QStringList wordsReadOtherwise(const report::LaidOutDocument &document, const QString &pdf);

} // namespace testsupport
