/*
 * Builds the monthly plan lines of one programme and unit for printing, and collects the plan
 * codes the form has no line for. acFormPlanI2 opens the progress window, runs an IndividualPlan
 * and turns an exception into a message and an empty optional. The plan rows are loaded into
 * memory once and used twice: to sum one line per dictionary code into the scratch table, and to
 * find the codes without a line. The print table is filled from the scratch table. Positions in
 * kIplanFields tie the query, the loaded rows and the insert together.
 */
#include "estimates/forming/individualplan.h"

#include "estimates/core/estimatekinds.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <vector>

namespace estimates {

namespace {

const QString kIplanScratch = QStringLiteral("ZdbmiTmv.Dbf");
const QString kIplanTable = QStringLiteral("ZdbmiTmp.Dbf");

// A plan row's fields as the year table names them: the identifying fields,
// the code, the row code, then the year and the months. The work tables add
// "R" to each name.
const char *const kIplanFields[] = {"BUDGET", "SRK",   "KVK",   "KPOL",  "UTRV",   "VTRV",   "KPK",   "KFK",
                                    "KEKV",   "SK",    "SUTVR", "SUTV1", "SUTV2",  "SUTV3",  "SUTV4", "SUTV5",
                                    "SUTV6",  "SUTV7", "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};
// Positions in kIplanFields, counted from 0: KEKV is 8 and SUTVR is 10, which leaves 23 - 10 = 13
// amounts, the year and twelve months. A field added or moved in the list must be followed here,
// since rows are read by position.
constexpr int kIplanCode = 8;
constexpr int kIplanYear = 10;
constexpr int kIplanAmounts = int(std::size(kIplanFields)) - kIplanYear;

// Keeps the order of kIplanFields, so that a position means the same field in a loaded row and in
// the insert. Position 0 gives BUDGETR as text, 1 to 9 give integers such as KEKVR, and 10 onward
// give amounts.
sql::RowFields iplanRowFields()
{
    sql::RowFields fields;
    for (int i = 0; i < int(std::size(kIplanFields)); ++i) {
        const QString name = QLatin1String(kIplanFields[i]) + u'R';
        fields.push_back(i == 0               ? sql::RowField::text(name)
                             : i < kIplanYear ? sql::RowField::integer(name)
                                              : sql::RowField::amount(name));
    }
    return fields;
}

class IndividualPlan {
public:
    IndividualPlan(common::Tdm &dm, int sk, qint64 kpk, qint64 kfk, qint64 kpol)
        : m_dm(dm),
          m_sk(sk),
          m_kpk(kpk),
          m_kfk(kfk),
          m_kpol(kpol)
    {
    }

    // Gives back the codes of the plan rows no line of the form takes.
    documents::LeftOutCodes form()
    {
        // Removed first: should the forming fail, no earlier run is left.
        QFile::remove(m_dm.workPath(kIplanTable));
        // planCodes reads this copy, so it has to be in place before that call.
        common::CopyFromNdi(m_dm.folders, QStringLiteral("KLstt.dbf"), common::NdiCopy::Always);
        data::MemTable rows(QStringLiteral("qrSelZvplan"));
        selectPlanRows(rows);
        copyTemplate(kIplanScratch);
        const std::vector<qint64> codes = planCodes();
        // insertCode falls back on row 0 for a code without plan rows, so it must not run when
        // nothing was loaded.
        if (rows.rowCount() > 0) {
            sql::Query qrInZdbmi(&m_dm.ADOConnection2, QStringLiteral("qrInZdbmi"));
            qrInZdbmi.setSql(sql::insertSql(kIplanScratch, iplanRowFields()));
            for (const qint64 code : codes)
                insertCode(qrInZdbmi, rows, code);
        }
        // Recreated only after the scratch rows are written: if an insert above throws, the print
        // table stays removed.
        copyTemplate(kIplanTable);
        const QString columns = sql::columnList(iplanRowFields());
        sql::Query qrZdbmTmV(&m_dm.ADOConnection2, QStringLiteral("qrZdbmTmV"));
        // The same column list names both sides, so the copy does not rely on the column order of
        // the template.
        qrZdbmTmV.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %2 FROM %3 WHERE KVKR <> 0")
                             .arg(sql::quoteTableName(kIplanTable), columns, sql::quoteTableName(kIplanScratch)));
        qrZdbmTmV.execute();
        return leftOut(rows, codes);
    }

private:
    void copyTemplate(const QString &table) { common::recreateWorkTable(m_dm, QStringLiteral("Zzdbm.Dbf"), table); }

    // qrSelZvplan: the plan rows of the programme of the unit in the fund,
    // in the year table's order.
    void selectPlanRows(data::MemTable &rows)
    {
        QStringList fields;
        for (const char *field : kIplanFields)
            fields << QLatin1String(field);
        // The year table is that of kind 1, whose row codes in planRowCode are 11 and 12, the two
        // funds sk selects.
        sql::Query qrSelZvplan(&m_dm.ADOConnection2, QStringLiteral("qrSelZvplan"));
        qrSelZvplan.setSql(
            QStringLiteral("SELECT %1\nFROM\n%2\nwhere (Sk = :paSk) and (Kvk <> 0) and (Kpk = :paKpk) and "
                           "(Kfk = :paKfk) and (Kpol = :paKpol)")
                .arg(fields.join(QStringLiteral(", ")), sql::quoteTableName(estimateTableName(m_dm, 1))));
        qrSelZvplan.setParameter(u"paSk", m_sk);
        qrSelZvplan.setParameter(u"paKpk", m_kpk);
        qrSelZvplan.setParameter(u"paKfk", m_kfk);
        qrSelZvplan.setParameter(u"paKpol", m_kpol);
        sql::loadMemTable(qrSelZvplan, rows);
    }

    // qrSelKekvSh of the program folder's dictionary, in its record order:
    // without the order clause the OR of equalities returns the codes in the
    // order of the terms.
    std::vector<qint64> planCodes()
    {
        sql::Query qrSelKekvSh(&m_dm.ADOConnection2, QStringLiteral("qrSelKekvSh"));
        qrSelKekvSh.setSql(QStringLiteral("SELECT Kekv FROM \"KLstt.dbf\"\n"
                                          "where kekv=2110 or kekv=2120 or kekv=2220 or\n"
                                          "kekv=2230 or kekv=2270 or kekv=2281 or kekv=2282 or\n"
                                          "kekv=2700 or kekv=5000\n"
                                          "order by rowid"));
        qrSelKekvSh.open();
        std::vector<qint64> codes;
        for (qrSelKekvSh.first(); !qrSelKekvSh.isEof(); qrSelKekvSh.next())
            codes.push_back(qrSelKekvSh.value(0).toLongLong());
        return codes;
    }

    // Compares with the codes read from the dictionary, not with the fixed list in the query: a
    // plan row of 2240 is left out, and so is one of 2230 when the dictionary lacks that code.
    // Just the year amount is passed on, once per plan row.
    static documents::LeftOutCodes leftOut(const data::MemTable &rows, const std::vector<qint64> &codes)
    {
        documents::LeftOutCodes left;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const qint64 code = rows.value(row, kIplanCode).toLongLong();
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                documents::addLeftOut(left, code, rows.value(row, kIplanYear).value<data::Money>());
        }
        return left;
    }

