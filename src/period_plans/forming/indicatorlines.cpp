/*
 * Writes the yearly lines of a form: a total line, then one line per economic indicator with its
 * general and special fund sums. The rows of a combination are first summed into a total table,
 * and combinationTotal reads that row back; without it no lines are written. The indicators are
 * then gathered into a work table from the dictionary's headings and the codes in the rows, read
 * back without duplicates and summed one by one. The dictionary Klstt.Dbf must be in place before
 * the lines are written, because headings and names come from it.
 */
#include "period_plans/forming/indicatorlines.h"

#include "period_plans/core/plantables.h"

#include "common/documents/printtexts.h"
#include "common/formingtables.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

#include <QFileInfo>

#include <optional>

namespace period_plans {

namespace {

const QString kIndicators = QStringLiteral("KekvTmp.Dbf");
const QString kLineNames = QStringLiteral("Klstt.Dbf");
// The letter before "В-усього" is a Latin I, not the Cyrillic one it looks like; any comparison
// with the written text needs the same character.
const QString kTotalCaption =
    QStringLiteral("ВИДАТКИ ТА НАДАННЯ КРЕДИТ") + QLatin1Char('I') + QStringLiteral("В-усього");
constexpr int kTotalLineCode = 17;
constexpr int kYearlyRows = 10;

// A line as the breakdown writes it.
struct IndicatorLine {
    std::vector<QVariant> codes;
    int kekv = 0;
    int sk = 0;
    data::Money general;
    data::Money special;
    QString name;
};

// Holds one insert statement for all lines of a table and binds it anew for each. The fields are
// the codes, then KEKVR, SKR, the two sums and the name; a line must bring as many codes as
// `source` has, or the later values shift. With 9 codes, field 9 is KEKVR and field 13 the name.
class LineWriter {
public:
    LineWriter(common::Tdm &dm, const CombinationRows &source, const QString &lines)
        : m_insert(&dm.ADOConnection2, QStringLiteral("qrInZpvri"))
    {
        for (int i = 0; i < source.codes.size(); ++i)
            m_fields.push_back({source.codes[i].toUpper() + u'R'});
        m_fields.push_back(sql::RowField::integer(u"KEKVR"));
        m_fields.push_back(sql::RowField::integer(u"SKR"));
        m_fields.push_back(sql::RowField::amount(u"SUTVGR"));
        m_fields.push_back(sql::RowField::amount(u"SUTVSGR"));
        m_fields.push_back(sql::RowField::text(u"NKEKVR"));
        m_insert.setSql(sql::insertSql(lines, m_fields));
    }

