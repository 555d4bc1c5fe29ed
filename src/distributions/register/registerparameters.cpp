/*
 * Carries changed parameters, signers and recipient accounts into the working data of an open
 * register. A change of parameters or signers goes to the working table first, inside one
 * sql::TableChange, and only after the commit into the rows on screen, so a failing statement
 * leaves the screen rows as they were. The register's own fields are handled apart from this, by
 * parametersOf and putParameters.
 */
#include "distributions/register/registerparameters.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "distributions/accounts/payeraccount.h"
#include "distributions/core/distributiontables.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"

#include <utility>
#include <vector>

namespace distributions {

namespace {

// One field of the working rows set to one value.
struct RowChange {
    QString field;
    QVariant value;
};

QString workingTableName()
{
    return sql::quoteTableName(QLatin1String(kWorkingFile));
}

// The set text is everything after SET, a WHERE part included, and each name in values must match
// a :name in it. Without a WHERE the update reaches the whole table.
void updateWorkingTable(common::Tdm &dm, const QString &set, const std::vector<std::pair<QString, QVariant>> &values)
{
    sql::Query update(&dm.ADOConnection2);
    update.setSql(QStringLiteral("UPDATE %1 SET %2").arg(workingTableName(), set));
    for (const auto &value : values)
        update.setParameter(value.first, value.second);
    update.execute();
}

// Every row of the screen takes the changes, and the first row is current
// again after them.
void changeScreenRows(data::MemTable &rows, const std::vector<RowChange> &changes)
{
    if (!rows.isActive() || rows.rowCount() == 0)
        return;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // setFieldValue takes no row number and works on the current row, so each row is made
        // current and put into edit first.
        rows.setCurrentRow(row);
        rows.edit();
        for (const RowChange &change : changes)
            rows.setFieldValue(change.field, change.value);
        rows.post();
    }
    rows.first();
}

} // namespace

DistributionParameters parametersOf(const DistributionRegister &reg)
{
    // Positional, so the order must follow the field order of DistributionParameters; a swap
    // between fields of like type would compile unnoticed.
    return {reg.number, reg.date, reg.account, reg.fund, reg.kind};
}

void putParameters(DistributionRegister &reg, const DistributionParameters &parameters)
{
    reg.number = parameters.number;
    reg.date = parameters.date;
    reg.account = parameters.account;
    reg.fund = parameters.fund;
    reg.kind = parameters.kind;
}

bool applyParameters(common::Tdm &dm, const DistributionParameters &remembered, const DistributionParameters &changed)
{
    const bool number = changed.number != remembered.number;
    const bool date = changed.date != remembered.date;
    const bool account = changed.account != remembered.account;
    // The fund and the kind are not compared: a difference in them alone returns false and writes
    // nothing.
    if (!number && !date && !account)
        return false;
    std::vector<RowChange> changes;
    {
        sql::TableChange change(dm.ADOConnection2, QLatin1String(kWorkingFile));
        if (number) {
            // The number goes first and is matched by its old value; the updates after it search
            // by the new one. Changing 5 to 7 along with the date runs WHERE NRGL = 5 here, then
            // WHERE NRGL = 7 for the date; with the date first, that search would miss the rows
            // still numbered 5.
            updateWorkingTable(dm, QStringLiteral("NRGL=:cxNRGL WHERE NRGL = :NRGL and Kvkd =0"),
                               {{QStringLiteral("cxNRGL"), changed.number},
                                {QStringLiteral("NRGL"), remembered.number}});
            changes.push_back({QStringLiteral("Nrgl"), changed.number});
        }
        if (date) {
            updateWorkingTable(dm, QStringLiteral("DAGL=:cxDAGL WHERE NRGL = :NRGL and Kvkd =0"),
                               {{QStringLiteral("cxDAGL"), changed.date}, {QStringLiteral("NRGL"), changed.number}});
            changes.push_back({QStringLiteral("Dagl"), changed.date});
        }
        if (account) {
            updateWorkingTable(dm, QStringLiteral("NLSA=:cxAccount WHERE NRGL = :NRGL and Kvkd =0"),
                               {{QStringLiteral("cxAccount"), changed.account},
                                {QStringLiteral("NRGL"), changed.number}});
            changes.push_back({QStringLiteral("Nlsa"), changed.account});
        }
        change.commit();
    }
    changeScreenRows(dm.dxMemR_DR, changes);
    return true;
}

void replaceSigners(common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    // The field names double as parameter names, so :Fn, :Pon, :Fb and :Pob in the UPDATE below
    // must match them. The letters are converted once, and table and screen get the same text.
    const std::vector<RowChange> signers = {
        {QStringLiteral("Fn"), common::ToOemLetters(settings.Keru)},
        {QStringLiteral("Pon"), common::ToOemLetters(settings.PKeru)},
        {QStringLiteral("Fb"), common::ToOemLetters(settings.Buh)},
        {QStringLiteral("Pob"), common::ToOemLetters(settings.PBuh)},
    };
    {
        sql::TableChange change(dm.ADOConnection2, QLatin1String(kWorkingFile));
        std::vector<std::pair<QString, QVariant>> values;
        for (const RowChange &signer : signers)
            values.emplace_back(signer.field, signer.value);
        updateWorkingTable(dm, QStringLiteral("FN =:Fn, PON =:Pon, FB =:Fb, POB =:Pob"), values);
        change.commit();
    }
    changeScreenRows(dm.dxMemR_DR, signers);
}

void reloadRecipientAccounts(common::Tdm &dm, const QString &account)
{
    const data::MemTable &accounts = dm.dxMemAccD;
    if (!accounts.isActive())
        return;
    // The Tag is part of the search so that only a stored account matches; when none does, nothing
    // is reloaded.
    const int row =
        accounts.find({QStringLiteral("Account"), QStringLiteral("Tag")}, {account, dictionaries::rowtag::Stored});
    if (row >= 0)
        loadRecipientAccounts(dm, accounts.value(row, u"Sk").toLongLong(), accounts.value(row, u"Kpk").toLongLong());
}

} // namespace distributions