    // The row of the code: the sums of its plan rows with the identifying
    // fields of the first, or zeros with those of the programme's first row.
    static void insertCode(sql::Query &qrInZdbmi, const data::MemTable &rows, qint64 code)
    {
        // With rows of 2110 at positions 3 and 5 and year amounts 100 and 50, first becomes 3 and
        // sums[0] becomes 150. Without a match first stays -1 and the sums stay zero.
        int first = -1;
        std::array<data::Money, kIplanAmounts> sums{};
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.value(row, kIplanCode).toLongLong() != code)
                continue;
            if (first < 0)
                first = row;
            for (int amount = 0; amount < kIplanAmounts; ++amount)
                sums[std::size_t(amount)] += rows.value(row, kIplanYear + amount).value<data::Money>();
        }
        // The code is answered before the other identifying fields, because on the fallback to row
        // 0 that row carries a different code. Amounts shift by ten: field 10 takes sums[0], field
        // 22 takes sums[12].
        sql::bind(qrInZdbmi, iplanRowFields(), [&](size_t field) {
            if (field == kIplanCode)
                return QVariant(code);
            if (field < kIplanYear)
                return rows.value(first < 0 ? 0 : first, int(field));
            return QVariant::fromValue(sums[field - kIplanYear]);
        });
        qrInZdbmi.execute();
    }

    common::Tdm &m_dm;
    int m_sk;
    qint64 m_kpk;
    qint64 m_kfk;
    qint64 m_kpol;
};

} // namespace

std::optional<documents::LeftOutCodes> acFormPlanI2(common::Tdm &dm, common::GaugeService &gauge, int sk, qint64 kpk,
                                                    qint64 kfk, qint64 kpol)
{
    const bool functional = dm.settings.BudgetVidB == u"ТКВМБ";
    // The general fund's wording serves both funds.
    gauge.ShowGauge(0, 0, 0,
                    QStringLiteral("%1: %2. Формування даних для індивідуального плану асигнувань загального фонду ...")
                        .arg(functional ? QStringLiteral("КФК") : QStringLiteral("КПК"))
                        .arg(functional ? kfk : kpk));
    try {
        // An empty list of left-out codes is still a success, so callers must test the optional
        // itself and not its content.
        return IndividualPlan(dm, sk, kpk, kfk, kpol).form();
    } catch (const std::exception &) {
        gauge.HideGauge();
        ui::messages().message(common::loadFailureText());
        return std::nullopt;
    }
}

} // namespace estimates
