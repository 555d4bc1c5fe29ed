/*
 * Runs the poppler command-line tools on a PDF and parses what they print into fonts, pages and
 * words. The tools go through runPoppler(), whose empty text after a failure leads to empty
 * results. pdfWords() turns the boxes into millimetres; pdfLines() regroups the words of a page
 * into lines, and wordsReadOtherwise() compares them with the document they were printed from.
 */
#include "support/poppler.h"

#include "platform/report/render.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {

// A PDF point is 1/72 inch and an inch 25.4 mm, so a width of 595 points is about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72;

double mmOf(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toDouble() * kMmPerPoint;
}

} // namespace

QString runPoppler(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The wait fails when the program cannot start or runs past 30 seconds; the exit status is
    // checked too, since a crashed process has no meaningful exit code.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.errorString().toStdString() << ' '
                      << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<PdfFont> pdfFonts(const QString &pdf)
{
    // name  type  encoding  emb sub uni  object ID; the type may hold blanks,
    // so the columns are read by the dashes under the heading.
    const QStringList lines = runPoppler(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines are the heading and its dashes; with fewer there is no table to read.
    if (lines.size() < 2)
        return {};
    std::vector<std::pair<qsizetype, qsizetype>> columns;
    static const QRegularExpression dashes(QStringLiteral("-+"));
    // Each run of dashes gives a column's start and length: "---- --" gives (0, 4) and (5, 2).
    for (auto match = dashes.globalMatch(lines[1]); match.hasNext();) {
        const auto m = match.next();
        columns.emplace_back(m.capturedStart(), m.capturedLength());
    }
    std::vector<PdfFont> fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const auto cell = [&](size_t column) {
            return lines[i].mid(columns.at(column).first, columns.at(column).second).trimmed();
        };
        QString name = cell(0);
        // A subset font has six letters and a plus before its name: "ABCDEF+Arial" becomes
        // "Arial".
        if (name.size() > 7 && name[6] == u'+')
            name = name.mid(7);
        fonts.push_back({name, cell(1), cell(3) == QLatin1String("yes")});
    }
    return fonts;
}

std::vector<PdfPage> pdfWords(const QString &pdf)
{
    QXmlStreamReader xml(
        runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
    std::vector<PdfPage> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.push_back({QSizeF(mmOf(a, "width"), mmOf(a, "height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const QRectF box(QPointF(mmOf(a, "xMin"), mmOf(a, "yMin")), QPointF(mmOf(a, "xMax"), mmOf(a, "yMax")));
            // The box is built first because readElementText() moves the reader on to the end of
            // the word's element.
            pages.back().words.push_back({box, xml.readElementText()});
        }
    }
    if (xml.hasError())
        ADD_FAILURE() << "pdftotext -bbox-layout: " << xml.errorString().toStdString();
    return pages;
}

QStringList pdfLines(const PdfPage &page)
{
    std::vector<PdfWord> words = page.words;
    // Sorting by the middle brings the words of one line together, which the single pass below
    // relies on.
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfWord &a, const PdfWord &b) { return a.box.center().y() < b.box.center().y(); });
    QStringList lines;
    for (size_t first = 0; first < words.size();) {
        // A word lower than half the first's height starts the next line.
        size_t end = first + 1;
        // Distances are measured from the line's first word, not the previous one, so small steps
        // cannot add up. With a first middle at 10 and a height of 4, a word at 11.9 joins the
        // line and one at 12 starts the next.
        while (end < words.size()
               && words[end].box.center().y() - words[first].box.center().y() < words[first].box.height() / 2)
            ++end;
        std::vector<PdfWord> line(words.begin() + qsizetype(first), words.begin() + qsizetype(end));
        std::sort(line.begin(), line.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfWord &word : line)
            texts << word.text;
        lines << texts.join(u' ');
        first = end;
    }
    return lines;
}

QStringList wordsReadOtherwise(const report::LaidOutDocument &document, const QString &pdf)
{
    report::writePdf(document, pdf);
    const std::vector<PdfPage> pages = pdfWords(pdf);
    // With unequal page counts the pages cannot be paired, so the counts are the whole answer.
    if (pages.size() != document.pages.size())
        return {QStringLiteral("%1 pages read, %2 printed").arg(pages.size()).arg(document.pages.size())};
    QStringList otherwise;
    for (size_t p = 0; p < pages.size(); ++p) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QStringList printed;
        // A run may hold several words, while pdftotext reports them singly, so it is split at its
        // blanks.
        for (const report::TextRun &run : document.pages[p].texts)
            printed << run.text.split(blanks, Qt::SkipEmptyParts);
        QStringList read;
        for (const PdfWord &word : pages[p].words)
            read << word.text;
        // set_difference() needs both lists sorted, and it counts repeats: a word read twice but
        // printed once is listed once.
        printed.sort();
        read.sort();
        QStringList extra;
        std::set_difference(read.cbegin(), read.cend(), printed.cbegin(), printed.cend(), std::back_inserter(extra));
        for (const QString &word : extra)
            otherwise << QStringLiteral("page %1: %2").arg(p + 1).arg(word);
    }
    return otherwise;
}

} // namespace testsupport
