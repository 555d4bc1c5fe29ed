#include "common/commonroutines.h"

#include "common/settings.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <span>

namespace common {

QVariant NullTo(const QVariant &value, const QVariant &fallback)
{
    return value.isNull() ? fallback : value;
}

QString SumMask(const Settings &settings)
{
    return settings.SumK == u"коп." ? QStringLiteral("### ### ### ### ##0.00") : QStringLiteral("### ### ### ### ##0");
}

QString FormatSum(data::Money amount, const Settings &settings)
{
    // The mask always groups its digit places by three; only its decimals vary.
    const QString mask = SumMask(settings);
    const qsizetype point = mask.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(mask.size() - point - 1);

    const QString plain = amount.toString(decimals); // "-1234567.50", no sign on a zero
    const bool negative = plain.startsWith(u'-');
    const qsizetype digitsStart = negative ? 1 : 0;
    qsizetype digitsEnd = plain.indexOf(u'.');
    if (digitsEnd < 0)
        digitsEnd = plain.size();

    QString text;
    if (negative)
        text += u'-';
    for (qsizetype i = digitsStart; i < digitsEnd; ++i) {
        if (i > digitsStart && (digitsEnd - i) % 3 == 0)
            text += u' ';
        text += plain[i];
    }
    text += QStringView(plain).mid(digitsEnd);
    return text;
}

namespace {

// Word tables of the amount in words, indexed by the digit; every word ends
// with a blank.
constexpr QStringView kFeminineUnits[10] = {
    u"", u"одна ", u"дві ", u"три ", u"чотири ", u"п'ять ", u"шість ", u"сім ", u"вісім ", u"дев'ять ",
};
constexpr QStringView kMasculineUnits[10] = {
    u"", u"один ", u"два ", u"три ", u"чотири ", u"п'ять ", u"шість ", u"сім ", u"вісім ", u"дев'ять ",
};
constexpr QStringView kTeens[10] = {
    u"", u"одинадцять ", u"дванадцять ", u"тринадцять ", u"чотирнадцять ", u"п'ятнадцять ", u"шістнадцять ",
    u"сімнадцять ", u"вісімнадцять ", u"дев'ятнадцять ",
};
constexpr QStringView kTens[10] = {
    u"", u"десять ", u"двадцять ", u"тридцять ", u"сорок ", u"п'ятдесят ", u"шістдесят ", u"сімдесят ",
    u"вісімдесят ", u"дев'яносто ",
};
constexpr QStringView kHundreds[10] = {
    u"", u"сто ", u"двісті ", u"триста ", u"чотириста ", u"п'ятсот ", u"шістсот ", u"сімсот ", u"вісімсот ",
    u"дев'ятсот ",
};
// By triad (0 units ... 4 trillions) and form: after a final 1, after a final
// 2 to 4, otherwise.
constexpr QStringView kScales[5][3] = {
    {u"", u"", u""},
    {u"тисяча ", u"тисячі ", u"тисяч "},
    {u"мільйон ", u"мільйони ", u"мільйонів "},
    {u"мільярд ", u"мільярди ", u"мільярдів "},
    {u"трильйон ", u"трильйони ", u"трильйонів "},
};
constexpr int kTriads = 5;

QString triadWords(int n, int triad)
{
    const int h = n / 100;
    const int b = n % 100;
    const int t = b / 10;
    const int u = b % 10;
    QString words = kHundreds[h].toString();
    if (b >= 11 && b <= 19) {
        words += kTeens[b - 10];
        words += kScales[triad][2];
        return words;
    }
    words += kTens[t];
    words += (triad <= 1 ? kFeminineUnits : kMasculineUnits)[u];
    words += kScales[triad][u == 1 ? 0 : (u >= 2 && u <= 4 ? 1 : 2)];
    return words;
}

} // namespace

QString MoneyToWords(data::Money amount)
{
    const QString plain = amount.toString(2); // no sign once it rounds to zero
    if (plain.startsWith(u'-'))
        throw qz::Error(QStringLiteral("Від'ємну суму %1 не можна записати словами").arg(plain));
    const qsizetype point = plain.indexOf(u'.');
    // Money stays below 10^15, so the integer part fits the 15 digits.
    const QString whole = plain.left(point).rightJustified(3 * kTriads, u'0');

    QString words;
    for (int triad = 0; triad < kTriads; ++triad) {
        const int n = QStringView(whole).mid(whole.size() - 3 * (triad + 1), 3).toInt();
        if (n != 0)
            words.prepend(triadWords(n, triad));
    }
    if (words.isEmpty())
        words = QStringLiteral("нуль ");
    words += QStringLiteral("грн. ") + plain.mid(point + 1) + QStringLiteral(" коп.");
    words[0] = words[0].toUpper();
    return words;
}

QString RemoveSpaces(const QString &text)
{
    QString result = text;
    result.removeIf([](QChar c) { return c == u' ' || c == QChar(0x00A0); });
    return result;
}

QString PadLeft(const QString &text, int length, QChar character)
{
    return text.rightJustified(length, character);
}

QString PadRight(const QString &text, int length, QChar character)
{
    return text.leftJustified(length, character);
}

QString TrimLeadingChar(const QString &text, QChar character)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == character)
        ++start;
    return text.mid(start);
}

