#include "distributions/grid/rowcorrection.h"

#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/recipientupkeep.h"
#include "distributions/grid/cellchecks.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/messageservice.h"

#include <exception>
#include <utility>

namespace distributions {

namespace {

constexpr QStringView kStatus = u"Kvkd";

bool namedAs(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool onNetworkLevel(const common::Tdm &dm)
{
    return dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3";
}

QString failureText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const qz::Error *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

// A code's text for a pick: "0" for an empty cell.
QString codeText(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
}

// An emptied amount is 0.
QVariant zeroAmountWhenEmpty(const QVariant &value, const QVariant &)
{
    return value.isNull() || value.toString().trimmed().isEmpty() ? QVariant(QStringLiteral("0")) : value;
}

// An emptied account is one blank.
QVariant blankWhenEmpty(const QVariant &value, const QVariant &)
{
    return value.isNull() || value.toString().trimmed().isEmpty() ? QVariant(QStringLiteral(" ")) : value;
}

// A bank code typed shorter than two characters is 0.
QVariant zeroWhenShort(const QVariant &value, const QVariant &)
{
    return value.toString().trimmed().size() < 2 ? QVariant(qint64(0)) : value;
}

// The office a code names in the offices' cache, its name as shown; empty
// when the cache lacks it.
std::optional<QString> officeName(const data::MemTable &offices, const char *field, const QVariant &code)
{
    const int found = offices.isActive() ? offices.find({QLatin1String(field)}, {code}) : -1;
    if (found < 0)
        return std::nullopt;
    return common::FixUkrLetters(offices.value(found, u"Namek").toString().trimmed());
}

} // namespace

RowPicks dictionaryRowPicks()
{
    return {.utrv = dictionaries::PickUtrv,
            .vtrv = dictionaries::PickVtrv,
            .bank = dictionaries::PickBank,
            .recipient = dictionaries::PickRecipient,
            .recipientAccount = dictionaries::PickAccKr};
}

DistributionRowCorrection::DistributionRowCorrection(common::Tdm &dm, RowPicks picks)
    : m_dm(dm),
      m_picks(std::move(picks)),
      m_list(dm.ADOConnection2, dm.dxMemR_DR, distributionStoredRows(dm.settings.BudgetVidB), distributionCellRules(dm))
{
}

bool DistributionRowCorrection::isReadOnly(const data::MemTable &rows, int row)
{
    return documents::statusAt(rows, row, kStatus) == documents::op::Deleted;
}

void DistributionRowCorrection::correct(const QString &field, const QVariant &value, int row)
{
    data::MemTable &rows = m_dm.dxMemR_DR;
    const auto is = [&field](const char *name) { return namedAs(field, name); };
    if (is("Vtrv")) {
        if (!onNetworkLevel(m_dm))
            return; // only the row on screen takes the 0
        common::LoadQueryToMem(m_dm.qrSelVtrv, m_dm.dxMemR_Vtrv, QStringLiteral("paUtrv"),
                               rows.value(row, u"Utrv").toLongLong());
    }
    m_list.check(field, value, row);

    // The names that go with the value, set into the row once the file has
    // taken every write.
    std::vector<std::pair<QString, QVariant>> shown;
    const auto write = [this, row](const char *name, const QVariant &v) { m_list.write(QLatin1String(name), v, row); };
    sql::TableChange change(m_dm.ADOConnection2, m_list.stored().file);
    if (is("Utrv") || is("Vtrv")) {
        const bool regional = is("Utrv");
        write(regional ? "Utrv" : "Vtrv", value);
        const data::MemTable &offices = regional ? m_dm.dxMemR_Utrv : m_dm.dxMemR_Vtrv;
        if (const std::optional<QString> name = officeName(offices, regional ? "Utrv" : "Vtrv", value)) {
            write(regional ? "Nob" : "Nra", common::ToOemLetters(*name));
            shown.emplace_back(regional ? QStringLiteral("Nob") : QStringLiteral("Nra"), *name);
        }
    } else if (is("Kpol")) {
        const data::MemTable &accounts = m_dm.dxMemAccKr;
        const int account = accounts.find({QStringLiteral("Kpol")}, {value});
        const QString name = common::NullTo(accounts.value(account, u"Naz"), QStringLiteral(" ")).toString();
        const QString code = accounts.value(account, u"Kokpo").toString().trimmed();
        write("Kpol", value);
        write("Polut", common::ToOemLetters(name));
        write("Kokpo", code);
        shown = {{QStringLiteral("Polut"), name}, {QStringLiteral("Kokpo"), code}};
    } else if (is("Mfo")) {
        if (value.toLongLong() != 0) {
            const data::MemTable &banks = m_dm.dxMemR_ZPB;
            const QString name = common::FixUkrLetters(
                banks.value(banks.find({QStringLiteral("Mfo")}, {value}), u"Naz").toString().trimmed());
            write("Mfo", value);
            write("Nazb", common::ToOemLetters(name));
            shown.emplace_back(QStringLiteral("Nazb"), name);
        } else {
            write("Nazb", QStringLiteral(" "));
            write("Mfo", qint64(0));
            shown.emplace_back(QStringLiteral("Nazb"), QString());
        }
    } else if (is("S1") || is("S2")) {
        m_list.write(field, value, row);
        write("S0", value);
    } else if (is("Polut")) {
        write("Polut", common::ToOemLetters(value.toString()));
    } else if (is("Nazb") || is("Naz")) {
        m_list.write(field, common::ToOemLetters(value.toString()) + u' ', row);
    } else {
        m_list.write(field, value, row);
    }
    change.commit();
    for (const auto &[name, shownValue] : shown)
        rows.setFieldValue(name, shownValue);
}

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

void DistributionRowCorrection::hookColumns(std::vector<ui::GridColumn> &columns)
{
    // A pick's failure is shown; the cell stays as it was.
    const auto guarded = [](std::function<std::optional<QVariant>(const QString &)> pick) {
        return [pick = std::move(pick)](const QString &text) -> std::optional<QVariant> {
            try {
                return pick(text);
            } catch (const std::exception &error) {
                ui::messages().error(failureText(error));
                return std::nullopt;
            }
        };
    };
    const auto confirmedCode = [this](const std::function<QString(common::Tdm &, const QString &)> &pick,
                                      const QString &text) -> std::optional<QVariant> {
        const QString code = pick(m_dm, codeText(text));
        if (m_dm.PickConfirmed != 1)
            return std::nullopt;
        return code;
    };
    for (ui::GridColumn &column : columns) {
        const QString field = column.field;
        const auto is = [&field](const char *name) { return namedAs(field, name); };
        if (field.isEmpty() || is("Kvkd") || is("RecId") || is("KOD") || column.readOnly)
            continue;
        column.beforeWrite = [this, field](const data::MemTable &, int row, const QVariant &value) {
            correct(field, value, row);
        };
        if (is("Utrv") || is("Kpk") || is("Kfk") || is("Kekv") || is("Kpol"))
            column.normalise = dictionaries::currentWhenEmpty;
        else if (is("Vtrv"))
            column.normalise = [this](const QVariant &value, const QVariant &current) {
                return onNetworkLevel(m_dm) ? dictionaries::currentWhenEmpty(value, current) : QVariant(qint64(0));
            };
        else if (is("S1") || is("S2"))
            column.normalise = zeroAmountWhenEmpty;
        else if (is("Nlsk"))
            column.normalise = blankWhenEmpty;
        else if (is("Mfo"))
            column.normalise = zeroWhenShort;

        std::function<std::optional<QVariant>(const QString &)> pick;
        if (is("Utrv"))
            pick = [this, confirmedCode](const QString &text) { return confirmedCode(m_picks.utrv, text); };
        else if (is("Vtrv"))
            pick = [this, confirmedCode](const QString &text) -> std::optional<QVariant> {
                if (!onNetworkLevel(m_dm))
                    return std::nullopt;
                const qint64 utrv = m_dm.dxMemR_DR.fieldValue(u"Utrv").toLongLong();
                if (!common::LoadQueryToMem(m_dm.qrSelVtrv, m_dm.dxMemR_Vtrv, QStringLiteral("paUtrv"), utrv))
                    return std::nullopt;
                return confirmedCode(m_picks.vtrv, text);
            };
        else if (is("Mfo"))
            pick = [this, confirmedCode](const QString &text) { return confirmedCode(m_picks.bank, text); };
        else if (is("Nlsk"))
            pick = [this](const QString &text) { return pickNlsk(text); };
        if (pick) {
            column.editor.kind = ui::GridEditor::Kind::Ellipsis;
            column.editor.pick = guarded(std::move(pick));
        }
    }
}

bool DistributionRowCorrection::removeCurrentRow()
{
    data::MemTable &rows = m_dm.dxMemR_DR;
    const int row = rows.currentRow();
    if (!rows.isActive() || row < 0 || documents::statusAt(rows, row, kStatus) != documents::op::Stored)
        return false;
    if (!ui::messages().question(QStringLiteral("Ви бажаєте вилучити запис\r з бази розподілу ?")))
        return false;
    try {
        m_list.remove(row);
    } catch (const std::exception &error) {
        ui::messages().error(failureText(error));
        return false;
    }
    documents::setStatus(rows, row, kStatus, documents::op::Deleted);
    return true;
}

} // namespace distributions
