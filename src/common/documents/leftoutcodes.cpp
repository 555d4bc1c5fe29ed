/*
 * Gathers the amounts a form leaves out by code, then turns the gathered list into a printed note.
 * addLeftOut keeps the list sorted, leftOutText formats it, and addLeftOutNote puts the text ahead
 * of the form's summary.
 */
#include "common/documents/leftoutcodes.h"

#include "platform/data/numberformat.h"
#include "platform/report/report.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace documents {

void addLeftOut(LeftOutCodes &codes, qint64 code, const data::Money &amount)
{
    const auto at = std::lower_bound(codes.begin(), codes.end(), code,
                                     [](const LeftOutCode &entry, qint64 value) { return entry.code < value; });
    // With entries 2210 and 2240, an amount for 2230 is inserted before 2240, and a second amount
    // for 2230 joins that entry.
    if (at != codes.end() && at->code == code)
        at->amount += amount;
    else
        codes.insert(at, LeftOutCode{code, amount});
}

QString leftOutText(const LeftOutCodes &codes)
{
    if (codes.empty())
        return QString();
    const data::NumberFormat format = data::NumberFormat::parse(u"#,##0.00");
    QStringList parts;
    for (const LeftOutCode &entry : codes)
        parts << QStringLiteral("%1 — %2 грн").arg(entry.code).arg(format.apply(entry.amount));
    return QStringLiteral("Не включено до форми (у формі немає рядків цих кодів): ") + parts.join(QStringLiteral("; "));
}

void addLeftOutNote(report::Report &form, const LeftOutCodes &codes, double width)
{
    const QString text = leftOutText(codes);
    if (text.isEmpty())
        return;
    report::Band note(u"leftOut", 6);
    note.add(report::Element::label(QStringLiteral("leftOut"), {0, 1, width, 4}, text).bold());
    // The old summary has to move in as a child before the note takes its place, or its content
    // would be lost.
    if (form.summary)
        note.addChild(std::move(*form.summary));
    form.summary = std::move(note);
}

} // namespace documents
