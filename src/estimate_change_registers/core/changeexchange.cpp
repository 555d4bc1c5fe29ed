#include "estimate_change_registers/core/changeexchange.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/textroutines.h"

namespace estimate_change_registers {

namespace {

const QString kTemplate = QStringLiteral("Zmin.Dbf");

} // namespace

documents::WorkFileExport changeExchangeFile(const QString &workFile, const QString &source,
                                             const documents::CertificateFilter &rows)
{
    return {.templateFile = kTemplate,
            .workFile = workFile,
            .columns = documents::selectList(common::ChangeRowFieldList()),
            .source = source,
            .rowKey = changeKeyFields(),
            .condition = rows.condition,
            .bind = rows.bind};
}

ChangeExchangeNames changeExchangeNames(const ChangeRegister &reg, const QString &ownKpol, qint64 kpol)
{
    const std::size_t kind = std::size_t(reg.kind() - 1);
    const QString changePrefix = QLatin1String(reg.profile().changePrefixes.at(kind));
    return {.workFile = QStringLiteral("f") + QLatin1String(reg.profile().exportPrefixes.at(kind)) + ownKpol
                + QStringLiteral(".dbf"),
            .exportName = changePrefix + QString::number(kpol) + QStringLiteral(".dbf"),
            .backup = changePrefix + common::YearSuffix(reg.dm().settings.OnYear) + QStringLiteral(".bak")};
}

} // namespace estimate_change_registers
