/*
 * Builds and runs the SUM queries behind an editor's running totals and keeps each result beside
 * the key it was run with. A total is known by its index, its position in the spec list given to
 * the constructor, and the same index serves m_specs and m_held. run() fills a slot, rerun()
 * repeats it with the kept key, forget() empties its sum, and shown() adds the window's amounts
 * without reading the table.
 */
#include "documentwindows/editortotals.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/query.h"

#include <utility>

namespace documentwindows {

namespace {

const QString kTableLine = QStringLiteral("ZVDB_09.dbf");

QString whereLine(EditorTotals::By by)
{
    switch (by) {
    case EditorTotals::By::Kvk:
        return QStringLiteral("where Kvk =:paKvk and Sk =:paSk");
    case EditorTotals::By::Kpk:
        return QStringLiteral("where Kpk =:paKpk and Kfk =:paKfk and Sk =:paSk");
    case EditorTotals::By::Certificate:
        // The number first: the table's scan pre-checks the first equality.
        return QStringLiteral("where Nom =:paNom and Kvk =:paKvk and Sk =:paSk");
    case EditorTotals::By::Notice:
        return QStringLiteral("where Nmin =:paNom and Kvk =:paKvk");
    case EditorTotals::By::NoticeOfSk:
        return QStringLiteral("where Nmin =:paNom and Kvk =:paKvk and Sk =:paSk");
    case EditorTotals::By::Kpol:
        break;
    }
    return QStringLiteral("where Kvk =:paKvk and Kpol =:paKpol and Sk =:paSk");
}

QString suffixOf(EditorTotals::By by)
{
    switch (by) {
    case EditorTotals::By::Kpk:
        return QStringLiteral("kpk");
    case EditorTotals::By::Kpol:
        return QStringLiteral("kpol");
    // These sums have no suffix of their own: their column is S_kvk, as for a plain departmental
    // total.
    case EditorTotals::By::Kvk:
    case EditorTotals::By::Certificate:
    case EditorTotals::By::Notice:
    case EditorTotals::By::NoticeOfSk:
        break;
    }
    return QStringLiteral("kvk");
}

} // namespace

// m_held is sized from the member m_specs, not from the argument, which has been moved from by
// then; each slot starts without a sum.
EditorTotals::EditorTotals(common::Tdm &dm, QString yearTable, std::vector<Spec> specs)
    : m_dm(dm),
      m_yearTable(std::move(yearTable)),
      m_specs(std::move(specs)),
      m_held(m_specs.size())
{
}

void EditorTotals::run(int index, const Key &key)
{
    const Spec &spec = m_specs.at(index);
    sql::Query query(&m_dm.ADOConnection2, spec.name);
    // For the field SUTVG and By::Kvk this gives "SELECT SUM(SUTVG) as S_kvk from", the table
    // line, then "where Kvk =:paKvk and Sk =:paSk".
    query.setSql(QStringLiteral("SELECT SUM(%1) as S_%2 from\n%3\n%4")
                     .arg(spec.field, suffixOf(spec.by), kTableLine, whereLine(spec.by)));
    common::setYearTableLine(query, kTableLine, m_yearTable);
    // The parameters bound from here on have to match those whereLine() names for the same By;
    // Notice is the one filter without paSk.
    if (spec.by != By::Notice)
        query.setParameter(u"paSk", key.SK);
    if (spec.by == By::Kpk) {
        const common::ProgrammeCode code = common::programmeCode(m_dm, key.programme);
        query.setParameter(u"paKpk", code.KPK);
        query.setParameter(u"paKfk", code.KFK);
    } else {
        query.setParameter(u"paKvk", key.KVK);
        if (spec.by == By::Kpol)
            query.setParameter(u"paKpol", key.KPOL);
        if (spec.by == By::Certificate || spec.by == By::Notice || spec.by == By::NoticeOfSk)
            query.setParameter(u"paNom", common::ToOemLetters(key.NOM), sql::Query::ParameterType::Text);
    }
    query.open();
    // Sum and key are stored together and only after the query has opened, so a throw before this
    // leaves the earlier pair in place.
    m_held.at(index) = {documents::moneyOf(query.isEmpty() ? QVariant() : query.value(0)), key};
    query.close();
}

void EditorTotals::rerun()
{
    for (int index = 0; index < count(); ++index) {
        if (hasRun(index))
            run(index, m_held.at(index).key);
    }
}

void EditorTotals::forget(int index)
{
    // The key stays in the slot, but rerun() passes the total over until run() stores a sum again.
    m_held.at(index).sum.reset();
}

bool EditorTotals::hasRun(int index) const
{
    return m_held.at(index).sum.has_value();
}

// With 100 held, a new row of 30 shows 130; an edited row stored as 20 and now 30 shows 110.
data::Money EditorTotals::shown(int index, const data::Money &amount, const std::optional<data::Money> &stored) const
{
    return common::RunningTotal(m_held.at(index).sum.value_or(data::Money()), amount, stored);
}

std::vector<EditorTotals::Spec> annualTotals()
{
    using By = EditorTotals::By;
    using Spec = EditorTotals::Spec;
    std::vector<Spec> specs;
    for (const By by : {By::Kvk, By::Kpk, By::Kpol}) {
        // The funds alternate within each code: index 0 is qrZvZS_kvk, 1 is qrZvSS_kvk, 2 is
        // qrZvZS_kpk, and so on to 5, qrZvSS_kpol.
        for (const char *field : {"SUTVG", "SUTVSG"}) {
            const bool general = QLatin1String(field) == QLatin1String("SUTVG");
            specs.push_back({QStringLiteral("qrZv%1S_%2").arg(QChar(general ? u'Z' : u'S')).arg(suffixOf(by)),
                             QString::fromLatin1(field), by});
        }
    }
    return specs;
}

std::vector<EditorTotals::Spec> certificateTotals()
{
    using By = EditorTotals::By;
    return {{QStringLiteral("qrZvZS_kvk"), QStringLiteral("SUTVG"), By::Certificate},
            {QStringLiteral("qrZvSS_kvk"), QStringLiteral("SUTVSG"), By::Certificate}};
}

std::vector<EditorTotals::Spec> planTotals()
{
    using By = EditorTotals::By;
    using Spec = EditorTotals::Spec;
    std::vector<Spec> specs;
    // The captions in MonthlyPlanPart::monthsAndTotals() follow this order, so the two lists
    // change together.
    for (const By by : {By::Kpol, By::Kpk, By::Kvk})
        specs.push_back({QStringLiteral("qrZvZS_%1").arg(suffixOf(by)), QStringLiteral("SUTVR"), by});
    return specs;
}

} // namespace documentwindows
