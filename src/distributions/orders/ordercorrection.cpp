#include "distributions/orders/ordercorrection.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "distributions/grid/cellchecks.h"
#include "distributions/grid/recipientcells.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/messageservice.h"

#include <exception>
#include <utility>

namespace distributions {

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
                query.setParameter(u"NRGL", rows.value(row, u"Nrgl").toString(), Type::Text);
                query.setParameter(u"paKOKPO", rows.value(row, u"Kokpo").toString().trimmed(), Type::Text);
                query.setParameter(u"paKEKV", rows.value(row, u"Kekv").toLongLong(), Type::Integer);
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
    std::vector<CellRule> rules = recipientCellRules(dm);
    rules.push_back(
        dictionaryCodeRule("Kvk", dm.dxMemKvkMB, "\rВідсутній КВК!", "\rВведений КВК відсутній в довіднику!"));
    return rules;
}

OrderRowCorrection::OrderRowCorrection(common::Tdm &dm, RowPicks picks)
    : m_dm(dm),
      m_picks(std::move(picks)),
      m_list(dm.ADOConnection2, dm.dxMemR_OR, orderStoredRows(dm.settings.BudgetVidB), orderCellRules(dm))
{
}

bool OrderRowCorrection::isReadOnly(const data::MemTable &rows, int row)
{
    return documents::statusAt(rows, row, u"Kvkd") == documents::op::Deleted;
}

void OrderRowCorrection::correct(const QString &field, const QVariant &value, int row)
{
    m_list.correct(field, value, row, [&] { return writeRecipientCell(m_dm, m_list, field, value, row); });
}

std::optional<QVariant> OrderRowCorrection::pickNlsk(const QString &text)
{
    try {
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
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return std::nullopt;
    }
}

void OrderRowCorrection::hookColumns(std::vector<ui::GridColumn> &columns)
{
    for (ui::GridColumn &column : columns) {
        const QString field = column.field;
        const auto is = [&field](const char *name) { return cellNamed(field, name); };
        if (field.isEmpty() || column.readOnly)
            continue;
        column.beforeWrite = [this, field](const data::MemTable &, int row, const QVariant &value) {
            correct(field, value, row);
        };
        if (is("TPKVKMB"))
            column.normalise = dictionaries::currentWhenEmpty;
        else if (is("S0"))
            column.normalise = zeroAmountWhenEmpty;
        else
            column.normalise = recipientCellNormaliser(field);

        CellPick pick;
        if (is("Mfo"))
            pick = [this](const QString &text) { return confirmedCode(m_dm, m_picks.bank, text); };
        else if (is("Nlsk"))
            pick = [this](const QString &text) { return pickNlsk(text); };
        if (pick)
            setCellPick(column, std::move(pick));
    }
}

} // namespace distributions
