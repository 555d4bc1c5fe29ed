#include "period_plans/core/changeloads.h"

#include "period_plans/core/planloads.h"
#include "period_plans/core/planrow.h"
#include "period_plans/core/plantables.h"

#include "common/documents/certificatemarks.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

namespace period_plans {

QStringList certificateNumbers(common::Tdm &dm)
{
    sql::Query qrSelNom(&dm.ADOConnection2, QStringLiteral("qrSelNom"));
    qrSelNom.setSql(
        QStringLiteral("SELECT DISTINCT trim(Nom) AS Nom from\n%1\nORDER BY Nom").arg(kPlanChangePlaceholder));
    common::setYearTableLine(qrSelNom, kPlanChangePlaceholder, planChangeTable(dm));
    return documents::certificateBoxItems(qrSelNom);
}

bool loadChangeRows(common::Tdm &dm, const QString &code, const QString &certificate, common::GaugeService &gauge)
{
    if (!kekvbToLoad(dm, code))
        return false;
    const QString number = certificate.trimmed();
    const bool all = number == kAllCertificates;
    dm.dxMemZmPv_gg.close();
    gauge.ShowGauge(0, 0, 0,
                    QStringLiteral(
                        "Завантажуються дані змін річного та помісячного плану використання бюджетних коштів ..."));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    sql::Query qrSelZmpv(&dm.ADOConnection2, QStringLiteral("qrSelZmpv"));
    qrSelZmpv.setSql(QStringLiteral("SELECT row_number() OVER () AS RecId, *, rowid AS %1 from\n%2\n"
                                    "where (Kekvb = :cxKekvb)%3")
                         .arg(kRecordNumberField, kPlanChangePlaceholder,
                              all ? QString() : QStringLiteral(" and (trim(Nom) LIKE :paNom)")));
    try {
        common::setYearTableLine(qrSelZmpv, kPlanChangePlaceholder, planChangeTable(dm));
        qrSelZmpv.setParameter(u"cxKekvb", code.trimmed().toLongLong());
        if (!all)
            qrSelZmpv.setParameter(u"paNom", number, sql::Query::ParameterType::Text);
        sql::loadMemTable(qrSelZmpv, dm.dxMemZmPv_gg);
    } catch (...) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        throw;
    }
    dm.dxMemZmPv_gg.first();
    return true;
}

} // namespace period_plans
