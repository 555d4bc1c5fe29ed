// The accounts of open allocations (AccDistr.dbf), edited in the grid as the
// expenditure accounts are.

#include "distributions/accounts/accddictionary.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionarywindow.h"
#include "distributions/accounts/accdchecks.h"
#include "platform/data/memtable.h"

namespace distributions {

using dictionaries::DictionarySpec;
using dictionaries::RowValues;

namespace {

const QString kAccDAccount = QStringLiteral("Account");

bool accdHoldsCode(const data::MemTable &cache, const QString &field, qint64 code)
{
    // Searches the rows loaded in memory, not the table itself, so a code missing from the cache
    // counts as unknown.
    return cache.find({field}, {code}) >= 0;
}

AccDContext accdContext(common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    // Settings are read at the time of the call, while the lookups hold dm by reference and search
    // its caches when they run; dm must outlive the context.
    return {.networkLevel = settings.cxRiv,
            .budgetKind = settings.BudgetVidB,
            .budget = settings.BUDG,
            .mfoa = settings.MFOA,
            .mfoca = settings.MFOCA,
            .hasStateProgramme =
                [&dm](qint64 code) { return accdHoldsCode(dm.dxMemR_ZPP, QStringLiteral("KPK"), code); },
            .hasFunction = [&dm](qint64 code) { return accdHoldsCode(dm.dxMemR_ZPF, QStringLiteral("KFK"), code); },
            .hasLocalProgramme =
                [&dm](qint64 code) { return accdHoldsCode(dm.dxMemR_ZppMb, QStringLiteral("KPK"), code); }};
}

} // namespace

DictionarySpec AccDDictionary(common::Tdm &dm)
{
    // Whatever is not set below, the fields and columns among it, stays as the expenditure
    // accounts have it.
    DictionarySpec spec = dictionaries::AccountsDictionary(dm);
    spec.name = QStringLiteral("TfrmAccD");
    spec.caption = QStringLiteral("Рахунки відкритих асигнувань (розподіл)");
    // The hint goes with completeAccD, which fills in a short account under the same two settings.
    if (dm.settings.cxRiv == u"1" && dm.settings.BudgetVidB == u"ДБ")
        spec.statusText = QStringLiteral("Достатньо заповнити балансовий рахунок!!!");
    spec.table = QStringLiteral("AccDistr.dbf");
    // Must be the cache of this table, since StatementWriter types its parameters by the cache's
    // fields. The update text below has to keep its six lines, because a cell edit overwrites the
    // blank one after SET.
    spec.cache = &dm.dxMemAccD;
    // As in the expenditure accounts, the tag update and the delete touch
    // only the row being removed.
    spec.statements = {
        .insert = QStringLiteral("INSERT into \"AccDistr.dbf\"\n ( SK, ACCOUNT, NAZ, KPK, TAG )\n\n  VALUES \n"
                                 " ( :SK, :ACCOUNT, :NAZ, :KPK, :TAG )"),
        .update = QStringLiteral("UPDATE  \"AccDistr.dbf\"\n\nSET\n\n\nWHERE Account =:AccountS and Tag =0"),
        .remove = QStringLiteral("DELETE FROM \"AccDistr.dbf\" \n WHERE Account=:Account and Tag =3"),
        .updateTag = QStringLiteral("UPDATE  \"AccDistr.dbf\"\n\n SET\n TAG=:TAG\n\nWHERE Account=:Account and Tag =0"),
    };
    for (dictionaries::DictionaryField &field : spec.fields) {
        // The name is copied into the check because the lambda outlives the loop; the context is
        // built at each check, so it follows the current settings.
        field.cellCheck = [&dm, name = field.name](const QVariant &value, const RowValues &) {
            return checkAccDField(name, value, accdContext(dm));
        };
    }
    spec.completeRow = [&dm](RowValues &row) {
        row.insert(kAccDAccount,
                   completeAccD(row.value(kAccDAccount).toString(), row.value(QStringLiteral("Kpk")).toLongLong(),
                                accdContext(dm)));
    };
    // Empty codes turn into 0 here, which checkAccDRow takes as not given.
    spec.rowCheck = [&dm](const RowValues &row) {
        return checkAccDRow(row.value(kAccDAccount).toString(), row.value(QStringLiteral("Sk")).toLongLong(),
                            row.value(QStringLiteral("Kpk")).toLongLong(), accdContext(dm));
    };
    spec.okCloses = true;
    // An emptied name keeps the stored one.
    for (ui::GridColumn &column : spec.columns) {
        if (column.field == u"Naz")
            column.normalise = dictionaries::currentWhenEmpty;
    }
    spec.messages.stored = QStringLiteral("Запис внесено в довідник !");
    return spec;
}

void ShowAccD(common::Tdm &dm, QWidget *parent)
{
    if (!common::RefreshMem(dm.qrSelAccD, dm.dxMemAccD))
        return;
    dictionaries::showDictionary(dm, AccDDictionary(dm), parent);
}

QString SelectAccD(common::Tdm &dm, const QString &current, QWidget *parent)
{
    // Cleared before the window opens, so a pick left over from earlier cannot be taken for this
    // one; choosePayerAccount reads it after the return.
    dm.PickConfirmed = 0;
    const dictionaries::PickResult result = dictionaries::pickFromDictionary(dm, AccDDictionary(dm), parent);
    if (!result.confirmed)
        return current;
    dm.PickConfirmed = 1;
    return result.value.toString();
}

} // namespace distributions
