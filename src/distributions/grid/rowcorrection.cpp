/*
 * Corrects and removes rows of the distribution register, adding offices and amounts to the shared
 * handling of recipient cells. A corrected value goes to ListCorrection::correct, whose callback
 * chooses the writes: an office code with its name, an amount with S0, or whatever
 * writeRecipientCell does for the field. Two offices' caches in the data module are shared between
 * correction and picks, and the one for Vtrv depends on the row's Utrv, so it is reloaded before
 * each use.
 */
#include "distributions/grid/rowcorrection.h"

#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/recipientupkeep.h"
#include "distributions/grid/cellchecks.h"
#include "distributions/grid/recipientcells.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/messageservice.h"

#include <exception>
#include <utility>

namespace distributions {

namespace {

constexpr QStringView kStatus = u"Kvkd";

bool onNetworkLevel(const common::Tdm &dm)
{
    return dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3";
}

// The office a code names in the offices' cache, its name as shown; empty
// when the cache lacks it.
std::optional<QString> officeName(const data::MemTable &offices, const char *field, const QVariant &code)
{
    // An inactive cache is treated like a missing code, so the search runs only on a loaded table.
    const int found = offices.isActive() ? offices.find({QLatin1String(field)}, {code}) : -1;
    if (found < 0)
        return std::nullopt;
    return common::FixUkrLetters(offices.value(found, u"Namek").toString().trimmed());
}

} // namespace

// ListCorrection keeps pointers to the connection and the rows it is given here, so the data
// module must outlive this object.
DistributionRowCorrection::DistributionRowCorrection(common::Tdm &dm, RowPicks picks)
    : RecipientRowCorrection(dm, std::move(picks),
                             ListCorrection(dm.ADOConnection2, dm.dxMemR_DR,
                                            distributionStoredRows(dm.settings.BudgetVidB), distributionCellRules(dm)))
{
}

void DistributionRowCorrection::correct(const QString &field, const QVariant &value, int row)
{
    data::MemTable &rows = m_dm.dxMemR_DR;
    const auto is = [&field](const char *name) { return cellNamed(field, name); };
    if (is("Vtrv")) {
        // Off the network levels the normaliser has already turned the value into 0, and neither
        // the rules nor the file see it.
        if (!onNetworkLevel(m_dm))
            return; // only the row on screen takes the 0
        // The cache may still hold the offices of another row's Utrv. Reloading it for this row
        // before the correction lets officeName search the right list.
        common::LoadQueryToMem(m_dm.qrSelVtrv, m_dm.dxMemR_Vtrv, QStringLiteral("paUtrv"),
                               rows.value(row, u"Utrv").toLongLong());
    }
    m_list.correct(field, value, row, [&]() -> ShownValues {
        const auto write = [this, row](const char *name, const QVariant &v) {
            m_list.write(QLatin1String(name), v, row);
        };
        if (is("Utrv") || is("Vtrv")) {
            const bool regional = is("Utrv");
            write(regional ? "Utrv" : "Vtrv", value);
            const data::MemTable &offices = regional ? m_dm.dxMemR_Utrv : m_dm.dxMemR_Vtrv;
            const std::optional<QString> name = officeName(offices, regional ? "Utrv" : "Vtrv", value);
            // The code is already written at this point. Without a name in the cache, the name
            // field keeps its stored text and nothing more is set into the row.
            if (!name)
                return {};
            write(regional ? "Nob" : "Nra", common::ToOemLetters(*name));
            return {{regional ? QStringLiteral("Nob") : QStringLiteral("Nra"), *name}};
        }
        // The amount is stored twice: 150 typed into S1 writes 150 to S1 and the same 150 to S0.
        if (is("S1") || is("S2")) {
            m_list.write(field, value, row);
            write("S0", value);
            return {};
        }
        return writeRecipientCell(m_dm, m_list, field, value, row);
    });
}

// The account is chosen within the row's bank, so a row with Mfo 0 gives no pick at all. The
// amount S2 then decides the dictionary: with S2 zero the recipients are refilled for that bank
// and one of them is picked, otherwise the pick is made from recipientAccount.
std::optional<QVariant> DistributionRowCorrection::pickNlsk(const QString &text)
{
    const data::MemTable &rows = m_dm.dxMemR_DR;
    const int row = rows.currentRow();
    const qint64 mfo = rows.value(row, u"Mfo").toLongLong();
    if (mfo == 0)
        return std::nullopt;
    QString account;
    if (rows.value(row, u"S2").value<data::Money>().isZero()) {
        try {
            dictionaries::RefillRecipients(m_dm, QString::number(mfo), dictionaries::MissingRecipients::FromTemplate);
        } catch (const std::exception &) {
            // A failed refill is only reported; control goes on to the recipient pick below.
            ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        }
        account = m_picks.recipient(m_dm, text);
    } else {
        account = m_picks.recipientAccount(m_dm, text);
    }
    if (m_dm.PickConfirmed != 1)
        return std::nullopt;
    return account;
}

bool DistributionRowCorrection::leftUncorrected(const QString &field) const
{
    // hookColumns skips these fields, so their columns get no write hook, normaliser or pick from
    // it.
    return cellNamed(field, "Kvkd") || cellNamed(field, "RecId") || cellNamed(field, "KOD");
}

CellNormaliser DistributionRowCorrection::ownNormaliser(const QString &field)
{
    const auto is = [&field](const char *name) { return cellNamed(field, name); };
    if (is("Utrv") || is("Kpk") || is("Kfk"))
        return dictionaries::currentWhenEmpty;
    // The level is read when a cell is edited, not when the columns are hooked, so a later change
    // of the setting takes effect. On levels "2" and "3" an emptied cell falls back to its current
    // code; elsewhere any input becomes 0.
    if (is("Vtrv"))
        return [this](const QVariant &value, const QVariant &current) {
            return onNetworkLevel(m_dm) ? dictionaries::currentWhenEmpty(value, current) : QVariant(qint64(0));
        };
    if (is("S1") || is("S2"))
        return zeroAmountWhenEmpty;
    return {};
}

CellPick DistributionRowCorrection::ownPick(const QString &field)
{
    if (cellNamed(field, "Utrv"))
        return [this](const QString &text) { return confirmedCode(m_dm, m_picks.utrv, text); };
    if (cellNamed(field, "Vtrv"))
        return [this](const QString &text) -> std::optional<QVariant> {
            if (!onNetworkLevel(m_dm))
                return std::nullopt;
            // The pick offers the offices under the current row's Utrv, so the cache is loaded for
            // that code first; when loading reports false, no dictionary is opened.
            const qint64 utrv = m_dm.dxMemR_DR.fieldValue(u"Utrv").toLongLong();
            if (!common::LoadQueryToMem(m_dm.qrSelVtrv, m_dm.dxMemR_Vtrv, QStringLiteral("paUtrv"), utrv))
                return std::nullopt;
            return confirmedCode(m_dm, m_picks.vtrv, text);
        };
    return {};
}

// Only rows with the stored status pass `removable`, so a row marked for the export can be
// corrected but not removed. The file is changed through ListCorrection::remove, while statusField
// and removedStatus describe what the row on screen shows afterwards.
bool DistributionRowCorrection::removeCurrentRow()
{
    const documentwindows::CurrentRowRemoval removal{
        .question = QStringLiteral("Ви бажаєте вилучити запис\r з бази розподілу ?"),
        .removable = [](const data::MemTable &rows,
                        int row) { return documents::statusAt(rows, row, kStatus) == documents::op::Stored; },
        .removeStored = [this](const data::MemTable &, int row) { m_list.remove(row); },
        .statusField = kStatus.toString(),
        .removedStatus = documents::op::Deleted,
    };
    return documentwindows::removeCurrentRow(m_dm.dxMemR_DR, removal);
}

} // namespace distributions
