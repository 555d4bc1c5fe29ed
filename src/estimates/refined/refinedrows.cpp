/*
 * Runs the annual refined estimate forms over the refined table. layOutRefinedEstimate writes the
 * statement with the names of units and offices and passes it to layOutRefinedRows, which fills in
 * the table and the row code and lays out the pages. A form with a statement of its own can call
 * the latter directly, if it keeps the table's line and the parameter paSk.
 */
#include "estimates/refined/refinedrows.h"

#include "estimates/refined/refinedforming.h"

#include "common/documents/officialforms.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/report/queryrows.h"
#include "platform/sql/query.h"

namespace estimates {

namespace {

// The row code of the refined table's annual rows of the kind of schedule.
int annualCode(int kind)
{
    // Any kind other than 1 and 2 gets 21, so the caller must keep to 1 to 3.
    return kind == 1 ? 10 : kind == 2 ? 20 : 21;
}

} // namespace

std::optional<report::LaidOutDocument> layOutRefinedRows(common::Tdm &dm, int kind, const QString &statement,
                                                         report::Report form)
{
    // Held until the return because the rows are read while the pages are laid out. Declared
    // before the query, it is also destroyed after it.
    const documents::OfficeDictionaryCopy offices(dm, true);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUZvdb"));
    query.setSql(statement);
    common::setYearTableLine(query, QStringLiteral("UZvdb_gg.dbf"), refinedTableName(dm, kind));
    query.setParameter(u"paSk", annualCode(kind));
    return report::layOutRows(query, form);
}

std::optional<report::LaidOutDocument> layOutRefinedEstimate(common::Tdm &dm, int kind, bool withLevel,
                                                             const QString &order, report::Report form)
{
    // A spending unit is named from the network of its own office: the same
    // code may name another unit elsewhere.
    const QString statement =
        QStringLiteral("SELECT zr.Budget, ") + (withLevel ? QStringLiteral("zr.Srk, ") : QString())
        + QStringLiteral(
            "zr.kvk, zr.kpol,\n"
            "zr.Utrv, zr.Vtrv, zr.Kpk, zr.Kfk, zr.Kekv,\n"
            "zr.Sk, zr.Sutvg, zr.Sutvsg,\n"
            "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpol = fp.kpol and Zr.utrv = fp.utrv) as N_kpol,\n"
            "(select ud.Namek from \"utrv.dbf\" ud where Zr.utrv = ud.utrv and Zr.vtrv = ud.vtrv) as N_utrv\n"
            "from\n"
            "\"UZvdb_gg.dbf\"\n"
            "zr\n"
            "where Sk = :paSk\n"
            "order by ")
        + order;
    // The sort list has been joined to the statement as it stands, so it must be valid SQL and
    // agree with the form's groups. A unit or office without a match keeps its rows, with a null
    // name.
    return layOutRefinedRows(dm, kind, statement, std::move(form));
}

ui::FormTexts refinedFormTexts()
{
    return {QStringLiteral("Інформація відсутня !"),
            QStringLiteral("Виникли помилки при формуванні друкованої форми !!!")};
}

} // namespace estimates
