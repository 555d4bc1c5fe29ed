#include "period_plans/core/planloads.h"

#include "period_plans/core/planrow.h"
#include "period_plans/core/plantables.h"

#include "common/dataaccess.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <exception>

namespace period_plans {

bool findKekvbChoice(common::Tdm &dm, const QString &code)
{
    common::ReloadCodeList(dm.qrSelKEKVpv, dm.dxMemR_ZPK);
    bool isNumber = false;
    const qint64 kekv = code.trimmed().toLongLong(&isNumber);
    return isNumber && dm.dxMemR_ZPK.isActive() && dm.dxMemR_ZPK.locate({QStringLiteral("Kekv")}, {kekv});
}

QString kekvbName(common::Tdm &dm, const QString &code)
{
    bool isNumber = false;
    const qint64 kekv = code.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return QString();
    sql::Query &choices = dm.qrSelKEKVpv;
    QString name;
    try {
        choices.close();
        choices.forEachRow([&](const sql::QueryRow &row) {
            if (row.integer(0) == kekv)
                name = common::FixUkrLetters(documents::textOf(row.value(1)).trimmed());
        });
    } catch (const std::exception &) {
        return QString(); // the query is closed; the box's check tells why
    }
    choices.close();
    return name;
}

QString kekvbRefusal(common::Tdm &dm, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("Відсутній КЕКВ!");
    if (!findKekvbChoice(dm, code))
        return QStringLiteral("Введений КЕКВ відсутній в довіднику!");
    return QString();
}

bool kekvbToLoad(common::Tdm &dm, const QString &code)
{
    if (code.trimmed().isEmpty()) {
        ui::messages().message(QString::fromUtf16(kKekvbNeeded));
        return false;
    }
    if (const QString refusal = kekvbRefusal(dm, code); !refusal.isEmpty()) {
        ui::messages().error(refusal);
        return false;
    }
    return true;
}

bool loadPlanRows(common::Tdm &dm, const QString &code, common::GaugeService &gauge)
{
    if (!kekvbToLoad(dm, code))
        return false;
    dm.dxMemPvdb_gg.close();
    gauge.ShowGauge(0, 0, 0,
                    QStringLiteral(
                        "Завантажуються дані річного та помісячного плану використання бюджетних коштів ..."));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    sql::Query qrSelPvdb(&dm.ADOConnection2, QStringLiteral("qrSelPvdb"));
    qrSelPvdb.setSql(
        QStringLiteral("SELECT row_number() OVER () AS RecId, *, rowid AS %1 from\n%2\nwhere Kekvb = :cxKekvb")
            .arg(kRecordNumberField, kPlanOfUsePlaceholder));
    try {
        common::setYearTableLine(qrSelPvdb, kPlanOfUsePlaceholder, planOfUseTable(dm));
        qrSelPvdb.setParameter(u"cxKekvb", code.trimmed().toLongLong());
        sql::loadMemTable(qrSelPvdb, dm.dxMemPvdb_gg);
    } catch (...) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        throw;
    }
    dm.dxMemPvdb_gg.first();
    return true;
}

} // namespace period_plans