bool IsDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsOneOf(const QString &text, const QStringList &texts)
{
    return texts.contains(text);
}

QString FirstDashPart(const QString &text)
{
    const qsizetype dash = text.indexOf(u'-');
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

QString SecondDashPart(const QString &text)
{
    const qsizetype first = text.indexOf(u'-');
    if (first < 0)
        return QString();
    const qsizetype second = text.indexOf(u'-', first + 1);
    if (second < 0)
        return QString();
    return text.mid(first + 1, second - first - 1).trimmed();
}

QDate MonthStart(const QDate &date)
{
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate MonthEnd(const QDate &date)
{
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

// Both give an invalid date for a quarter outside 1 to 4.
QDate QuarterStart(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return QDate();
    return QDate(year, 3 * quarter - 2, 1);
}

QDate QuarterEnd(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return QDate();
    return MonthEnd(QDate(year, 3 * quarter, 1));
}

const QStringList &MonthNamesGen()
{
    static const QStringList names{
        QStringLiteral("січня"),   QStringLiteral("лютого"),  QStringLiteral("березня"),
        QStringLiteral("квітня"),  QStringLiteral("травня"),  QStringLiteral("червня"),
        QStringLiteral("липня"),   QStringLiteral("серпня"),  QStringLiteral("вересня"),
        QStringLiteral("жовтня"),  QStringLiteral("листопада"), QStringLiteral("грудня"),
    };
    return names;
}

// Empty for a month outside 1 to 12.
QString MonthNameGen(int month)
{
    return month >= 1 && month <= 12 ? MonthNamesGen().at(month - 1) : QString();
}

QString YearSuffix(const QString &onYear)
{
    return onYear.mid(2, 2);
}

QString RegionalOfficeCode(const QString &cxObl)
{
    if (cxObl.size() < 3)
        return cxObl;
    return PadLeft(cxObl, 4, u'0').left(2);
}

// The tables keep Ukrainian text in a legacy form: І and і as Latin I and i,
// and some letters as look-alikes (Ў ў ° and the dots · • ∙). Each routine
// converts every character once, left to right; FixUkrLetters and
// FixUkrLettersPrint look at the neighbours as they stand in the input. A
// look-alike of ї or Ї always stands for that letter (ToLegacyLetters writes
// ї as ·, and CP1125's ї read as CP866 is ∙), so only a ї or Ї that stood in
// the input may be shown as є or Є.

namespace {

struct LetterPair {
    char16_t from;
    char16_t to;
};
using LetterMap = std::span<const LetterPair>;

constexpr char16_t kBigI = u'І';     // U+0406
constexpr char16_t kSmallI = u'і';   // U+0456
constexpr char16_t kBigYi = u'Ї';    // U+0407
constexpr char16_t kSmallYi = u'ї';  // U+0457
constexpr char16_t kBigYe = u'Є';    // U+0404
constexpr char16_t kSmallYe = u'є';  // U+0454
constexpr char16_t kBigU = u'Ў';     // U+040E
constexpr char16_t kSmallU = u'ў';   // U+045E
constexpr char16_t kDegree = 0x00B0;
constexpr char16_t kMiddleDot = 0x00B7;
constexpr char16_t kBullet = 0x2022;
constexpr char16_t kBulletOperator = 0x2219; // CP866 byte 0xF9

constexpr LetterPair kToOem[] = {{kBigU, kBigI}, {kSmallU, kSmallI}, {kBigI, u'I'}, {kSmallI, u'i'}};

constexpr LetterPair kToLegacy[] = {
    {kBigYe, kBigYi}, {kBigYi, kDegree}, {kBigI, kBigU}, {kSmallI, kSmallU}, {kSmallYe, kSmallYi}, {kSmallYi, kMiddleDot},
};

char16_t mapLetter(LetterMap map, char16_t c)
{
    for (const LetterPair &pair : map)
        if (pair.from == c)
            return pair.to;
    return c;
}

QString mapLetters(const QString &text, LetterMap map)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(mapLetter(map, c.unicode()));
    return result;
}

// A word the text must hold from `offset` characters before the ї being
// converted (the ї may be one of its letters).
struct Window {
    int offset;
    QStringView word;
};

// How the screen form and the print form differ.
struct FixRules {
    LetterMap letters;        // look-alikes, converted first
    bool yeAfterBlankOrPoint; // Ї after a blank or a point is Є
    QStringView family;       // the exception word ending in ї, from 4 before it
};

constexpr LetterPair kScreenLetters[] = {
    {u'I', kBigI}, {u'_', kBigI}, {kBigU, kBigI},
    {u'i', kSmallI}, {kSmallU, kSmallI},
    {kBullet, kSmallYi}, {kMiddleDot, kSmallYi}, {kBulletOperator, kSmallYi},
    {kDegree, kBigYi},
};
constexpr FixRules kScreenRules = {kScreenLetters, true, u"сім'ї"};

constexpr LetterPair kPrintLetters[] = {
    {kBigU, kBigI},
    {u'_', kSmallI}, {kSmallU, kSmallI},
    {kBullet, kSmallYi}, {kMiddleDot, kSmallYi}, {kBulletOperator, kSmallYi},
    {kDegree, kBigYe},
};
constexpr FixRules kPrintRules = {kPrintLetters, false, u"сім'ї "};

// An ї after one of these becomes є, unless an exception word holds it.
constexpr QStringView kBeforeYe = u"'аеуюя";
constexpr Window kExceptions[] = {{-4, u"Укра"}, {-4, u"укра"}, {-2, u"київ"}, {-1, u"аїв "}, {-1, u"аївс"}};
// An ї becomes є in these words whatever comes before it.
constexpr Window kAlwaysYe[] = {{-2, u"Київі"}, {-2, u"Київў"}, {-2, u"Київi"}, {-6, u"Миколаївi"}};

// A letter of the text as a letter of an exception word: the words are
// matched as the screen shows them, because the tables keep і as Latin i
// (ToOemLetters) or ў (ToLegacyLetters), and a stored «сім'ї» must be
// recognised as one.
bool sameLetter(QChar inText, QChar inWord)
{
    return mapLetter(kScreenLetters, inText.unicode()) == mapLetter(kScreenLetters, inWord.unicode());
}

// True when the text holds the window's word around the ї at position p. A
// word ending in a blank also matches at the end of the text, because the
// tables give their texts back without trailing blanks.
bool holds(const QString &text, qsizetype p, const Window &window)
{
    QStringView word = window.word;
    const qsizetype start = p + window.offset;
    if (start + word.size() == text.size() + 1 && word.endsWith(u' '))
        word.chop(1);
    if (start < 0 || start + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (start + k != p && !sameLetter(text[start + k], word[k]))
            return false;
    }
    return true;
}

// Whether the ї at p (after conversion) is to be shown as є.
bool becomesYe(const QString &text, qsizetype p, const FixRules &rules)
{
    if (p < 1)
        return false;
    const auto holdsAt = [&](const Window &window) { return holds(text, p, window); };
    if (kBeforeYe.contains(text[p - 1])) {
        const bool exception = std::any_of(std::begin(kExceptions), std::end(kExceptions), holdsAt)
            || holdsAt(Window{-4, rules.family});
        if (!exception)
            return true;
    }
    return std::any_of(std::begin(kAlwaysYe), std::end(kAlwaysYe), holdsAt);
}

QString fixLetters(const QString &text, const FixRules &rules)
{
    QString result = text;
    for (qsizetype p = 0; p < text.size(); ++p) {
        const char16_t original = text[p].unicode();
        char16_t c = mapLetter(rules.letters, original);
        if (original == kBigYi && rules.yeAfterBlankOrPoint && p > 0 && (text[p - 1] == u' ' || text[p - 1] == u'.'))
            c = kBigYe;
        else if (original == kSmallYi && becomesYe(text, p, rules))
            c = kSmallYe;
        result[p] = QChar(c);
    }
    return result;
}

} // namespace

// Ў → І, ў → і, І → Latin I, і → Latin i.
QString ToOemLetters(const QString &text)
{
    return mapLetters(text, kToOem);
}

// The look-alikes become the letters they stand for (Latin I and i, "_" and
// Ў as І or і, the dots as ї, ° as Ї); Ї after a blank or a point is Є; ї is
// shown as є after an apostrophe or а е у ю я, except in the words of
// kExceptions, and always in the words of kAlwaysYe.
QString FixUkrLetters(const QString &text)
{
    return fixLetters(text, kScreenRules);
}

// As FixUkrLetters, but Latin I and i stay, "_" and ў are і, ° is Є, Ї after a
// blank stays, and the family exception is "сім'ї " with its blank.
QString FixUkrLettersPrint(const QString &text)
{
    return fixLetters(text, kPrintRules);
}

// Є → Ї, Ї → °, І → Ў, і → ў, є → ї, ї → ·.
QString ToLegacyLetters(const QString &text)
{
    return mapLetters(text, kToLegacy);
}

// Rows are read by index, never located: the current row of a cache belongs
// to the windows that show it.

namespace {

bool isStateBudget(const QString &budgetCode)
{
    return budgetCode.trimmed().startsWith(u"99");
}

bool holdsCode(const QVariant &value, qint64 code)
{
    bool ok = false;
    const qint64 held = value.toLongLong(&ok);
    return ok && held == code;
}

// The index of the field; -1 when the cache is missing or lacks the field.
int fieldOf(const data::MemTable *table, QStringView field)
{
    return table == nullptr ? -1 : table->fieldIndex(field);
}

// The first row whose field `key` holds the code; -1 when there is none.
int findByCode(const data::MemTable *table, QStringView key, qint64 code)
{
    const int field = fieldOf(table, key);
    if (field < 0)
        return -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (holdsCode(table->value(row, field), code))
            return row;
    }
    return -1;
}

// The first budget row of that code and, when given, that departmental code.
int findBudget(const data::MemTable *budgets, const QString &budgetCode, std::optional<qint64> kvk = std::nullopt)
{
    const int codeField = fieldOf(budgets, u"Code");
    const int kvkField = fieldOf(budgets, u"Kvk");
    if (codeField < 0 || (kvk && kvkField < 0))
        return -1;
    const QString code = budgetCode.trimmed();
    for (int row = 0; row < budgets->rowCount(); ++row) {
        if (budgets->value(row, codeField).toString().trimmed() == code
            && (!kvk || holdsCode(budgets->value(row, kvkField), *kvk)))
            return row;
    }
    return -1;
}

QString textAt(const data::MemTable *table, int row, QStringView field)
{
    return table->value(row, field).toString();
}

} // namespace

QString BudgetName(const NameCaches &caches, const QString &budgetCode)
{
    if (const int row = findBudget(caches.tbBudgets, budgetCode); row >= 0)
        return textAt(caches.tbBudgets, row, u"Name");
    return FixUkrLetters(isStateBudget(budgetCode) ? QStringLiteral("Державний бюджет")
                                                   : QStringLiteral("Місцевий бюджет"));
}

QString KpkName(const NameCaches &caches, qint64 kpk, const QString &budgetCode)
{
    if (isStateBudget(budgetCode)) {
        const int row = findByCode(caches.tbKpkAll, u"Kpk", kpk);
        return row < 0 ? QString() : FixUkrLetters(textAt(caches.tbKpkAll, row, u"Namep"));
    }
    if (const int row = findByCode(caches.tbKpkMb, u"Kpk", kpk); row >= 0)
        return FixUkrLetters(textAt(caches.tbKpkMb, row, u"Namep"));
    if (const int row = findByCode(caches.tbTKpkMB, u"Ktpk", kpk % 10000); row >= 0)
        return FixUkrLetters(textAt(caches.tbTKpkMB, row, u"Namep"));
    return QString();
}

QString KfkName(const NameCaches &caches, qint64 kfk)
{
    const int row = findByCode(caches.tbKFK, u"Kfk", kfk);
    return row < 0 ? QString() : FixUkrLetters(textAt(caches.tbKFK, row, u"Namep"));
}

QString ClassificationName(const NameCaches &caches, qint64 kpk, qint64 kfk, const QString &budgetCode)
{
    if (!isStateBudget(budgetCode) && kfk != 0)
        return KfkName(caches, kfk);
    return KpkName(caches, kpk, budgetCode);
}

QString KvkName(const NameCaches &caches, qint64 kvk, const QString &budgetCode)
{
    const QString notFound = QStringLiteral("******");
    if (isStateBudget(budgetCode)) {
        const int row = findByCode(caches.tbKpkAll, u"Kpk", kvk * 10000);
        return row < 0 ? notFound : FixUkrLetters(textAt(caches.tbKpkAll, row, u"Namep"));
    }
    if (const int budget = findBudget(caches.tbBudgets, budgetCode, kvk); budget >= 0) {
        const QString name = textAt(caches.tbBudgets, budget, u"NaVk");
        if (!name.trimmed().isEmpty())
            return name;
    }
    const int row = findByCode(caches.tbKvkMb, u"Kvk", kvk);
    return row < 0 ? notFound : FixUkrLetters(textAt(caches.tbKvkMb, row, u"Namep"));
}

void ShowError(const QString &text)
{
    ui::messages().error(text);
}

void EnsureDir(const QString &folder, bool create)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    if (!create)
        throw qz::Error(QStringLiteral("Відсутній каталог: ") + shown);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw qz::Error(QStringLiteral("Помилка утворення каталогу: ") + shown);
}

} // namespace common
