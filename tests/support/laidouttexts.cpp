#include "support/laidouttexts.h"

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

} // namespace testsupport
