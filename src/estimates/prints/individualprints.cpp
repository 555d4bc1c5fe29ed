/*
 * Runs the individual prints of the estimate register: a spending unit is settled on, its
 * programmes are listed, and each one is formed and previewed before the next. The forming leaves
 * its rows in a work table that the preview then reads, so the two steps of a programme must stay
 * together and in this order. The estimate print works on row code 10, the plan print on 11 or 12,
 * and both take units and programmes from the same year table. A unit code of 0 means that there
 * is nothing to print or that the choice was given up.
 */
#include "estimates/prints/individualprints.h"

#include "estimates/forming/individualestimate.h"
#include "estimates/forming/individualplan.h"
#include "estimates/prints/ikoshtprint.h"
#include "estimates/prints/ikoshtzsfprint.h"
#include "estimates/prints/iplanprint.h"

#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace estimates {

namespace {

// The programmes of a unit as pairs of KPK and KFK.
using Programmes = std::vector<std::pair<qint64, qint64>>;

QString assignmentsTable(const common::Tdm &dm)
{
    return common::YearTableName(QLatin1String(common::kEstimatePrefixes[0]), dm.settings.OnYear);
}

// qrSelKpol: the spending units of the rows of the row code, removed rows
// left out, each named from the network of its own office.
void selectUnits(common::Tdm &dm, int sk, data::MemTable &units)
{
    sql::Query qrSelKpol(&dm.ADOConnection2, QStringLiteral("qrSelKpol"));
    // Rows are distinct by Kvk, kpol, Utrv and Vtrv together, so one kpol met with two Utrv values
    // gives two rows and leads to the choice. The table name is put into the text, as a table
    // cannot be a statement parameter; the row code is bound.
    qrSelKpol.setSql(QStringLiteral("SELECT DISTINCT Zv.Kvk, Zv.kpol, Zv.Utrv, Zv.Vtrv,\n"
                                    "  (select Fp.Npop from \"Fpo.dbf\" Fp\n"
                                    " where Zv.kpol = Fp.kpol and Zv.Utrv = Fp.Utrv) as Npopr\n"
                                    "  from\n%1\n  Zv\nwhere Zv.kvk<>0 and SK = :paSk order by Zv.kpol, Zv.Utrv")
                         .arg(sql::quoteTableName(assignmentsTable(dm))));
    qrSelKpol.setParameter(u"paSk", sk);
    sql::loadMemTable(qrSelKpol, units);
}

// The unit to print: the only one without a choice, else the one `pick`
// chooses; 0 for none.
int chosenUnit(data::MemTable &units, const KpolPicker &pick)
{
    if (units.rowCount() > 1)
        return pick(units);
    // An empty table and a single unit whose code is 0 both come out as 0, which callers treat as
    // no unit.
    return units.rowCount() == 1 ? units.value(0, u"kpol").toInt() : 0;
}

// qrDiKpkKfk: the unit's programmes with rows of the row code, by KPK and
// KFK.
Programmes programmesOf(common::Tdm &dm, int sk, int kpol)
{
    sql::Query qrDiKpkKfk(&dm.ADOConnection2, QStringLiteral("qrDiKpkKfk"));
    qrDiKpkKfk.setSql(QStringLiteral("SELECT DISTINCT Kpk, Kfk FROM\n%1\nWHERE Sk = :paSk AND Kvk <> 0 AND Kpol = "
                                     ":paKpol ORDER BY Kpk, Kfk")
                          .arg(sql::quoteTableName(assignmentsTable(dm))));
    qrDiKpkKfk.setParameter(u"paSk", sk);
    qrDiKpkKfk.setParameter(u"paKpol", kpol);
    qrDiKpkKfk.open();
    // The pairs are read out in full before returning, so no query on the year table is left open
    // while the programmes are formed and previewed.
    Programmes programmes;
    for (qrDiKpkKfk.first(); !qrDiKpkKfk.isEof(); qrDiKpkKfk.next())
        programmes.emplace_back(qrDiKpkKfk.value(0).toLongLong(), qrDiKpkKfk.value(1).toLongLong());
    return programmes;
}

} // namespace

void acPrintKoshtI2Execute(common::Tdm &dm, common::GaugeService &gauge, const KpolPicker &pick)
{
    if (dm.settings.Vrosp != u"інд.")
        return;
    const QString yearTable = assignmentsTable(dm);
    // Holds the text for the step under way. It is set before each step, so that the handler at
    // the end can name the one that failed.
    QString place;
    try {
        place = QStringLiteral("можливо проблема в файлах ") + yearTable + QStringLiteral(", fpo.dbf");
        data::MemTable units(QStringLiteral("qrSelKpol"));
        selectUnits(dm, 10, units);
        place = QStringLiteral("дані для друкованої форми відсутні");
        // An empty table is reported through the same handler as a failure, with the text just
        // set. The plan print ends silently in this case.
        if (units.rowCount() == 0)
            throw qz::Error(place);
        const int kpol = chosenUnit(units, pick);
        if (kpol == 0)
            return;

        place = QStringLiteral("можливо проблема в файлі ") + yearTable;
        for (const auto &[kpk, kfk] : programmesOf(dm, 10, kpol)) {
            place = QStringLiteral("проблема під час формування даних");
            if (!acFormKoshtI2(dm, gauge, kpk, kfk, kpol))
                return;
            place = QStringLiteral("проблема під час формування кінцевої форми індивідуального кошторису");
            // Both previews read the rows the forming above has just left, so they come before the
            // next pass forms another programme.
            ShowR_ikoshtPr2(dm, gauge, kpk, kfk);
            place = QStringLiteral("проблема під час формування кінцевої форми зведення показників спеціального "
                                   "фонду");
            ShowR_ikoshtzsfPr2(dm, gauge);
        }
    } catch (const qz::Error &) {
        // Just qz::Error is handled here; an exception of another kind goes on to the caller.
        ui::messages().error(QStringLiteral("Дії: формування друкованої форми індивідуального кошторису.\r\n") + place);
    }
}

void acPrintPlanI2Execute(common::Tdm &dm, common::GaugeService &gauge, int sk, const KpolPicker &pick)
{
    if (dm.settings.Vrosp != u"інд.")
        return;
    // Set up before any work, so the window is hidden on each later way out: no unit, a failed
    // forming, an exception or the normal end.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    try {
        data::MemTable units(QStringLiteral("qrSelKpol"));
        selectUnits(dm, sk, units);
        const int kpol = chosenUnit(units, pick);
        if (kpol == 0)
            return;
        for (const auto &[kpk, kfk] : programmesOf(dm, sk, kpol)) {
            const std::optional<documents::LeftOutCodes> leftOut = acFormPlanI2(dm, gauge, sk, kpk, kfk, kpol);
            // An empty optional is a failed forming and ends the whole print. An engaged one, even
            // with no codes in it, goes on to the preview, which notes the left-out codes on the
            // form.
            if (!leftOut)
                return;
            ShowR_iplanPr2(dm, gauge, kpk, kfk, *leftOut);
        }
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
    }
}

void runIndividualPrint(common::Tdm &dm, common::GaugeService &gauge, int item, const KpolPicker &pick)
{
    if (item == 4)
        acPrintKoshtI2Execute(dm, gauge, pick);
    // Item 5 becomes row code 11, the general fund, and item 6 becomes 12, the special fund.
    if (item == 5 || item == 6)
        acPrintPlanI2Execute(dm, gauge, item == 5 ? 11 : 12, pick);
}

} // namespace estimates
