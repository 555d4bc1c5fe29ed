/*
 * Judges a budget either as a whole new row or one changed cell at a time, and answers with the
 * refusing message or an empty text. Both entry points share the small helpers for name, KVK, KPOL
 * and kind, so those rules stay the same in either case. The row check stops at the first broken
 * rule, which makes the order of its tests the order in which the user meets the messages. Nothing
 * is stored or changed here.
 */
#include "dictionaries/budgetchecks.h"

namespace dictionaries {

namespace {

const QString kNoBudgetCode = QStringLiteral("Не вказано код бюджету!");
const QString kShortCode = QStringLiteral("Не повністю заданий код бюджету!");
const QString kNoBudgetName = QStringLiteral("Не вказано назву бюджету!");
const QString kNoKvk = QStringLiteral("Не вказано КВК!");
const QString kLocalKvk = QStringLiteral("Не допустиме значення КВК для МБ!");
const QString kNoKpol = QStringLiteral("Не вказано код за мережею (КПОЛ)!");
const QString kNoNavk = QStringLiteral("Не вказано найменування розпорядника коштів (МБ)!");
const QString kNoVidb = QStringLiteral("Не вказано вид бюджету (ДБ, ТКВМБ, ПКВМБ)!");

// A minimum, not an exact length: a longer code passes both checks.
constexpr int kCodeLength = 10;

bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

QString vidbOf(const RowValues &row)
{
    return row.value(QStringLiteral("Vidb")).toString().trimmed();
}

bool isLocal(const QString &vidb)
{
    return vidb == u"ТКВМБ" || vidb == u"ПКВМБ";
}

// A departmental code of three digits belongs to the state budget only.
QString checkKvk(const QVariant &value, const QString &vidb)
{
    // Null, empty and non-numeric values convert to 0 too, so they are all reported as a missing
    // KVK.
    if (value.toLongLong() == 0)
        return kNoKvk;
    // Digits are counted after conversion to a number, so leading zeros do not count: 123 is
    // refused for a local budget, while 012 becomes 12 and passes.
    if (isLocal(vidb) && QString::number(value.toLongLong()).size() == 3)
        return kLocalKvk;
    return {};
}

QString checkBudgetName(const QVariant &value)
{
    return blank(value) ? kNoBudgetName : QString();
}

QString checkKpol(const QVariant &value)
{
    return value.toLongLong() == 0 ? kNoKpol : QString();
}

QString checkVidb(const QVariant &value)
{
    return blank(value) ? kNoVidb : QString();
}

} // namespace

QString BudgetRowCheck(const RowValues &row)
{
    const QString code = row.value(QStringLiteral("Code")).toString().trimmed();
    bool number = false;
    const qlonglong asNumber = code.toLongLong(&number);
    // The numeric test catches zeros of any length: 000 is "not given", whereas 12 falls through
    // to "not complete". A code with letters fails the conversion and is judged by length alone.
    if (code.isEmpty() || (number && asNumber == 0))
        return kNoBudgetCode;
    if (code.size() < kCodeLength)
        return kShortCode;
    const QString vidb = vidbOf(row);
    for (const QString &refusal :
         {checkBudgetName(row.value(QStringLiteral("Name"))), checkKvk(row.value(QStringLiteral("Kvk")), vidb),
          checkKpol(row.value(QStringLiteral("Kpol")))}) {
        if (!refusal.isEmpty())
            return refusal;
    }
    if (vidb == u"ТКВМБ" && blank(row.value(QStringLiteral("NaVk"))))
        return kNoNavk;
    return checkVidb(row.value(QStringLiteral("Vidb")));
}

QString BudgetFieldCheck(const QString &field, const QVariant &value, const RowValues &row)
{
    if (field.compare(u"Code", Qt::CaseInsensitive) == 0) {
        const QString code = value.toString().trimmed();
        if (code.isEmpty())
            return kNoBudgetCode;
        return code.size() < kCodeLength ? kShortCode : QString();
    }
    if (field.compare(u"Name", Qt::CaseInsensitive) == 0)
        return checkBudgetName(value);
    // The kind comes from the row as it stood before the edit, so it must already be set for the
    // local rule to apply.
    if (field.compare(u"Kvk", Qt::CaseInsensitive) == 0)
        return checkKvk(value, vidbOf(row));
    if (field.compare(u"Kpol", Qt::CaseInsensitive) == 0)
        return checkKpol(value);
    if (field.compare(u"NaVk", Qt::CaseInsensitive) == 0)
        return isLocal(vidbOf(row)) && blank(value) ? kNoNavk : QString();
    if (field.compare(u"Vidb", Qt::CaseInsensitive) == 0)
        return checkVidb(value);
    // An unknown field name is accepted without a message.
    return {};
}

} // namespace dictionaries
