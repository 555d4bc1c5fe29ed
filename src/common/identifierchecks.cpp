#include "common/identifierchecks.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace common {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

int digitAt(QStringView text, qsizetype i)
{
    return text[i].unicode() - u'0';
}

// The control digit of an account: d = the MFO's first five characters and
// the account, every place's weight × digit taken mod 10 and summed, then
// ((sum + length of the account mod 10) × 7) mod 10. Weight 0 falls on the
// account's fifth place, the control digit itself. Nothing when d holds a
// non-digit or has more places than the weights.
std::optional<int> controlDigit(const QString &mfo, const QString &account, QStringView weights)
{
    const QString d = mfo.left(5) + account;
    if (d.size() > weights.size() || !allDigits(d))
        return std::nullopt;
    int sum = 0;
    for (qsizetype k = 0; k < d.size(); ++k)
        sum += digitAt(weights, k) * digitAt(d, k) % 10;
    return (sum + account.size() % 10) * 7 % 10;
}

constexpr QStringView kKeyWeights = u"137133713013713713713713";
constexpr QStringView kNumberWeights = u"1371337130137137137";

bool fifthIsControlDigit(const QString &mfo, const QString &account, QStringView weights)
{
    const std::optional<int> digit = controlDigit(mfo, account, weights);
    return digit && account.size() >= 5 && digitAt(account, 4) == *digit;
}

} // namespace

// Empty when the MFO's first five characters or the account hold a non-digit,
// or when they have more than 24 places together.
QString AccountKey(const QString &mfo, const QString &account)
{
    const std::optional<int> digit = controlDigit(mfo, account, kKeyWeights);
    return digit ? QString::number(*digit) : QString();
}

// Accounts of 5 to 18 characters.
bool CheckAccountKey(const QString &mfo, const QString &account)
{
    return account.size() >= 5 && account.size() <= 18 && fifthIsControlDigit(mfo, account, kKeyWeights);
}

// Accounts of 6 to 14 digits, an MFO of 5 digits or more.
bool CheckAccountNumber(const QString &mfo, const QString &account)
{
    return account.size() > 5 && account.size() <= 14 && mfo.size() > 4 && allDigits(mfo) && allDigits(account)
        && fifthIsControlDigit(mfo, account, kNumberWeights);
}

// ISO 7064 MOD 97-10: characters 5 to 29, the country letters and "00", the
// capital Latin letters as 10 to 35, other characters dropped; 98 minus the
// remainder of that number by 97, in two digits.
QString IbanCheckDigits(const QString &iban)
{
    const QString moved = iban.mid(4, 25) + iban.left(2) + QStringLiteral("00");
    int remainder = 0;
    for (QChar c : moved) {
        if (isDigit(c))
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        else if (c >= u'A' && c <= u'Z')
            remainder = (remainder * 100 + (c.unicode() - u'A' + 10)) % 97;
    }
    return QString::number(98 - remainder).rightJustified(2, u'0');
}

bool IsIban(QStringView text)
{
    // The letters compared one by one: an export tests every account it writes.
    return text.size() == 29 && text[0] == u'U' && text[1] == u'A';
}

bool IsNotIban(QStringView text)
{
    return !IsIban(text);
}

bool CheckIban(const QString &mfo, const QString &iban)
{
    return IsIban(iban) && iban.mid(4, 6) == mfo && iban.mid(2, 2) == IbanCheckDigits(iban);
}

// Characters 11 to 29 without their leading zeros.
QString AccountFromIban(const QString &iban)
{
    const QString account = iban.mid(10, 19);
    qsizetype start = 0;
    while (start < account.size() && account[start] == u'0')
        ++start;
    return account.mid(start);
}

// Eight digits whose last is the weighted sum of the others mod 11, mod 10.
// Codes from 30000001 to 59999999 weigh the first digit 7 and the next six 1
// to 6, other codes the seven digits 1 to 7; a sum of 10 mod 11 is taken again
// with every weight raised by 2.
bool CheckEdrpou(const QString &code)
{
    if (code.size() != 8 || !allDigits(code))
        return false;
    const int value = code.toInt();
    const bool middle = value >= 30000001 && value <= 59999999;
    const auto weightedSum = [&](int raise) {
        int sum = 0;
        for (int k = 0; k < 7; ++k) {
            const int weight = (middle ? (k == 0 ? 7 : k) : k + 1) + raise;
            sum += weight * digitAt(code, k);
        }
        return sum % 11;
    };
    int rest = weightedSum(0);
    if (rest == 10)
        rest = weightedSum(2);
    return digitAt(code, 7) == rest % 10;
}

// "000000000", any 9 or 10 digits, or 8 digits that pass CheckEdrpou.
bool CheckTaxId(const QString &code)
{
    if (code.isEmpty() || !allDigits(code))
        return false;
    if (code.size() == 9 || code.size() == 10)
        return true;
    return code.size() == 8 && CheckEdrpou(code);
}

// 8 digits that pass CheckEdrpou, any 9 or 10 digits, a passport (two series
// letters and six digits) or "99999".
bool CheckRecipientCode(const QString &code)
{
    static const QString passportLetters = QStringLiteral("АБВГДЕЭЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЮЯ");
    if (code == u"99999")
        return true;
    if (code.isEmpty())
        return false;
    if (allDigits(code))
        return code.size() == 9 || code.size() == 10 || (code.size() == 8 && CheckEdrpou(code));
    return code.size() == 8 && passportLetters.contains(code[0]) && passportLetters.contains(code[1])
        && allDigits(QStringView(code).mid(2));
}

} // namespace common
