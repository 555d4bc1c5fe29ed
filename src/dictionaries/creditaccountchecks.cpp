/*
 * Judges a credit account in two ways: as a whole row before it is stored, and one field at a time
 * as a value is entered. Both ways give the message of the first broken rule or an empty text, and
 * they share the helpers for the account, the offices and the tax code. What has to be looked up
 * comes in through functions of the caller, so the rules open no table themselves. The row check
 * tests its rules in a fixed order and stops at the first failure. Only the field check looks the
 * bank up in the banks' dictionary.
 */
#include "dictionaries/creditaccountchecks.h"

#include "common/identifierchecks.h"

namespace dictionaries {

namespace {

const QString kNoBankRow = QStringLiteral("Невірний код МФО");
const QString kNoBankField = QStringLiteral("Невірний код МФО!");
const QString kUnknownBank = QStringLiteral("Код МФО відсутній в довіднику!");
const QString kShortAccount = QStringLiteral("Не повністю заданий рахунок!");
const QString kWrongAccount = QStringLiteral("Помилка значення рахунку!");
const QString kNoCreditFund = QStringLiteral("Не вказано код коштів!");
const QString kNoCreditProgramme = QStringLiteral("Не вказано код програми/функції!");
const QString kNoCreditAccountName = QStringLiteral("Не вказано назву рахунка!");
const QString kNoRegionalOffice = QStringLiteral("Відсутній код ГУТРВ !");
const QString kUnknownRegionalOffice = QStringLiteral("Код ГУТРВ відсутній в довіднику!");
const QString kUnknownDistrictOffice = QStringLiteral("Код УТРВ відсутній в довіднику!");
const QString kNoNetworkCode = QStringLiteral("Відсутній код за мережею (КПОЛ)!");
const QString kNoTaxId = QStringLiteral("Відсутній ідентифікаційний код!");
const QString kWrongTaxId = QStringLiteral("Помилка в ідентифікаційному коді одержувача!");

QVariant field(const RowValues &row, const char *name)
{
    return row.value(QString::fromLatin1(name));
}

// A number of the cache; null, an empty text or any other text that is not a
// number read as 0.
qint64 number(const QVariant &value)
{
    return value.toLongLong();
}

// Null gives an empty text, which the callers take for "no bank"; 0 gives "0", which counts as a
// bank being present.
QString bankText(const RowValues &row)
{
    const QVariant mfo = field(row, "Mfop");
    return mfo.isNull() ? QString() : QString::number(mfo.toLongLong());
}

bool blankValue(const QVariant &value)
{
    return value.toString().trimmed().isEmpty();
}

bool districtsChecked(const CreditAccountLookups &lookups)
{
    return lookups.networkLevel == u"2" || lookups.networkLevel == u"3";
}

// Only an older account number of 18 characters or an IBAN can be an
// account of these rows: the lists select nothing shorter, so the row's rule
// holds for a typed account as well.
QString accountLength(const QString &trimmed)
{
    // Exactly 18 characters pass as an older number and 29 or more as an IBAN, so 17, 19 and 28
    // are all reported as incomplete. No upper limit is set here.
    const qsizetype size = trimmed.size();
    return size < 18 || (size > 18 && size < 29) ? kShortAccount : QString();
}

QString accountValue(const QString &bank, const QString &trimmed)
{
    // Both checks below need the bank code. From the row check only an IBAN gets here without one,
    // since an older number without a bank has already been answered with kNoBankRow.
    if (bank.isEmpty())
        return kWrongAccount;
    return common::CheckAccountKey(bank, trimmed) || common::CheckIban(bank, trimmed) ? QString() : kWrongAccount;
}

// The accounts that may go without a fund or programme code.
bool exempt(const QString &account)
{
    // The prefix is taken from the account number inside an IBAN, so both forms of one account are
    // treated alike.
    const QString number = common::IsIban(account) ? common::AccountFromIban(account) : account;
    return number.startsWith(u"35") || number.startsWith(u"32");
}

QString regionalOffice(const QVariant &value, const CreditAccountLookups &lookups)
{
    // Null, an empty text and 0 all mean that no office was given; only another number is looked
    // up, which keeps "missing" and "unknown" apart.
    const qint64 utrv = number(value);
    if (utrv == 0)
        return kNoRegionalOffice;
    return lookups.regionalOffice(utrv) ? QString() : kUnknownRegionalOffice;
}

QString districtOffice(const QVariant &utrv, const QVariant &vtrv, const CreditAccountLookups &lookups)
{
    if (!districtsChecked(lookups))
        return {};
    return lookups.districtOffice(number(utrv), number(vtrv)) ? QString() : kUnknownDistrictOffice;
}

QString taxId(const QVariant &value)
{
    const QString code = value.toString().trimmed();
    if (code.isEmpty())
        return kNoTaxId;
    return common::CheckTaxId(code) ? QString() : kWrongTaxId;
}

} // namespace

QString checkCreditAccountRow(const RowValues &row, const CreditAccountLookups &lookups)
{
    const QString account = field(row, "Account").toString();
    const QString trimmed = account.trimmed();
    const QString bank = bankText(row);
    if (bank.isEmpty() && !common::IsIban(trimmed))
        return kNoBankRow;
    // Length goes before value, so a half-typed number is called incomplete, not wrong: 10
    // characters give kShortAccount and accountValue is not asked.
    QString message = accountLength(trimmed);
    if (message.isEmpty())
        message = accountValue(bank, trimmed);
    if (!message.isEmpty())
        return message;
    if (number(field(row, "Sk")) == 0 && !exempt(account))
        return kNoCreditFund;
    if (number(field(row, "Kpk")) == 0 && !exempt(account))
        return kNoCreditProgramme;
    if (blankValue(field(row, "Naz")))
        return kNoCreditAccountName;
    // The district office is asked about only after its regional office has been found.
    message = regionalOffice(field(row, "Utrv"), lookups);
    if (message.isEmpty())
        message = districtOffice(field(row, "Utrv"), field(row, "Vtrv"), lookups);
    if (!message.isEmpty())
        return message;
    if (number(field(row, "Kpol")) == 0)
        return kNoNetworkCode;
    return taxId(field(row, "Kokpo"));
}

QString checkCreditAccountField(const QString &name, const QVariant &value, const RowValues &row,
                                const CreditAccountLookups &lookups)
{
    const auto is = [&name](const char *field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
    // This is the stored account, not a value being typed; the fund and programme rules below go
    // by its first digits.
    const QString account = field(row, "Account").toString();
    if (is("Mfop")) {
        if (value.toString().isEmpty())
            return kNoBankField;
        // A bank code of 0, which a new row gets when MFOA is not a number, passes without a
        // lookup.
        return number(value) != 0 && !lookups.bank(number(value)) ? kUnknownBank : QString();
    }
    if (is("Account")) {
        const QString trimmed = value.toString().trimmed();
        const QString message = accountLength(trimmed);
        // The account is judged with the bank stored in the row, so when both change, the bank has
        // to be changed first.
        return message.isEmpty() ? accountValue(bankText(row), trimmed) : message;
    }
    if (is("Sk"))
        return value.toString().isEmpty() && !account.startsWith(u"35") ? kNoCreditFund : QString();
    if (is("Kpk"))
        return number(value) == 0 && !account.startsWith(u"37") && !account.startsWith(u"32") ? kNoCreditProgramme
                                                                                              : QString();
    if (is("Naz"))
        return blankValue(value) ? kNoCreditAccountName : QString();
    if (is("Utrv"))
        return regionalOffice(value, lookups);
    if (is("Vtrv"))
        return districtOffice(field(row, "Utrv"), value, lookups);
    if (is("Kpol"))
        return number(value) == 0 ? kNoNetworkCode : QString();
    if (is("Kokpo"))
        return taxId(value);
    return {};
}

} // namespace dictionaries