    void write(const IndicatorLine &line)
    {
        const std::size_t codes = line.codes.size();
        sql::bind(m_insert, m_fields, [&line, codes](std::size_t index) -> QVariant {
            if (index < codes)
                return line.codes[index];
            switch (index - codes) {
            case 0:
                return line.kekv;
            case 1:
                return line.sk;
            case 2:
                return QVariant::fromValue(line.general);
            case 3:
                return QVariant::fromValue(line.special);
            default:
                return line.name;
            }
        });
        m_insert.execute();
    }

private:
    sql::RowFields m_fields;
    sql::Query m_insert;
};

// qrInKekvV, qrInKekvV1, qrInKekvV2, qrInKekvVE: the headings with their
// names, then the hundreds, tens and codes of the rows.
void gatherIndicators(common::Tdm &dm, const CombinationRows &source)
{
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKekv.Dbf"), kIndicators);
    sql::Query qrInKekvV(&dm.ADOConnection2, QStringLiteral("qrInKekvV"));
    // These four headings go in whether or not the rows hold such codes, so the form shows them
    // even with zero sums.
    qrInKekvV.setSql(QStringLiteral("INSERT INTO %1 (KEKVR, NAR)\nSELECT Kekv, Na FROM %2\n"
                                    "where kekv=2000 or kekv=3000 or kekv=4110 or kekv=4210")
                         .arg(sql::quoteTableName(kIndicators), sql::quoteTableName(kLineNames)));
    qrInKekvV.execute();
    // Each row's code adds its hundred, its ten and itself: 2111 gives 2100, 2110 and 2111. A code
    // such as 2110 comes in twice, from the tens and from the codes, which the DISTINCT in
    // indicators() evens out.
    const std::pair<const char *, const char *> levels[] = {{"qrInKekvV1", "INT(Kekv/100)*100"},
                                                            {"qrInKekvV2", "INT(Kekv/10)*10"},
                                                            {"qrInKekvVE", "Kekv"}};
    for (const auto &[name, level] : levels) {
        sql::Query insert(&dm.ADOConnection2, QLatin1String(name));
        insert.setSql(QStringLiteral("INSERT INTO %1 (KEKVR, NAR)\nSELECT DISTINCT %2, '' FROM\n%3\nwhere %4")
                          .arg(sql::quoteTableName(kIndicators), QLatin1String(level),
                               sql::quoteTableName(source.rows.table), source.condition()));
        source.bind(insert);
        insert.execute();
    }
}

struct Indicator {
    int kekv;
    QString name;
};

// qrSelKekvV: each indicator once, ascending, named from the dictionary.
std::vector<Indicator> indicators(common::Tdm &dm)
{
    sql::Query qrSelKekvV(&dm.ADOConnection2, QStringLiteral("qrSelKekvV"));
    // The name is taken from the dictionary again, not from NAR, which is blank for all but the
    // headings; selecting NAR would list 2110 twice if it had both a named and a blank row. max()
    // settles on one name when the dictionary repeats a code, and a code it lacks gets an empty
    // name. 4100 and 4200, which the hundreds level produces from codes like 4111, are dropped.
    qrSelKekvV.setSql(QStringLiteral("SELECT DISTINCT k.KEKVR,\n"
                                     "ifnull((SELECT max(s.Na) FROM %1 s WHERE s.Kekv = k.KEKVR), '') as Nar\n"
                                     "FROM %2 k\nwhere k.KEKVR <> 4100 and k.KEKVR <> 4200\nORDER BY k.KEKVR")
                          .arg(sql::quoteTableName(kLineNames), sql::quoteTableName(kIndicators)));
    std::vector<Indicator> found;
    qrSelKekvV.forEachRow([&found](const sql::QueryRow &row) { found.push_back({int(row.integer(0)), row.text(1)}); });
    return found;
}

} // namespace

void writeIndicatorLines(common::Tdm &dm, const CombinationRows &source, const IndicatorTotal &total,
                         const QString &lines)
{
    LineWriter writer(dm, source, lines);
    // Written before the indicators so that it is the first row of the table. Its amounts come
    // from `total`, not from adding up the lines below.
    writer.write({total.codes, kTotalLineCode, kYearlyRows, total.general, total.special, kTotalCaption});
    gatherIndicators(dm, source);

    QStringList maxima;
    for (const QString &code : source.codes)
        maxima << QStringLiteral("MAX(%1)").arg(code);
    sql::Query qrSelKekvE0i(&dm.ADOConnection2, QStringLiteral("qrSelKekvE0i"));
    // The codes are taken as MAX because the statement has no grouping, and the two sums follow
    // them, at positions `codes` and `codes` + 1. onlyWhenRowsMatch goes last, after the
    // conditions, and is what makes the isEof test below meaningful.
    qrSelKekvE0i.setSql(QStringLiteral("SELECT %1, SUM(Sutvg) as Sutvgr, SUM(Sutvsg) as Sutvsgr FROM\n%2\n"
                                       "where %3 and %4%5")
                            .arg(maxima.join(QStringLiteral(", ")), sql::quoteTableName(source.rows.table),
                                 source.condition(), common::economicGroupCondition(), common::onlyWhenRowsMatch()));
    const int codes = int(source.codes.size());
    for (const Indicator &indicator : indicators(dm)) {
        source.bind(qrSelKekvE0i);
        qrSelKekvE0i.setParameter(u"paKekv", common::economicGroupPattern(indicator.kekv),
                                  sql::Query::ParameterType::Text);
        qrSelKekvE0i.openFirstRow();
        // Starts as the zero line: the total's codes and row code with empty sums. It is written
        // like this when the indicator has no rows, or when both sums are zero, for instance
        // changes of +100 and -100 that cancel out.
        IndicatorLine line{total.codes, indicator.kekv, total.sk, {}, {}, indicator.name};
        if (!qrSelKekvE0i.isEof()) {
            const data::Money general = documents::moneyOf(qrSelKekvE0i.value(codes));
            const data::Money special = documents::moneyOf(qrSelKekvE0i.value(codes + 1));
            // One non-zero fund is enough: general 0 and special 50 still takes the rows' own
            // codes. SKR then becomes 10 whatever row code the source was chosen by, while a zero
            // line keeps total.sk.
            if (!general.isZero() || !special.isZero()) {
                line.codes.clear();
                for (int column = 0; column < codes; ++column)
                    line.codes.push_back(qrSelKekvE0i.value(column));
                line.sk = kYearlyRows;
                line.general = general;
                line.special = special;
            }
        }
        qrSelKekvE0i.close();
        writer.write(line);
    }
}

namespace {

const QString kTableSums = QStringLiteral("ZpvriT.Dbf");
const QString kTotal = QStringLiteral("ZpvriTm.Dbf");
const QString kYearlyLines = QStringLiteral("ZpvriTmp.Dbf");
constexpr int kOtherReceiptsSk = 20;

// qrInsIncSa: the total of the tables' sums.
void insertTablesTotal(common::Tdm &dm)
{
    sql::Query qrInsIncSa(&dm.ADOConnection2, QStringLiteral("qrInsIncSa"));
    // The codes are listed in the order of planLineCodes, and the values are placed by position,
    // so a change there has to be made here too. MIN(SKRR) prefers the plan's row code: rows of 10
    // with 100 and 20 with 40 give one row of 10 with 140; the second alone gives 20.
    qrInsIncSa.setSql(
        common::insertSelectSql(kTotal,
                                QStringLiteral(
                                    "SELECT MAX(BUDGETRR), MAX(SRKRR), MAX(KVKRR), MAX(KPOLRR), MAX(UTRVRR), "
                                    "MAX(VTRVRR), MAX(KPKRR), MAX(KFKRR), MAX(KEKVBRR), 0, MIN(SKRR), SUM(SUTVGRR), "
                                    "SUM(SUTVSGRR), '' FROM %1%2")
                                    .arg(sql::quoteTableName(kTableSums), common::onlyWhenRowsMatch())));
    qrInsIncSa.execute();
}

} // namespace

void insertCombinationSums(common::Tdm &dm, const CombinationRows &rows, const QString &target, bool blankCaption)
{
    QStringList columns;
    for (const QString &code : rows.codes)
        columns << QStringLiteral("MAX(%1)").arg(code);
    // The 0 stands in the place of the economic code, since the sum covers all of them. MAX(Sk) is
    // simply the row code asked for, as the condition admits no other.
    columns << QStringLiteral("0") << QStringLiteral("MAX(Sk)") << QStringLiteral("SUM(Sutvg)")
            << QStringLiteral("SUM(Sutvsg)");
    if (blankCaption)
        columns << QStringLiteral("''");
    sql::Query qrInsIncSz(&dm.ADOConnection2, QStringLiteral("qrInsIncSz"));
    qrInsIncSz.setSql(
        common::insertSelectSql(target,
                                QStringLiteral("SELECT %1 FROM\n%2\nwhere %3%4")
                                    .arg(columns.join(QStringLiteral(", ")), sql::quoteTableName(rows.rows.table),
                                         rows.condition(), common::onlyWhenRowsMatch())));
    rows.bind(qrInsIncSz);
    qrInsIncSz.execute();
}

std::optional<IndicatorTotal> combinationTotal(common::Tdm &dm, const QString &table, const QStringList &codes)
{
    // Made only for lineColumns(); its rows and combination are never used.
    const CombinationRows named{{}, {}, codes};
    sql::Query qrSelTotal(&dm.ADOConnection2, QStringLiteral("qrSelZpvriTm"));
    // A total whose KVKR does not pass the live-row test counts as no total, and the caller then
    // writes no lines.
    qrSelTotal.setSql(
        QStringLiteral("SELECT %1, SKR, SUTVGR, SUTVSGR FROM %2\nwhere %3")
            .arg(named.lineColumns(), sql::quoteTableName(table), common::liveRows(QStringLiteral("KVKR"))));
    qrSelTotal.openFirstRow();
    if (qrSelTotal.isEof())
        return std::nullopt;
    // The columns after the codes are read by position: with 9 codes, SKR is 9, SUTVGR 10 and
    // SUTVSGR 11.
    const int count = int(codes.size());
    IndicatorTotal total;
    for (int column = 0; column < count; ++column)
        total.codes.push_back(qrSelTotal.value(column));
    total.sk = int(qrSelTotal.value(count).toLongLong());
    total.general = documents::moneyOf(qrSelTotal.value(count + 1));
    total.special = documents::moneyOf(qrSelTotal.value(count + 2));
    return total;
}

void formYearlyPlanLines(common::Tdm &dm, const PlanCombination &combination)
{
    common::CopyFromNdi(dm.folders, kLineNames, common::NdiCopy::WhenMissingOrOlder);
    common::recreateWorkTable(dm, QStringLiteral("Zzpvri1.Dbf"), kTableSums);
    const CombinationRows yearly{{planOfUseTable(dm), kYearlyRows, {}}, combination, planLineCodes()};
    insertCombinationSums(dm, yearly, kTableSums);
    const QString otherReceipts = common::YearTableName(QStringLiteral("Pkdb_"), dm.settings.OnYear);
    // The second table is optional: without its file for the working year the total is made of the
    // plan alone. Its sums reach only the total line, as the indicator lines below are made from
    // `yearly`, so the total can exceed what the lines show.
    if (QFileInfo::exists(qz::resolvePath(dm.folders.programDir, otherReceipts)))
        insertCombinationSums(dm, {{otherReceipts, kOtherReceiptsSk, {}}, combination, planLineCodes()}, kTableSums);
    common::recreateWorkTable(dm, QStringLiteral("Zzpvri.Dbf"), kTotal);
    insertTablesTotal(dm);
    const std::optional<IndicatorTotal> total = combinationTotal(dm, kTotal, yearly.codes);
    common::WorkTableRebuild lines(dm, QStringLiteral("Zzpvri.Dbf"), kYearlyLines);
    if (total)
        writeIndicatorLines(dm, yearly, *total, kYearlyLines);
    // Committed without a total as well, which leaves the form an empty table instead of the lines
    // of an earlier combination.
    lines.commit();
}

} // namespace period_plans
