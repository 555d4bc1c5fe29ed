#include "estimate_change_registers/core/changeexchange.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace estimate_change_registers {

namespace {

const QString kTemplate = QStringLiteral("Zmin.Dbf");

QString changeColumns()
{
    QStringList names;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
        names << field.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

documents::WorkFileExport changeExchangeFile(const QString &workFile, const QString &source,
                                             const CertificateFilter &rows)
{
    return {.templateFile = kTemplate,
            .workFile = workFile,
            .columns = changeColumns(),
            .source = source,
            .condition = rows.condition,
            .bind = rows.bind};
}

CertificateFilter markedCertificates(data::MemTable &list)
{
    // The number and date of each marked entry, as the list holds them.
    auto values = std::make_shared<std::vector<std::pair<QVariant, QVariant>>>();
    QStringList alternatives;
    for (const int row : documents::markedRows(list, u"OP")) {
        const int i = int(values->size());
        alternatives << QStringLiteral("(Nom = :Nom%1 and Dat IS :Dat%1)").arg(i);
        values->emplace_back(list.value(row, u"NOM"), list.value(row, u"DAT"));
        documents::setStatus(list, row, u"OP", documents::op::Stored);
    }
    if (alternatives.isEmpty())
        return {};
    return {.condition =
                QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(") and (kvk<>0)"),
            .bind = [values](sql::Query &query) {
                for (std::size_t i = 0; i < values->size(); ++i) {
                    const auto &[nom, dat] = (*values)[i];
                    query.setParameter(QStringLiteral("Nom%1").arg(i), nom.toString(), sql::Query::ParameterType::Text);
                    query.setParameter(QStringLiteral("Dat%1").arg(i), dat, sql::Query::ParameterType::Date);
                }
            }};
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

QString importCopyName(const QString &chosenFile)
{
    const QString name = QFileInfo(chosenFile).fileName();
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    return name.left(std::max<qsizetype>(point - 1, 0)) + QStringLiteral("R.dbf");
}

} // namespace estimate_change_registers
