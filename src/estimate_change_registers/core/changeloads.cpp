#include "estimate_change_registers/core/changeloads.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <exception>

namespace estimate_change_registers {

namespace {

// A sheet's load: its table by its placeholder, and the condition that
// compares its stored number with :paNom.
struct Sheet {
    const char *name;
    QString placeholder;
    QString table;
    QString condition;
    data::MemTable &memory;
};

void loadSheet(common::Tdm &dm, const Sheet &sheet, const QString &certificate)
{
    sheet.memory.close();
    const QString number = certificate.trimmed();
    const bool all = number == kAllCertificates;
    sql::Query query(&dm.ADOConnection2, QLatin1String(sheet.name));
    query.setSql(QStringLiteral(" SELECT row_number() OVER () AS RecId, *, rowid AS %1 FROM\n%2\n%3")
                     .arg(common::kRecordNumberField, sheet.placeholder,
                          all ? QString() : QStringLiteral("WHERE ") + sheet.condition));
    common::setYearTableLine(query, sheet.placeholder, sheet.table);
    if (!all)
        query.setParameter(u"paNom", number, sql::Query::ParameterType::Text);
    sql::loadMemTable(query, sheet.memory);
    query.close();
    sheet.memory.first();
}

Sheet annualNotices(ChangeRegister &reg)
{
    return {"qrSelDvdrv", QStringLiteral("Dvdrv_gg.dbf"), reg.annualNoticeTable(),
            QStringLiteral("ltrim(Nmin) = :paNom"), reg.dm().dxMemDvdrv_gg};
}

Sheet monthlyNotices(ChangeRegister &reg)
{
    return {"qrSelDvdmv", QStringLiteral("Dvdmv_gg.dbf"), reg.monthlyNoticeTable(), QStringLiteral("Nmin = :paNom"),
            reg.dm().dxMemDvdmv_gg};
}

Sheet changes(ChangeRegister &reg)
{
    return {reg.profile().notices ? "qrSelZminv" : "qrSelZmglv", reg.profile().changePlaceholder, reg.changeTable(),
            QStringLiteral("Nom = :paNom"), reg.dm().dxMemZminv_gg};
}

} // namespace

void loadAnnualNotices(ChangeRegister &reg, const QString &certificate)
{
    loadSheet(reg.dm(), annualNotices(reg), certificate);
}

void loadMonthlyNotices(ChangeRegister &reg, const QString &certificate)
{
    loadSheet(reg.dm(), monthlyNotices(reg), certificate);
}

void loadChanges(ChangeRegister &reg, const QString &certificate)
{
    loadSheet(reg.dm(), changes(reg), certificate);
}

bool loadChangeRegister(ChangeRegister &reg, const QString &kindText, const QString &certificate)
{
    if (kindText.isEmpty()) {
        ui::messages().message(QStringLiteral("Потрібно задати параметри відбору!"));
        return false;
    }
    common::Tdm &dm = reg.dm();
    dm.dxMemDvdrv_gg.close();
    dm.dxMemDvdmv_gg.close();
    dm.dxMemZminv_gg.close();
    const auto hide = qScopeGuard([&reg] { reg.gauge().HideGauge(); });
    reg.gauge().ShowGauge(0, 0, 0, reg.profile().loadText);
    if (!reg.profile().notices) {
        try {
            loadChanges(reg, certificate);
        } catch (const std::exception &) {
            reg.gauge().HideGauge();
            ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
            throw;
        }
        return true;
    }
    bool loaded = true;
    for (const Sheet &sheet : {annualNotices(reg), monthlyNotices(reg), changes(reg)}) {
        try {
            loadSheet(dm, sheet, certificate);
        } catch (const std::exception &) {
            ui::messages().message(QStringLiteral("Неможливо завантажити дані з файлу ") + sheet.table);
            loaded = false;
        }
    }
    return loaded;
}

} // namespace estimate_change_registers
