/*
 * Checks what was typed in the order row editor and carries it into the current row of
 * dm.dxMemR_OR. orderRowErrors gathers the failures and orderRowRefusal makes one message of them;
 * fillOrderRow does no checks itself, so the refusal has to be asked for first. The classifier
 * BudgetVidB steers both the checks and, through programmeCodes, the codes that are stored.
 */
#include "distributions/orders/orderrow.h"

#include "common/identifierchecks.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/memtable.h"

namespace distributions {

namespace {

// At these two levels the bank code and the account must be given; elsewhere they may stay empty.
bool networkLevel(const common::Settings &settings)
{
    return settings.cxRiv == u"2" || settings.cxRiv == u"3";
}

// Blank text gives null, so that "not given" differs from a typed 0. Text that is not a whole
// number gives 0, as toLongLong does on failure.
QVariant numberOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed.toLongLong());
}

} // namespace

// Goes through all the checks without stopping at the first failure, so the user sees everything
// at once.
QStringList orderRowErrors(const OrderRowInput &row, const common::Settings &settings)
{
    QStringList errors;
    const QString programme = row.programme.trimmed();
    if (settings.BudgetVidB == u"ТКВМБ" && programme.isEmpty())
        errors << QStringLiteral("Відсутній КФК !");
    if (settings.BudgetVidB == u"ПКВМБ" && programme.isEmpty())
        errors << QStringLiteral("Відсутній КПК !");
    if (row.kekv.trimmed().isEmpty())
        errors << QStringLiteral("Відсутній КЕКВ!");
    if (common::RemoveSpaces(row.kpol).isEmpty())
        errors << QStringLiteral("Відсутній код одержувача(КПОЛ) !");
    const QString mfo = row.mfo.trimmed();
    if (mfo.isEmpty() && networkLevel(settings))
        errors << QStringLiteral("Відсутній код МФО!");
    // A given account is checked at every level; only its absence depends on networkLevel. Up to 5
    // characters it counts as unfinished, and a longer one passes if it is valid with this bank
    // code in either form, the plain account or the IBAN.
    const QString account = row.account.trimmed();
    if (!account.isEmpty()) {
        if (account.size() <= 5)
            errors << QStringLiteral("Не повністю заданий рахунок!");
        else if (!common::CheckAccountKey(mfo, account) && !common::CheckIban(mfo, account))
            errors << QStringLiteral("Помилка значення рахунку!");
    } else if (networkLevel(settings)) {
        errors << QStringLiteral("Відсутній рахунок!");
    }
    const QString code = row.code.trimmed();
    if (code.isEmpty())
        errors << QStringLiteral("Відсутній ідентифікаційний код одержувача!");
    else if (!common::CheckTaxId(code))
        errors << QStringLiteral("Помилка в ідентифікаційному коді одержувача!");
    if (row.name.trimmed().isEmpty())
        errors << QStringLiteral("Відсутня назва одержувача!");
    if (row.amount.isZero())
        errors << QStringLiteral("Відсутня сума !");
    return errors;
}

QString orderRowRefusal(const QStringList &errors)
{
    if (errors.isEmpty())
        return {};
    return QStringLiteral("Виявлено помилки:\n") + errors.join(u'\n');
}

ProgrammeCodes programmeCodes(const QString &programme, const QString &budgetVidB)
{
    const QString code = programme.trimmed();
    if (budgetVidB == u"ТКВМБ")
        return {code, qint64(0)};
    // For "217310" the padded code is "0217310"; mid(3, 4) counts from 0 and gives "7310", while
    // KPK is the number 217310.
    if (budgetVidB == u"ПКВМБ")
        return {common::PadLeft(code, 7, u'0').mid(3, 4), numberOrNull(code)};
    return {};
}

// The row must already be in append or edit mode; posting it is left to the caller.
void fillOrderRow(common::Tdm &dm, const OrderHeader &header, const OrderRowInput &row)
{
    const common::Settings &settings = dm.settings;
    data::MemTable &rows = dm.dxMemR_OR;
    const auto set = [&rows](QStringView field, const QVariant &value) { rows.setFieldValue(field, value); };
    set(u"Dk", 10);
    set(u"Dagl", header.date);
    set(u"Nrgl", header.number.trimmed());
    set(u"Nlsa", header.account.trimmed());
    const data::MemTable &accounts = dm.dxMemAccD;
    // A closed accounts table and an account not found both give -1, and Sk is then set to null
    // instead of keeping an old value.
    const int payer = accounts.isActive() ? accounts.find({QStringLiteral("Account")}, {header.account.trimmed()}) : -1;
    set(u"Sk", payer < 0 ? QVariant() : accounts.value(payer, u"Sk"));
    set(u"Budget", header.budget.trimmed());
    set(u"Kvk", numberOrNull(row.kvk));
    set(u"Kokpo", row.code.trimmed());
    set(u"Kpol", numberOrNull(common::RemoveSpaces(row.kpol)));
    set(u"Polut", row.name.trimmed());
    set(u"Nlsk", row.account.trimmed());
    set(u"Kekv", numberOrNull(row.kekv));
    set(u"Naz", row.note.trimmed());
    set(u"Utrv", row.utrv);
    set(u"Vtrv", row.vtrv);
    set(u"Nob", settings.NameK);
    set(u"Nra", QString());
    set(u"Nazb", row.bankName);
    set(u"Mfo", numberOrNull(row.mfo));
    const ProgrammeCodes codes = programmeCodes(row.programme, settings.BudgetVidB);
    set(u"TPKVKMB", codes.tpkvkmb);
    set(u"Kpk", codes.kpk);
    set(u"S0", QVariant::fromValue(row.amount));
    set(u"Fn", settings.Ker);
    set(u"Pon", settings.PKer);
    set(u"Fb", settings.Buh);
    set(u"Pob", settings.PBuh);
    set(u"Riv", numberOrNull(settings.cxRiv));
    set(u"Mfop", numberOrNull(settings.MFOA));
    set(u"Namer", settings.NameR);
    // KOKPOR needs an open table with a current row; without them it becomes null.
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    set(u"Kokpor", budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"Kpol") : QVariant());
}

} // namespace distributions
