/*
 * Writes the monthly lines of a form: one line for each code of a fixed list, whether or not the
 * year table has rows for it. The code list is read and sorted first, then each code is looked up
 * twice, once for the codes of its first row and once for its sums, and both results feed one
 * insert statement. A last pass over the same rows collects the amounts at codes outside the list.
 * The plan of use is formed here; certificates of changes call the same writer with their own
 * rows.
 */
#include "period_plans/forming/fixedlines.h"

#include "period_plans/core/plantables.h"

#include "common/documents/leftoutcodes.h"
#include "common/documents/printtexts.h"
#include "common/formingtables.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

#include <algorithm>

namespace period_plans {

namespace {

constexpr int kMonthCount = 12;

// The columns a fixed line reads after the codes: Kekv, Sk, Sutvr and the
// months.
QStringList amountColumns()
{
    // Thirteen names, Sutvr and then Sutv1 to Sutv12. Both the insert fields and the SUM columns
    // are built from this order, which is what lets them be matched by position.
    QStringList columns = {QStringLiteral("Sutvr")};
    for (int month = 1; month <= kMonthCount; ++month)
        columns << QStringLiteral("Sutv%1").arg(month);
    return columns;
}

// The year's sums of the source's rows at codes that have no line.
documents::LeftOutCodes leftOutCodes(common::Tdm &dm, const CombinationRows &source, const std::vector<int> &codes)
{
    sql::Query qrSelLeftOut(&dm.ADOConnection2, QStringLiteral("qrSelLeftOut"));
    qrSelLeftOut.setSql(QStringLiteral("SELECT Kekv, Sutvr FROM\n%1\nwhere %2")
                            .arg(sql::quoteTableName(source.rows.table), source.condition()));
    source.bind(qrSelLeftOut);
    documents::LeftOutCodes leftOut;
    qrSelLeftOut.forEachRow([&](const sql::QueryRow &row) {
        const qint64 code = row.integer(0);
        // The search relies on `codes` being ascending; in another order it could miss a code that
        // does have a line and report it as left out.
        if (!std::binary_search(codes.begin(), codes.end(), int(code)))
            documents::addLeftOut(leftOut, code, documents::moneyOf(row.value(1)));
    });
    return leftOut;
}

} // namespace

std::vector<int> fixedLineCodes(sql::Query &subset)
{
    // The query belongs to the caller, so it is closed before reading and left closed afterwards.
    // Duplicates are kept and would give a line each.
    subset.close();
    std::vector<int> codes;
    subset.forEachRow([&codes](const sql::QueryRow &row) { codes.push_back(int(row.integer(0))); });
    subset.close();
    std::sort(codes.begin(), codes.end());
    return codes;
}

documents::LeftOutCodes writeFixedLines(common::Tdm &dm, const CombinationRows &source, const std::vector<int> &codes,
                                        const QString &lines)
{
    const QStringList amounts = amountColumns();
    const QString from =
        QStringLiteral(" FROM\n%1\nwhere %2").arg(sql::quoteTableName(source.rows.table), source.condition());
    const QString codesSelect =
        QStringLiteral("SELECT %1, Kekv, Sk").arg(source.codes.join(QStringLiteral(", "))) + from;
    sql::Query qrSelZvplan(&dm.ADOConnection2, QStringLiteral("qrSelZvplan"));
    qrSelZvplan.setSql(codesSelect + QStringLiteral("\nORDER BY rowid"));
    source.bind(qrSelZvplan);
    // This first row stays open through the whole loop: it lends its codes and row code to the
    // lines of codes without rows. If there is none, nothing can be left out either, so the result
    // is empty.
    qrSelZvplan.openFirstRow();
    if (qrSelZvplan.isEof())
        return {};

    sql::RowFields fields;
    for (const QString &code : source.codes)
        fields.push_back({code.toUpper() + u'R'});
    fields.push_back(sql::RowField::integer(u"KEKVR"));
    fields.push_back(sql::RowField::integer(u"SKR"));
    for (const QString &amount : amounts)
        fields.push_back(sql::RowField::amount(QString(amount.toUpper() + u'R')));
    sql::Query qrInZpvmi(&dm.ADOConnection2, QStringLiteral("qrInZpvmi"));
    qrInZpvmi.setSql(sql::insertSql(lines, fields));

    // Field positions: with the 9 plan codes at 0 to 8, KEKVR is 9, SKR 10 and SUTVRR 11, so field
    // 12 (SUTV1R) reads sum column 1. With the 11 codes of a change row the amounts start at 13.
    const std::size_t codeCount = std::size_t(source.codes.size());
    const std::size_t firstAmount = codeCount + 2;
    sql::Query qrSelKekvEmi(&dm.ADOConnection2, QStringLiteral("qrSelKekvEmi"));
    qrSelKekvEmi.setSql(codesSelect + QStringLiteral(" and (Kekv = :paKekv)\nORDER BY rowid"));
    QStringList sums;
    for (const QString &amount : amounts)
        sums << QStringLiteral("SUM(%1)").arg(amount);
    sql::Query qrSumKekvEmi(&dm.ADOConnection2, QStringLiteral("qrSumKekvEmi"));
    qrSumKekvEmi.setSql(QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + from
                        + QStringLiteral(" and (Kekv = :paKekv)"));
    for (const int code : codes) {
        for (sql::Query *query : {&qrSelKekvEmi, &qrSumKekvEmi}) {
            source.bind(*query);
            query->setParameter(u"paKekv", code, sql::Query::ParameterType::Integer);
            query->openFirstRow();
        }
        const bool found = !qrSelKekvEmi.isEof();
        sql::bind(qrInZpvmi, fields, [&](std::size_t index) -> QVariant {
            // Sums come first and need no `found` test, since a SUM without grouping returns a row
            // even when nothing matches. For a code without rows KEKVR must be the code itself, as
            // the borrowed row carries another Kekv.
            if (index >= firstAmount)
                return QVariant::fromValue(documents::moneyOf(qrSumKekvEmi.value(int(index - firstAmount))));
            if (found)
                return qrSelKekvEmi.value(int(index));
            if (index == codeCount)
                return code;
            return qrSelZvplan.value(int(index));
        });
        qrSelKekvEmi.close();
        qrSumKekvEmi.close();
        qrInZpvmi.execute();
    }
    return leftOutCodes(dm, source, codes);
}

documents::LeftOutCodes formMonthlyPlanLines(common::Tdm &dm, int sk, const PlanCombination &combination)
{
    const std::vector<int> codes = fixedLineCodes(dm.qrSelKekvSh);
    common::WorkTableRebuild lines(dm, QStringLiteral("Zzpvdbm.Dbf"), QStringLiteral("ZpvmiTmp.Dbf"));
    documents::LeftOutCodes leftOut = writeFixedLines(dm, {{planOfUseTable(dm), sk, {}}, combination, planLineCodes()},
                                                      codes, QStringLiteral("ZpvmiTmp.Dbf"));
    lines.commit();
    return leftOut;
}

} // namespace period_plans
