/*
 * Maps between the three schedule kinds, the texts of their kind box and the SK row codes. The
 * table in kindCodes ties a kind to its codes and kindOfRowCode searches it backwards;
 * fundOfRowCode and the two row code tests spell the codes out themselves, so a new code has to be
 * entered in each place.
 */
#include "common/schedulekinds.h"

#include "platform/core/error.h"

namespace common {

const QStringList &kindItems()
{
    static const QStringList items = {QStringLiteral("1 - асигнування"), QStringLiteral("2 - надання кредитів"),
                                      QStringLiteral("3 - повернення кредитів ")};
    return items;
}

int kindOfText(const QString &text)
{
    // An empty text gives 0 and a first character that is no digit gives -1, so both fail the
    // range check.
    const int kind = text.isEmpty() ? 0 : text.front().digitValue();
    if (kind < 1 || kind > 3)
        throw qz::Error(QStringLiteral("Невідомий вид розпису: %1").arg(text));
    return kind;
}

QString fundOfRowCode(qint64 sk)
{
    switch (sk) {
    case 11:
    case 22:
    case 24:
        return QStringLiteral("загальний");
    case 12:
    case 23:
    case 25:
        return QStringLiteral("спеціальний");
    case 10:
    case 20:
    case 21:
        return QStringLiteral("загальний і спеціальний");
    default:
        return QString::number(sk);
    }
}

bool isAnnualRowCode(qint64 sk)
{
    return sk == 10 || sk == 20 || sk == 21;
}

bool isMonthlyRowCode(qint64 sk)
{
    return sk == 11 || sk == 12 || (sk >= 22 && sk <= 25);
}

KindCodes kindCodes(int kind)
{
    static const KindCodes codes[] = {{10, 11, 12}, {20, 22, 23}, {21, 24, 25}};
    // The index is not checked: kind must be 1 to 3, which is what kindOfText returns.
    return codes[kind - 1];
}

int kindOfRowCode(qint64 sk)
{
    for (int kind = 1; kind <= 3; ++kind) {
        const KindCodes codes = kindCodes(kind);
        if (sk == codes.annual || sk == codes.generalPlan || sk == codes.specialPlan)
            return kind;
    }
    return 0;
}

} // namespace common
