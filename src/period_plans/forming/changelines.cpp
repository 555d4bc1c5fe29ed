/*
 * Turns a certificate of changes, picked from a change table, into the work tables of its yearly
 * and monthly forms. The picked certificate becomes a row filter; the two forming functions widen
 * it to every stored row and pass it, with one combination, to the indicator-line and fixed-line
 * writers that the plan of use also goes through. The lines are written between the start of a
 * table rebuild and its commit, so an exception on the way leaves the rebuild uncommitted.
 */
#include "period_plans/forming/changelines.h"

#include "period_plans/forming/fixedlines.h"
#include "period_plans/forming/indicatorlines.h"

#include "common/formingtables.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace period_plans {

namespace {

const QString kChangeTotal = QStringLiteral("ZmvriTm.Dbf");
const QString kYearlyChangeLines = QStringLiteral("ZmvriTmp.Dbf");
const QString kYearlyChangeTemplate = QStringLiteral("Zzmpvri.Dbf");

} // namespace

std::optional<PlanChangeCertificate> pickPlanChangeCertificate(common::Tdm &dm, const QString &table, int sk1, int sk2,
                                                               const CertificatePicker &pick)
{
    sql::Query qrSelNdKpol(&dm.ADOConnection2, QStringLiteral("qrSelNdKpol"));
    qrSelNdKpol.setSql(QStringLiteral("SELECT DISTINCT z.Nom, z.Dat, z.Sk, z.Kpol,\n"
                                      " ifnull((SELECT max(f.Npo) FROM \"Fpo.dbf\" f WHERE f.Kpol = z.Kpol AND "
                                      "f.Utrv = z.Utrv), '') AS Npor FROM\n%1\n"
                                      "z WHERE z.Sk = :paSk1 OR z.Sk = :paSk2\n"
                                      "ORDER BY z.Nom, z.Dat, z.Sk, z.Kpol")
                           .arg(sql::quoteTableName(table)));
    qrSelNdKpol.setParameter(u"paSk1", sk1, sql::Query::ParameterType::Integer);
    qrSelNdKpol.setParameter(u"paSk2", sk2, sql::Query::ParameterType::Integer);
    // The list is copied into memory and the query closed before `pick` runs, so no statement
    // stays open while the user decides.
    data::MemTable certificates(QStringLiteral("qrSelNdKpol"));
    sql::loadMemTable(qrSelNdKpol, certificates);
    qrSelNdKpol.close();
    // Cleared first, since a 1 left by an earlier pick would pass for a choice here. An empty list
    // gives nothing even when confirmed, as there is no row to read.
    dm.PickConfirmed = 0;
    pick(dm, certificates);
    if (dm.PickConfirmed != 1 || certificates.rowCount() == 0)
        return std::nullopt;
    return PlanChangeCertificate{.nom = certificates.fieldValue(u"Nom").toString().trimmed(),
                                 .dat = certificates.fieldValue(u"Dat").toDate(),
                                 .sk = certificates.fieldValue(u"Sk").toInt(),
                                 .kpol = certificates.fieldValue(u"Kpol").toInt()};
}

LivePlanRows certificateRows(const QString &table, const PlanChangeCertificate &certificate)
{
    // Nom is trimmed in the statement because certificate.nom was trimmed on picking: a stored "15
    // " still matches "15". `stored` stays false here, so planCombinations over these rows sees
    // the live ones only.
    return {table,
            certificate.sk,
            {QStringLiteral("(rtrim(Nom) = :paNom) and (Kpol = :paKpol)"),
             {{QStringLiteral("paNom"), certificate.nom}, {QStringLiteral("paKpol"), certificate.kpol}}}};
}

void formYearlyChangeLines(common::Tdm &dm, const QString &table, const PlanChangeCertificate &certificate,
                           const PlanCombination &combination)
{
    common::CopyFromNdi(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::WhenMissingOrOlder);
    LivePlanRows stored = certificateRows(table, certificate);
    stored.stored = true;
    const CombinationRows rows{stored, combination, planChangeLineCodes()};
    common::recreateWorkTable(dm, kYearlyChangeTemplate, kChangeTotal);
    // The sums table has the same template as the lines, name column included, so the inserted row
    // needs the blank caption to fill it.
    insertCombinationSums(dm, rows, kChangeTotal, true);
    const std::optional<IndicatorTotal> total = combinationTotal(dm, kChangeTotal, rows.codes);
    common::WorkTableRebuild lines(dm, kYearlyChangeTemplate, kYearlyChangeLines);
    if (total)
        writeIndicatorLines(dm, rows, *total, kYearlyChangeLines);
    lines.commit();
}

documents::LeftOutCodes formMonthlyChangeLines(common::Tdm &dm, const QString &table,
                                               const PlanChangeCertificate &certificate,
                                               const PlanCombination &combination, const std::vector<int> &codes)
{
    LivePlanRows stored = certificateRows(table, certificate);
    stored.stored = true;
    common::WorkTableRebuild lines(dm, QStringLiteral("Zzmpvmi.Dbf"), QStringLiteral("ZmvmiTmp.Dbf"));
    // `codes` must be in ascending order: writeFixedLines looks rows up in it by binary search to
    // tell which were left out.
    documents::LeftOutCodes leftOut =
        writeFixedLines(dm, {stored, combination, planChangeLineCodes()}, codes, QStringLiteral("ZmvmiTmp.Dbf"));
    lines.commit();
    return leftOut;
}

} // namespace period_plans
