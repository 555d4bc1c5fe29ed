/*
 * Gives row editors shared lookups over the tables held by Tdm, with small helpers for totals and
 * messages. The BudgetVidB setting decides which code is filled and which dictionary serves it.
 * LoadNetwork fills dm.dxMemR_FPO and NetworkVtrv reads that same table, so the load must come
 * first. Lookups that find nothing give zero, an empty string or nullopt.
 */
#include "common/planrows.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

namespace common {

namespace {

QString trimmedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

bool byFunction(const Tdm &dm)
{
    return dm.settings.BudgetVidB == u"ТКВМБ";
}

ProgrammeCode programmeCode(const Tdm &dm, qint64 code)
{
    return byFunction(dm) ? ProgrammeCode{.KPK = 0, .KFK = code} : ProgrammeCode{.KPK = code, .KFK = 0};
}

data::MemTable &programmeCodes(Tdm &dm)
{
    if (byFunction(dm))
        return dm.dxMemR_ZPF;
    return dm.settings.BudgetVidB == u"ПКВМБ" ? dm.dxMemR_ZppMb : dm.dxMemR_ZPP;
}

std::optional<NetworkRecipient> LoadNetwork(Tdm &dm, qint64 utrv)
{
    sql::Query &query = dm.qrSelFpo;
    query.close();
    query.setParameter(u"paUtrv", utrv);
    try {
        sql::loadMemTable(query, dm.dxMemR_FPO);
    } catch (...) {
        // Closed before the error passes on, so a failed load does not leave the query open.
        query.close();
        throw;
    }
    query.close();
    const data::MemTable &network = dm.dxMemR_FPO;
    // With no recipient or several the result is nullopt, yet the loaded rows stay for NetworkVtrv
    // to search.
    if (network.rowCount() != 1)
        return std::nullopt;
    return NetworkRecipient{.KPOL = trimmedText(network.value(0, u"Kpol")),
                            .SRK = trimmedText(network.value(0, u"Srk"))};
}

qint64 NetworkVtrv(const Tdm &dm, const QString &kpol)
{
    const data::MemTable &network = dm.dxMemR_FPO;
    bool number = false;
    // Text that is not a whole number, blank included, leaves the flag false and ends in 0.
    const qint64 code = kpol.trimmed().toLongLong(&number);
    if (!number || !network.isActive())
        return 0;
    const int row = network.find({QStringLiteral("Kpol")}, {code});
    return row < 0 ? 0 : network.value(row, u"Vtrv").toLongLong();
}

QString DictionaryDepartmentName(Tdm &dm, qint64 kvk, bool stateBudget)
{
    if (stateBudget) {
        const data::MemTable &codes = dm.dxMemR_ZPP;
        // A department's own programme code is its KVK with four zeros added: 26 is looked up as
        // 260000.
        const int row = codes.isActive() ? codes.find({QStringLiteral("KPK")}, {kvk * 10000}) : -1;
        return row < 0 ? QString() : FixUkrLetters(trimmedText(codes.value(row, u"Namek")));
    }
    sql::Query &names = dm.qrSelKVK_MB;
    if (!names.isOpen())
        return QString();
    const int kvkColumn = names.columnIndex(u"Kvk");
    const int nameColumn = names.columnIndex(u"Namek");
    for (int row = 0; row < names.rowCount(); ++row) {
        if (names.value(row, kvkColumn).toLongLong() == kvk)
            return FixUkrLetters(trimmedText(names.value(row, nameColumn)));
    }
    return QString();
}

QString DepartmentName(Tdm &dm, qint64 kvk)
{
    if (dm.settings.BudgetVidB == u"ДБ") {
        const QString name = DictionaryDepartmentName(dm, kvk, true);
        if (!name.isEmpty())
            return name;
    }
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // The table can be open with no row chosen, so the current row is tested before the field is
    // read.
    const QVariant own = budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"NaVk") : QVariant();
    if (!trimmedText(own).isEmpty())
        return own.toString();
    return DictionaryDepartmentName(dm, kvk, false);
}

QString CollectedErrors(const QStringList &failures)
{
    if (failures.isEmpty())
        return QString();
    // The heading ends in a CR and each failure starts with one, which leaves an empty line
    // between them.
    QString text = QStringLiteral("Виявлено помилки:\r");
    for (const QString &failure : failures)
        text += u'\r' + failure;
    return text;
}

data::Money RunningTotal(const data::Money &held, const data::Money &amount, const std::optional<data::Money> &stored)
{
    // The held sum already includes an edited row's stored amount, so only the difference is
    // added: held 100, stored 30 and amount 50 give 120, while a new row of 50 gives 150.
    return stored ? held + (amount - *stored) : held + amount;
}

bool AmountFits(const data::Money &amount, int width, int decimals)
{
    // Measured after rounding, which can add a digit: 999.996 at two decimals becomes 1000.00,
    // seven characters, too long for a width of 6.
    return amount.rounded(decimals).toString(decimals).size() <= width;
}

qint64 budgetKvk(const Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    return budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"KVK").toLongLong() : 0;
}

} // namespace common
