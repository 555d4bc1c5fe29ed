/*
 * Turns raw field values of an exchange file's row into the text and codes that the forms print.
 * The functions keep no state between calls and can be used in any order. Where toLongLong does
 * the reading, a null or unreadable number counts as 0.
 */
#include "distributions/prints/printvalues.h"

#include "common/amounts.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/textroutines.h"
#include "platform/data/money.h"

#include <QDate>
#include <QVariant>

namespace distributions {

namespace {

bool isSpecialOrderFund(qint64 sk)
{
    return sk >= 6 && sk <= 9;
}

} // namespace

QString zeroFill(const QVariant &code, int width)
{
    return common::PadLeft(documents::numberText(code).trimmed(), width, QLatin1Char('0'));
}

QString programmeCode(const QVariant &kpk)
{
    const QString code = zeroFill(kpk, 7);
    // The length test keeps codes longer than seven digits whole and makes at(2) valid. A code of
    // 2 fills to 0000002, has 0 in third place and prints as 0002.
    return code.size() == 7 && code.at(2) == QLatin1Char('0') ? code.mid(3) : code;
}

QString printedFund(const QVariant &sk)
{
    const qint64 fund = sk.toLongLong();
    if (fund == 1)
        return QStringLiteral("0");
    if (fund == 6 || fund == 7)
        return QStringLiteral("1");
    return documents::numberText(sk);
}

QString accountOrIban(const QVariant &account, const QVariant &iban)
{
    const QString text = documents::textOf(account).trimmed();
    // Trimming comes first, so an account of spaces, or a 0 with spaces around it, gives way to
    // the IBAN, while 00 counts as an account.
    if (text.isEmpty() || text == QLatin1String("0"))
        return documents::textOf(iban).trimmed();
    return text;
}

qint64 territoryCode(const QVariant &utrv, const QVariant &vtrv)
{
    // Distinct only while VTRV stays below 100: 5 and 12 give 512, and so would 4 and 112.
    return utrv.toLongLong() * 100 + vtrv.toLongLong();
}

QString territoryName(const QString &cxRiv, const QVariant &nra, const QVariant &nob)
{
    if (cxRiv != QLatin1String("2") && cxRiv != QLatin1String("3"))
        return documents::textOf(nob);
    const QString district = documents::textOf(nra);
    return common::FixUkrLettersPrint(district.trimmed().isEmpty() ? documents::textOf(nob) : district);
}

QString dateText(const QDate &date)
{
    // An invalid QDate has month 0, which would index the month names at -1.
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3 р.")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(common::MonthNamesGen().at(date.month() - 1))
        .arg(date.year());
}

QString distributionDateLine(const QDate &date, const QVariant &nrgl)
{
    return documents::dateLine(date, QStringLiteral("від "),
                               QStringLiteral(" року № ") + documents::textOf(nrgl).trimmed());
}

QString wordsOf(data::Money amount)
{
    if (amount.isNegative())
        return QStringLiteral("Мінус ") + common::MoneyToWords(-amount);
    return common::MoneyToWords(amount);
}

QString orderFundLine(const QVariant &sk)
{
    return isSpecialOrderFund(sk.toLongLong())
        ? QStringLiteral("про виділення коштів спеціального фонду місцевих бюджетів з рахунка №")
        : QStringLiteral("про виділення коштів загального фонду місцевих бюджетів з рахунка №");
}

QString orderAccountHead(const QVariant &sk)
{
    // The split differs from that of orderFundLine, so the two cannot share one test: fund 3 takes
    // the general fund's line there but the special account's head here.
    const qint64 fund = sk.toLongLong();
    return fund == 0 || fund == 1
        ? QStringLiteral("Номер особового рахунка/ реєстраційного рахунка головного розпорядника бюджетних коштів "
                         "(розпорядника бюджетних коштів нижчого рівня)")
        : QStringLiteral("Номер особового рахунка/ спеціального реєстраційного рахунка головного розпорядника "
                         "бюджетних коштів (розпорядника бюджетних коштів нижчого рівня)");
}

} // namespace distributions
