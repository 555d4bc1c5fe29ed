/*
 * Picks the text runs of a laid-out document by band and element name and returns them as strings
 * to compare.
 */
#include "support/laidouttexts.h"

#include <map>

namespace testsupport {

QStringList linesOf(const report::LaidOutDocument &document, const QString &band, const QString &element)
{
    QStringList lines;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.band == band && run.element == element)
                lines << run.text;
        }
    }
    return lines;
}

QString textOf(const report::LaidOutDocument &document, const QString &band, const QString &element)
{
    return linesOf(document, band, element).join(QLatin1Char('\n'));
}

QStringList bandLines(const report::LaidOutDocument &document, const QString &band, const QStringList &elements)
{
    QStringList lines;
    for (const report::Page &page : document.pages) {
        // The map sorts by the top of the box, which puts the rows in order down the page. A new
        // map for each page keeps rows at equal heights on different pages apart.
        std::map<double, QStringList> rows;
        for (const report::TextRun &run : page.texts) {
            const int column = elements.indexOf(run.element);
            if (run.band != band || column < 0)
                continue;
            QStringList &cells = rows[run.box.top()];
            if (cells.isEmpty())
                cells = QStringList(elements.size(), QString());
            // Several runs of one element at the same height join without a separator: "12" and
            // "34" give "1234".
            cells[column] += run.text;
        }
        for (const auto &[top, cells] : rows)
            lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

} // namespace testsupport
