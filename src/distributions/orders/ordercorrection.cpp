/*
 * Binds the shared correction of recipient rows to the order table: which fields may be written,
 * how a record is identified, which rules apply and how an account is picked. An edited cell goes
 * through ListCorrection::correct to writeRecipientCell, and each resulting write finds its record
 * with the key built in orderStoredRows. The budget kind chosen at construction decides which
 * programme code that key uses.
 */
#include "distributions/orders/ordercorrection.h"

#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "distributions/grid/cellchecks.h"
#include "distributions/grid/recipientcells.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <exception>
#include <utility>

namespace distributions {

// Kpk is missing from the writable fields, in line with its read-only column, yet it still serves
// in the key.
StoredRows orderStoredRows(const QString &budgetVidB)
{
    const bool byTypicalCode = budgetVidB == u"ТКВМБ";
    return {
        .file = QLatin1String(kOrderFile),
        .fields = {QStringLiteral("KPOL"), QStringLiteral("KOKPO"), QStringLiteral("POLUT"), QStringLiteral("KVK"),
                   QStringLiteral("MFO"), QStringLiteral("NAZB"), QStringLiteral("NLSK"), QStringLiteral("TPKVKMB"),
                   QStringLiteral("KEKV"), QStringLiteral("S0"), QStringLiteral("NAZ")},
        .numberField = QStringLiteral("RecId"),
        .recordField = QStringLiteral("RecNo"),
        .statusField = QStringLiteral("Kvkd"),
        .keyLines = {QStringLiteral("(NRGL = :NRGL) and (KOKPO =:paKOKPO) and (KEKV =:paKEKV)"),
                     QStringLiteral("and ( (KPK =:paKPK) or (TPKVKMB =:paTPKVKMB ))")},
        .bindKey =
            [byTypicalCode](sql::Query &query, const data::MemTable &rows, int row) {
                using Type = sql::Query::ParameterType;
                // The insert stores an absent typical code as "0".
                const QVariant typical = rows.value(row, u"TPKVKMB");
                // The values come from the row before the correction, so a corrected Kokpo or Kekv
                // is still searched for under its old value, which is the one the file holds.
                query.setParameter(u"NRGL", rows.value(row, u"Nrgl").toString(), Type::Text);
                query.setParameter(u"paKOKPO", rows.value(row, u"Kokpo").toString().trimmed(), Type::Text);
                query.setParameter(u"paKEKV", rows.value(row, u"Kekv").toLongLong(), Type::Integer);
                // The key accepts either KPK or TPKVKMB, so the code that does not apply is bound
                // to -1 to keep its half of the condition from matching. With budget kind "ТКВМБ",
                // KPK gets -1 and a typical code " 12 " is searched for as "12"; with another
                // kind, KPK gets the row's number and TPKVKMB gets "-1".
                query.setParameter(u"paKPK", byTypicalCode ? qint64(-1) : rows.value(row, u"Kpk").toLongLong(),
                                   Type::Integer);
                query.setParameter(u"paTPKVKMB",
                                   !byTypicalCode         ? QStringLiteral("-1")
                                       : typical.isNull() ? QStringLiteral("0")
                                                          : typical.toString().trimmed(),
                                   Type::Text);
            },
    };
}

std::vector<CellRule> orderCellRules(common::Tdm &dm)
{
    // The Kvk rule is added to the rules of the recipient; ListCorrection::check applies those
    // whose field matches the edited one.
    std::vector<CellRule> rules = recipientCellRules(dm);
    rules.push_back(
        dictionaryCodeRule("Kvk", dm.dxMemKvkMB, "\rВідсутній КВК!", "\rВведений КВК відсутній в довіднику!"));
    return rules;
}

OrderRowCorrection::OrderRowCorrection(common::Tdm &dm, RowPicks picks)
    : RecipientRowCorrection(dm, std::move(picks),
                             ListCorrection(dm.ADOConnection2, dm.dxMemR_OR, orderStoredRows(dm.settings.BudgetVidB),
                                            orderCellRules(dm)))
{
}

void OrderRowCorrection::correct(const QString &field, const QVariant &value, int row)
{
    // The callback captures by reference, which is sound because ListCorrection::correct runs it
    // before returning.
    m_list.correct(field, value, row, [&] { return writeRecipientCell(m_dm, m_list, field, value, row); });
}

std::optional<QVariant> OrderRowCorrection::pickNlsk(const QString &text)
{
    try {
        // The accounts are loaded before the bank is tested, so a loading failure is reported even
        // for a row without a bank.
        loadKpolRecipientAccounts(m_dm);
        const data::MemTable &rows = m_dm.dxMemR_OR;
        if (rows.value(rows.currentRow(), u"Mfo").toLongLong() == 0) {
            ui::messages().error(QStringLiteral("Відсутній код МФО!"));
            return std::nullopt;
        }
        const QString account = m_picks.recipientAccount(m_dm, text.trimmed());
        if (m_dm.PickConfirmed != 1)
            return std::nullopt;
        return account;
    } catch (const std::exception &) {
        // The try block covers the pick as well as the loading, so a failure in either shows this
        // same message and leaves the cell unchanged.
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return std::nullopt;
    }
}

bool OrderRowCorrection::leftUncorrected(const QString &) const
{
    // No field is excluded by name here; columns that must not be corrected are kept out by their
    // readOnly flag.
    return false;
}

CellNormaliser OrderRowCorrection::ownNormaliser(const QString &field)
{
    // An emptied typical code returns to its current value, since the field can be part of the
    // record's key.
    if (cellNamed(field, "TPKVKMB"))
        return dictionaries::currentWhenEmpty;
    if (cellNamed(field, "S0"))
        return zeroAmountWhenEmpty;
    return {};
}

CellPick OrderRowCorrection::ownPick(const QString &)
{
    // An empty pick sends hookColumns to its shared choices, so only Mfo and Nlsk get a button
    // from it.
    return {};
}

} // namespace distributions
