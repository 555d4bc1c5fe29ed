/*
 * Turns a row of a deviation protocol into words and signs: one test of KPOL decides both the
 * row's caption and whether its amount is added or subtracted, while two independent helpers word
 * the notice's heading and its fund.
 */
#include "estimate_change_editors/protocols/deviationrules.h"

#include "common/documents/printtexts.h"
#include "platform/data/money.h"

#include <QDate>
#include <QVariant>

namespace estimate_change_editors {

namespace {

// A null or non-numeric KPOL converts to 0 as well, so such a row counts as the notice's.
bool isNoticeRow(const QVariant &kpol)
{
    return kpol.toLongLong() == 0;
}

} // namespace

QString rowKindText(const QVariant &kpol)
{
    return isNoticeRow(kpol) ? QStringLiteral("Довідка Мінфіну") : QStringLiteral("Зміни згідно довідки");
}

// A notice of 500 with changes of 200 and 100 gives the parts 500, -200 and -100, which sum to a
// deviation of 200.
data::Money deviationPart(const QVariant &kpol, const QVariant &amount)
{
    const data::Money money = documents::moneyOf(amount);
    return isNoticeRow(kpol) ? money : -money;
}

QString noticeLine(const QVariant &number, const QDate &date)
{
    return documents::dateLine(date, QStringLiteral("довідка № %1 від ").arg(documents::textOf(number)),
                               QStringLiteral("р."));
}

QString fundLine(qint64 sk)
{
    const bool general = sk == 11 || sk == 22 || sk == 24;
    return general ? QStringLiteral("загального фонду державного бюджету")
                   : QStringLiteral("спеціального фонду державного бюджету");
}

} // namespace estimate_change_editors
