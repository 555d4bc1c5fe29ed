/*
 * Fills the print table "ZdbriTmp.dbf" with the individual estimate of one programme (KPK and KFK)
 * for one unit (KPOL). The unit's rows in the year tables are summed into "ZdbriT.dbf" and from
 * there into the single row T of "ZdbriTm.dbf", from which most fixed rows take their identifiers
 * and amounts. Rows by code are staged in the scratch table, then copied to the form with
 * dictionary names. The steps share these tables, so their order matters: T must exist before a
 * captioned row is inserted, and the scratch table is emptied between uses. The form table is kept
 * only by the commit that ends a full run; a failure is reported with the label of the step last
 * entered.
 */
#include "estimates/forming/individualestimate.h"

#include "estimates/core/estimatekinds.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace estimates {

namespace {

// Holds at most two rows, one summed from the assignments (SK 10) and one from the credits granted
// (SK 20). Its fields end in "RR", while those of the other three tables end in "R".
const QString kSourceTable = QStringLiteral("ZdbriT.dbf");
const QString kTotalTable = QStringLiteral("ZdbriTm.dbf");
// A staging table with the form table's layout, as both come from "Zzdbri.Dbf". It serves several
// steps in turn.
const QString kScratchTable = QStringLiteral("ZdbriTmv.dbf");
const QString kFormTable = QStringLiteral("ZdbriTmp.dbf");

// The identifying fields of an estimate row and its amounts, as the year
// tables name them; the work tables add "R" (or "RR") to each.
const char *const kIdentifiers[] = {"BUDGET", "SRK", "KVK", "KPOL", "UTRV", "VTRV", "KPK", "KFK"};
// Column lists and value lists are built by separate loops over this array, so they match by
// position. SUTVG is also the marker after which the total column is placed.
const char *const kAmounts[] = {"SUTVG", "SUTVSG", "SUTVS", "S100", "S101", "S102", "S103", "S104",
                                "SUTVD", "S200",   "S201",  "S202", "S203", "S204", "S205", "SUTVI"};

// The caption of a fixed row as the table stores it.
using Caption = QString (*)(const QString &);

// The converter that changes nothing, for empty captions, for the captions of the totals rows and
// for a caption its caller has already converted.
QString unconverted(const QString &text)
{
    return text;
}

// One row of the form table written by a SELECT: an expression for every
// column (amounts not named are 0); total and caption default to 0 and a
// blank.
struct FormRow {
    // One expression for each entry of kIdentifiers, in the same order. A missing one would shift
    // the later values against formColumns().
    QStringList identifiers;
    QString code;
    QString sk;
    // Keys must be spelled as in kAmounts: select() looks up those names alone, so an entry under
    // another key is silently dropped.
    std::map<QString, QString> amounts; // by the year table's name
    // The value of SUTVTGR. It is not worked out from the amounts, so whoever fills them must set
    // it too.
    QString total = QStringLiteral("0");
    QString caption = QStringLiteral("''");

    // The order must stay that of formColumns(), since the INSERT pairs them by position. For row
    // 14 the part after the identifiers reads "14, 10, 0, T.SUTVIR, T.SUTVIR, 0, ...": SUTVG is 0,
    // then come the total and SUTVSG.
    QString select() const
    {
        QStringList columns = identifiers;
        columns << code << sk;
        for (const char *amount : kAmounts) {
            const auto found = amounts.find(QLatin1String(amount));
            columns << (found == amounts.end() ? QStringLiteral("0") : found->second);
            if (qstrcmp(amount, "SUTVG") == 0)
                columns << total;
        }
        columns << caption;
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    }
};

// Gives 28 columns: 8 identifiers, code and SK, 16 amounts with the total after the first, and the
// caption. Callers split the text at ", " and drop the last column to replace the caption, so both
// the separator and the last place of NKEKVR matter.
QString formColumns()
{
    QStringList columns;
    for (const char *field : kIdentifiers)
        columns << QLatin1String(field) + u'R';
    columns << QStringLiteral("KEKVR") << QStringLiteral("SKR");
    for (const char *amount : kAmounts) {
        columns << QLatin1String(amount) + u'R';
        if (qstrcmp(amount, "SUTVG") == 0)
            columns << QStringLiteral("SUTVTGR");
    }
    columns << QStringLiteral("NKEKVR");
    return columns.join(QStringLiteral(", "));
}

// The two arguments are plain text put around the name, not just an alias: "T." and "R" give
// "T.KPOLR", while "MAX(" and "R)" give "MAX(KPOLR)".
QStringList fieldsOf(const QString &alias, const QString &suffix)
{
    QStringList fields;
    for (const char *field : kIdentifiers)
        fields << alias + QLatin1String(field) + suffix;
    return fields;
}

// MAX lets the identifiers stand in a SELECT that sums. Without GROUP BY such a SELECT gives one
// row even over no rows, with null values, so callers count first or add HAVING.
QStringList largestIdentifiers()
{
    QStringList fields;
    for (const char *field : kIdentifiers)
        fields << QStringLiteral("MAX(%1)").arg(QLatin1String(field));
    return fields;
}

std::map<QString, QString> amountsOf(const QString &alias, const QString &suffix)
{
    std::map<QString, QString> amounts;
    for (const char *amount : kAmounts)
        amounts[QLatin1String(amount)] = alias + QLatin1String(amount) + suffix;
    return amounts;
}

std::map<QString, QString> summedAmounts()
{
    std::map<QString, QString> amounts;
    for (const char *amount : kAmounts)
        amounts[QLatin1String(amount)] = QStringLiteral("SUM(%1)").arg(QLatin1String(amount));
    return amounts;
}

// A form row for each value of `code` in the other receipts: their sum in
// the special fund and the total, under the largest identifiers.
FormRow receiptsByCode(const QString &code)
{
    // The caller's GROUP BY must name the same field as `code`; otherwise the code column would
    // not belong to the group being summed.
    FormRow row;
    row.identifiers = largestIdentifiers();
    row.code = code;
    row.sk = QStringLiteral("MAX(Sk)");
    row.amounts[QStringLiteral("SUTVSG")] = QStringLiteral("SUM(Sutvf)");
    row.total = QStringLiteral("SUM(Sutvf)");
    return row;
}

// The rows of a year table of one programme of the unit, removed rows left
// out.
QString programmeRows(const QString &table)
{
    // The text ends inside the WHERE clause, so callers can append " AND ..." or HAVING. The four
    // parameters are filled by bind(), and paSk must be passed to execute() or scalar(), as it
    // defaults to 0.
    return QStringLiteral("FROM %1 WHERE Sk = :paSk AND Kvk <> 0 AND Kpk = :paKpk AND Kfk = :paKfk AND Kpol = :paKpol")
        .arg(sql::quoteTableName(table));
}

// The prefix of a group code's detailed codes: 2000 gives "2%", 2200 "22%",
// 2210 "221%".
QString groupPrefix(qint64 code)
{
    // The largest divisor is tried first, because 2000 is also divisible by 100 and 10. The caller
    // passes codes ending in 0; for another code the last digit would be lost.
    const qint64 divisor = code % 1000 == 0 ? 1000 : code % 100 == 0 ? 100 : 10;
    return QString::number(code / divisor) + u'%';
}

// The credit codes that stand for no row of the form.
bool isSkippedCreditCode(qint64 code)
{
    // Applied to the credit codes alone. A credit code not listed, such as 4110, keeps its row
    // even when its amounts are zero.
    static const qint64 skipped[] = {4000, 4100, 4120, 4121, 4122, 4123, 4200, 4220, 5000};
    return std::find(std::begin(skipped), std::end(skipped), code) != std::end(skipped);
}

// One run for one programme and unit. The object outlives a failed run(), so that stage() can
// still tell where it stopped.
class IndividualForming {
public:
    IndividualForming(common::Tdm &dm, qint64 kpk, qint64 kfk, qint64 kpol)
        : m_dm(dm),
          m_kpk(kpk),
          m_kfk(kfk),
          m_kpol(kpol),
          m_onYear(dm.settings.OnYear)
    {
    }

    const QString &stage() const { return m_stage; }

    void run();

private:
    // Call it before the work it names, since an exception reports the last text set here.
    // enter(55, 2210) gives "#55 (2210)"; a code of 0 leaves out the brackets.
    void enter(int label, qint64 code = 0)
    {
        m_stage = QStringLiteral("#%1").arg(label);
        if (code != 0)
            m_stage += QStringLiteral(" (%1)").arg(code);
    }

    QString yearTable(const char *prefix) const { return common::YearTableName(QLatin1String(prefix), m_onYear); }
    bool exists(const QString &table) const { return programFileExists(m_dm, table); }

    void copyTemplate(const QString &templateFile, const QString &table)
    {
        common::recreateWorkTable(m_dm, templateFile, table);
    }

    // Needed before each new use: copyScratch() takes whatever rows the table holds, so rows left
    // from an earlier step would appear in the form twice.
    void resetScratch() { copyTemplate(QStringLiteral("Zzdbri.Dbf"), kScratchTable); }

    // Returns what the query reports as changed rows; the repayment and code steps use it to learn
    // whether the SELECT found anything.
    int execute(const QString &name, const QString &text, qint64 sk = 0, const QVariantMap &more = {})
    {
        sql::Query query(&m_dm.ADOConnection2, name);
        query.setSql(text);
        bind(query, sk, more);
        return query.execute();
    }

    // An empty result gives a null QVariant, which the callers' toLongLong() turns into 0.
    QVariant scalar(const QString &name, const QString &text, qint64 sk = 0)
    {
        sql::Query query(&m_dm.ADOConnection2, name);
        query.setSql(text);
        bind(query, sk, {});
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0, 0);
    }

    // Offers the programme codes to every statement, then the caller's own values, which would win
    // if a name were in both.
    void bind(sql::Query &query, qint64 sk, const QVariantMap &more)
    {
        const QVariantMap codes{{QStringLiteral("paSk"), sk},
                                {QStringLiteral("paKpk"), m_kpk},
                                {QStringLiteral("paKfk"), m_kfk},
                                {QStringLiteral("paKpol"), m_kpol}};
        for (const QVariantMap *values : {&codes, &more}) {
            for (auto it = values->begin(); it != values->end(); ++it) {
                // Statements use different subsets of the codes, so a value without a matching
                // parameter is passed over.
                if (!query.hasParameter(it.key()))
                    continue;
                // Captions and LIKE patterns such as "22%" are marked as text; numeric codes keep
                // their own type.
                if (it.value().typeId() == QMetaType::QString)
                    query.setParameter(it.key(), it.value(), sql::Query::ParameterType::Text);
                else
                    query.setParameter(it.key(), it.value());
            }
        }
    }

    // Leaves the identifiers empty, so the result is not ready for select(): insertCaptioned() or
    // the caller must set them first.
    static FormRow captioned(qint64 code, int sk, const QString &caption, Caption convert)
    {
        FormRow row;
        row.code = QString::number(code);
        row.sk = QString::number(sk);
        row.caption = convert(caption);
        return row;
    }

    // A row of T's identifying fields (blank without T).
    void insertCaptioned(const QString &table, FormRow row)
    {
        // The caption travels as a parameter, not inside the SQL text. The financing caption
        // contains an apostrophe, which would otherwise end the string literal early.
        const QString caption = row.caption;
        row.identifiers = fieldsOf(QStringLiteral("T."), QStringLiteral("R"));
        row.caption = QStringLiteral(":paCaption");
        // The one-row subquery on the left guarantees a row even when T is empty. Fixed amounts of
        // 0 are then kept, but the identifiers and anything read from T are null.
        execute(QStringLiteral("qrInZdbri"),
                QStringLiteral("INSERT INTO %1 (%2)\n%3\nFROM (SELECT 1 AS one) LEFT JOIN %4 T ON T.KVKR <> 0")
                    .arg(sql::quoteTableName(table), formColumns(), row.select(), sql::quoteTableName(kTotalTable)),
                0, {{QStringLiteral("paCaption"), caption}});
    }

    // `amount` is an SQL expression, either "0" or a field of T. It goes to both the special fund
    // and the total, and the general fund stays 0.
    void insertSpecial(qint64 code, const QString &caption, Caption convert, const QString &amount)
    {
        FormRow row = captioned(code, 10, caption, convert);
        row.amounts[QStringLiteral("SUTVSG")] = amount;
        row.total = amount;
        insertCaptioned(kFormTable, row);
    }

    void insertTotals(qint64 code, const QString &caption)
    {
        // The total is computed here because T is filled without one: with 1000 in the general and
        // 500 in the special fund the row shows 1500.
        FormRow row = captioned(code, 10, caption, unconverted);
        row.amounts = amountsOf(QStringLiteral("T."), QStringLiteral("R"));
        row.total = QStringLiteral("T.SUTVGR + T.SUTVSGR");
        insertCaptioned(kFormTable, row);
    }

    // Copies the scratch table's rows into the form table, ordered by code
    // when asked, with the names of the dictionary (exact code).
    void copyScratch(const QString &name, const QString &dictionary, const char *codeField, const char *nameField,
                     bool ordered)
    {
        // Whatever caption the scratch row has is dropped and replaced by the dictionary name.
        QStringList columns = formColumns().split(QStringLiteral(", "));
        columns.removeLast();
        for (QString &column : columns)
            column.prepend(QStringLiteral("v."));
        // A subquery rather than a join: a code found twice in the dictionary still gives one form
        // row, and a code not found gives an empty name instead of losing the row.
        columns << QStringLiteral("COALESCE((SELECT d.%1 FROM %2 d WHERE d.%3 = v.KEKVR LIMIT 1), '')")
                       .arg(QLatin1String(nameField), sql::quoteTableName(dictionary), QLatin1String(codeField));
        // Rows with a blank KVKR are not copied. Zero rows staged without T would therefore
        // vanish, which is why the callers that stage them run only when hasTotal() is true.
        execute(name,
                QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 v WHERE v.KVKR <> 0%5")
                    .arg(sql::quoteTableName(kFormTable), formColumns(), columns.join(QStringLiteral(", ")),
                         sql::quoteTableName(kScratchTable),
                         ordered ? QStringLiteral(" ORDER BY v.KEKVR") : QString()));
    }

    // T has a row if the unit has assignments or granted credits for the programme, even when all
    // its amounts are zero.
    bool hasTotal()
    {
        return scalar(QStringLiteral("qrSelZdbriTm"),
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KVKR <> 0").arg(sql::quoteTableName(kTotalTable)))
                   .toLongLong()
            > 0;
    }

    void formTotals();
    void formIncomes();
    void formOtherReceipts();
    void formReceiptIncomes(const QString &receipts);
    void formFinancing(const QString &receipts);
    void formRepayment();
    void formCodes(const std::vector<qint64> &codes, const char *prefix, int sk, int firstLabel);
    std::vector<qint64> economicCodes(bool credits);

    common::Tdm &m_dm;
    qint64 m_kpk;
    qint64 m_kfk;
    qint64 m_kpol;
    QString m_onYear;
    QString m_stage;
    // The form table from its template on: its rows are written whole or,
    // killed half-way, not at all.
    std::optional<common::WorkTableRebuild> m_form;
};

// Row 17 and the repayment rows do not depend on T, so they are formed even for a unit without
// assignments or credits; the other parts need T.
void IndividualForming::run()
{
    // Without this a failure before label 3, where the form table is created, would leave the form
    // of the previous run in the job folder.
    for (const QString &table : {kSourceTable, kTotalTable, kScratchTable, kFormTable})
        QFile::remove(m_dm.workPath(table));
    // A failure puts the form table back to its template before it is told.
    const auto endForm = qScopeGuard([this] { m_form.reset(); });
    // Must come first: it creates the form, scratch and total tables that the later steps write to
    // or read.
    formTotals();
    if (hasTotal())
        formIncomes();
    formRepayment();
    if (hasTotal()) {
        enter(54);
        insertTotals(18, QStringLiteral("ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ-усього"));
        resetScratch();
        // Expenditure and credit codes are collected in one scratch table so that the single
        // ordered copy below merges them by code: a credit row 4110 comes before an expenditure
        // row 9000 although it is inserted later.
        formCodes(economicCodes(false), common::kEstimatePrefixes[0], 10, 55);
        formCodes(economicCodes(true), common::kEstimatePrefixes[1], 20, 60);
        enter(67);
        copyScratch(QStringLiteral("qrZdbrTmV"), QStringLiteral("KLstt.dbf"), "KEKV", "NA", true);
        // Set so that a failure of the commit is not reported under the label of the copy.
        enter(68);
    }
    // Has to stay the last step, because leaving run() without it discards the rows written so
    // far.
    m_form->commit();
}

// A, the programme's assignments of the unit, the credits granted beside it
// in "ZdbriT.dbf", and T, their sum.
void IndividualForming::formTotals()
{
    enter(1);
    copyTemplate(QStringLiteral("Zzdbri1.Dbf"), kSourceTable);
    QStringList sourceColumns;
    for (const char *field : kIdentifiers)
        sourceColumns << QLatin1String(field) + QStringLiteral("RR");
    sourceColumns << QStringLiteral("KEKVRR") << QStringLiteral("SKRR");
    for (const char *amount : kAmounts)
        sourceColumns << QLatin1String(amount) + QStringLiteral("RR");
    QStringList aggregate = largestIdentifiers();
    // The row covers all economic codes, so its own code is 0.
    aggregate << QStringLiteral("0") << QStringLiteral("MAX(Sk)");
    for (const char *amount : kAmounts)
        aggregate << QStringLiteral("SUM(%1)").arg(QLatin1String(amount));
    const QString select = QStringLiteral("SELECT ") + aggregate.join(QStringLiteral(", "));
    // arg() fills %1 to %3 here and leaves %4 open for the rows of either year table. HAVING stops
    // the sum over no rows from inserting an empty row, which hasTotal() relies on.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4 HAVING COUNT(*) > 0")
            .arg(sql::quoteTableName(kSourceTable), sourceColumns.join(QStringLiteral(", ")), select);
    enter(2);
    // The existence of this table is not checked, unlike that of the credits: without it the run
    // stops with #2.
    execute(QStringLiteral("qrInsIncSz"), insert.arg(programmeRows(yearTable(common::kEstimatePrefixes[0]))), 10);

    enter(3);
    m_form.emplace(m_dm, QStringLiteral("Zzdbri.Dbf"), kFormTable);
    copyTemplate(QStringLiteral("Zzdbri.Dbf"), kScratchTable);

    enter(5);
    // Row 11 has to be staged before the credits are added at label 6: "ZdbriT.dbf" now holds the
    // assignments alone, and later the SELECT would give a second row. It waits in the scratch
    // table until formIncomes() copies it after row 10.
    FormRow assignments =
        captioned(11, 10, QStringLiteral("Надходження коштів до спеціального фонду бюджету"), common::ToOemLetters);
    assignments.identifiers = fieldsOf(QStringLiteral("A."), QStringLiteral("RR"));
    assignments.amounts = amountsOf(QStringLiteral("A."), QStringLiteral("RR"));
    // Other receipts are taken out of the special fund in this row: 500 with 120 of other receipts
    // gives 380. SUTVI itself is then set to 0.
    assignments.amounts[QStringLiteral("SUTVSG")] = QStringLiteral("A.SUTVSGRR - A.SUTVIRR");
    assignments.amounts[QStringLiteral("SUTVI")] = QStringLiteral("0");
    assignments.total = QStringLiteral("A.SUTVGRR + A.SUTVSGRR");
    // The same replacement as in insertCaptioned(), which cannot be used here because it reads T,
    // and T is created only at label 9.
    const QString caption = assignments.caption;
    assignments.caption = QStringLiteral(":paCaption");
    execute(QStringLiteral("qrInZdbri"),
            QStringLiteral("INSERT INTO %1 (%2)\n%3\nFROM %4 A WHERE A.KVKRR <> 0")
                .arg(sql::quoteTableName(kScratchTable), formColumns(), assignments.select(),
                     sql::quoteTableName(kSourceTable)),
            0, {{QStringLiteral("paCaption"), caption}});

    const QString credits = yearTable(common::kEstimatePrefixes[1]);
    if (exists(credits)) {
        enter(6);
        execute(QStringLiteral("qrInsIncSk"), insert.arg(programmeRows(credits)), 20);
    }

    enter(9);
    copyTemplate(QStringLiteral("Zzdbr.Dbf"), kTotalTable);
    enter(10);
    // T adds the one or two source rows: assignments of 700 and credits of 50 give 750.
    QStringList totalColumns;
    QStringList summed;
    for (const char *field : kIdentifiers) {
        totalColumns << QLatin1String(field) + u'R';
        summed << QStringLiteral("MAX(%1RR)").arg(QLatin1String(field));
    }
    totalColumns << QStringLiteral("KEKVR") << QStringLiteral("SKR");
    // The smaller SK wins: 10 when there are assignments, 20 when the unit has credits alone. Zero
    // rows by code take their SK from here.
    summed << QStringLiteral("0") << QStringLiteral("MIN(SKRR)");
    for (const char *amount : kAmounts) {
        totalColumns << QLatin1String(amount) + u'R';
        summed << QStringLiteral("SUM(%1RR)").arg(QLatin1String(amount));
    }
    execute(QStringLiteral("qrInsIncSa"),
            QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 HAVING COUNT(*) > 0")
                .arg(sql::quoteTableName(kTotalTable), totalColumns.join(QStringLiteral(", ")),
                     summed.join(QStringLiteral(", ")), sql::quoteTableName(kSourceTable)));
    // Covers the hasTotal() query that run() makes next.
    enter(11);
}

// Rows 10 to 14: the receipts of T by fund and income code.
void IndividualForming::formIncomes()
{
    enter(12);
    insertTotals(10, QStringLiteral("НАДХОДЖЕННЯ - усього"));
    enter(14);
    // Copies the waiting row 11, but with the identifiers of T, which did not exist when the row
    // was staged. The first eight columns come from T, those from KEKVR on from the scratch row.
    QStringList copied = formColumns().split(QStringLiteral(", "));
    for (qsizetype column = 0; column < copied.size(); ++column)
        copied[column].prepend(column < qsizetype(std::size(kIdentifiers)) ? QStringLiteral("T.")
                                                                           : QStringLiteral("v."));
    // Both tables hold at most one row here, so the join without a link gives at most one. A unit
    // with credits but no assignments gets no row 11.
    execute(QStringLiteral("qrSelZdbriTmS"),
            QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 v, %5 T WHERE v.KVKR <> 0 AND T.KVKR <> 0")
                .arg(sql::quoteTableName(kFormTable), formColumns(), copied.join(QStringLiteral(", ")),
                     sql::quoteTableName(kScratchTable), sql::quoteTableName(kTotalTable)));
    enter(15);
    FormRow general =
        captioned(12, 10, QStringLiteral("Надходження коштів із загального фонду бюджету"), common::ToOemLetters);
    // insertSpecial() does not fit this row, as its amount belongs to the general fund.
    general.amounts[QStringLiteral("SUTVG")] = QStringLiteral("T.SUTVGR");
    general.total = QStringLiteral("T.SUTVGR");
    insertCaptioned(kFormTable, general);
    enter(16);
    insertSpecial(13, QStringLiteral("Надходження коштів із спеціального фонду бюджету, у тому числі"),
                  common::ToOemLetters, QStringLiteral("T.SUTVSGR"));

    enter(17);
    // Removes row 11, which has just been copied.
    resetScratch();
    // Pairs an income code with the amount of T it shows. The list is in ascending order because
    // the copy at label 29 does not sort.
    static const std::pair<qint64, const char *> incomeCodes[] = {{25010000, "SUTVS"}, {25010100, "S101"},
                                                                  {25010200, "S102"},  {25010300, "S103"},
                                                                  {25010400, "S104"},  {25020000, "SUTVD"},
                                                                  {25020100, "S201"},  {25020200, "S202"},
                                                                  {25020300, "S203"},  {25020500, "S205"}};
    int label = 18;
    for (const auto &[code, amount] : incomeCodes) {
        // Number 27 is skipped: the first nine codes get 18 to 26 and the tenth, 25020500, gets
        // 28.
        enter(label == 27 ? ++label : label);
        ++label;
        // No caption is needed, as copyScratch() takes the name from "kldoh.dbf". A row is made
        // even when the amount is zero.
        FormRow row = captioned(code, 10, QString(), unconverted);
        const QString value = QStringLiteral("T.%1R").arg(QLatin1String(amount));
        row.amounts[QStringLiteral("SUTVSG")] = value;
        row.total = value;
        insertCaptioned(kScratchTable, row);
    }
    enter(29);
    copyScratch(QStringLiteral("qrZdbrTmVd"), QStringLiteral("kldoh.dbf"), "KFK", "NAMEP", false);
    enter(30);
    insertSpecial(14, QStringLiteral("- інші надходження, у тому числі:"), common::ToOemLetters,
                  QStringLiteral("T.SUTVIR"));
    formOtherReceipts();
}

// Stored unconverted. insertSpecial() converts it through its Caption argument, while the summing
// statements call ToLegacyLetters() themselves; it must be converted once on either path.
const QString kOtherIncomes = QStringLiteral("-інші доходи (розписати за кодами класифікації доходів бюджету)");
const QString kFinancing = QStringLiteral(
    "-фінансування (розписати за кодами класифікації фінансування бюджету за типом боргового зобов'язання)");
const QString kFinancing602100 = QStringLiteral("Фінансування****");

// Rows 15, 16 and 26 are written on every path, with zeros when there is nothing to break down.
void IndividualForming::formOtherReceipts()
{
    const QString receipts = yearTable(common::kOtherReceiptsPrefix);
    const bool otherReceipts = scalar(QStringLiteral("qrSelZdbriTm"),
                                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KVKR <> 0 AND SUTVIR <> 0")
                                          .arg(sql::quoteTableName(kTotalTable)))
                                   .toLongLong()
        > 0;
    // The amount in T decides: when SUTVIR is 0 the receipts table is not read, even if it holds
    // rows for the unit.
    if (!exists(receipts) || !otherReceipts) {
        enter(44);
        insertSpecial(15, kOtherIncomes, common::ToLegacyLetters, QStringLiteral("0"));
        enter(45);
        insertSpecial(16, kFinancing, common::ToLegacyLetters, QStringLiteral("0"));
        enter(46);
        insertSpecial(26, kFinancing602100, common::ToLegacyLetters, QStringLiteral("0"));
        return;
    }
    formReceiptIncomes(receipts);
    formFinancing(receipts);
}

// Row 15 and a row for each income code of the other receipts.
void IndividualForming::formReceiptIncomes(const QString &receipts)
{
    // Kfb = 0 selects the receipts without a financing code; formFinancing() selects with Kfd = 0
    // instead. SK is written into the text, so the calls pass none.
    const QString rows = QStringLiteral("FROM %1 WHERE Sk = 10 AND Kpk = :paKpk AND Kfk = :paKfk AND Kpol = :paKpol "
                                        "AND Kfb = 0")
                             .arg(sql::quoteTableName(receipts));
    enter(31);
    // Counted first, because the sum at label 32 has no HAVING and would insert a row of nulls
    // over an empty selection.
    if (scalar(QStringLiteral("qrSelDoh"), QStringLiteral("SELECT COUNT(*) ") + rows).toLongLong() == 0) {
        enter(35);
        insertSpecial(15, kOtherIncomes, common::ToLegacyLetters, QStringLiteral("0"));
        return;
    }
    enter(32);
    // Row 15 goes straight to the form table, so that it stands before its detail rows, which are
    // staged and copied afterwards.
    FormRow total = captioned(15, 10, QString(), unconverted);
    total.caption = QStringLiteral(":paCaption");
    total.identifiers = largestIdentifiers();
    total.amounts[QStringLiteral("SUTVSG")] = QStringLiteral("SUM(Sutvf)");
    total.total = QStringLiteral("SUM(Sutvf)");
    execute(QStringLiteral("qrInsDohG"),
            QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4")
                .arg(sql::quoteTableName(kFormTable), formColumns(), total.select(), rows),
            0, {{QStringLiteral("paCaption"), common::ToLegacyLetters(kOtherIncomes)}});
    resetScratch();
    enter(33);
    const FormRow byCode = receiptsByCode(QStringLiteral("Kfd"));
    execute(QStringLiteral("qrInsDoh"),
            QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4 GROUP BY Kfd ORDER BY Kfd")
                .arg(sql::quoteTableName(kScratchTable), formColumns(), byCode.select(), rows));
    enter(34);
    copyScratch(QStringLiteral("qrZdbrTmVd"), QStringLiteral("kldoh.dbf"), "KFK", "NAMEP", false);
}

// Rows 16 and 26 and a row for each financing code of the other receipts,
// named by klfin of NDI.
void IndividualForming::formFinancing(const QString &receipts)
{
    const QString rows = QStringLiteral("FROM %1 WHERE Sk = 10 AND Kpk = :paKpk AND Kfk = :paKfk AND Kpol = :paKpol "
                                        "AND Kfd = 0")
                             .arg(sql::quoteTableName(receipts));
    enter(36);
    if (scalar(QStringLiteral("qrSelFin"), QStringLiteral("SELECT COUNT(*) ") + rows).toLongLong() == 0) {
        insertSpecial(16, kFinancing, common::ToLegacyLetters, QStringLiteral("0"));
        enter(43);
        insertSpecial(26, kFinancing602100, common::ToLegacyLetters, QStringLiteral("0"));
        return;
    }
    enter(37);
    resetScratch();
    enter(38);
    const FormRow byCode = receiptsByCode(QStringLiteral("Kfb"));
    execute(QStringLiteral("qrInsFin"),
            QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4 GROUP BY Kfb ORDER BY Kfb")
                .arg(sql::quoteTableName(kScratchTable), formColumns(), byCode.select(), rows));

    // Sums the staged rows, not the receipts table, so it must run after label 38 and before the
    // scratch table is reset. With 300 under code 602100 and 50 under another code, row 16 shows
    // 350 and row 26 shows 300.
    const auto summary = [this](qint64 code, const QString &caption, const QString &where, bool otherReceipts) {
        FormRow row;
        row.identifiers = fieldsOf(QStringLiteral("MAX("), QStringLiteral("R)"));
        row.code = QString::number(code);
        row.sk = QStringLiteral("MAX(Skr)");
        // When no staged row has code 602100 the SELECT still gives one row; COALESCE makes its
        // amounts 0 instead of null.
        row.amounts[QStringLiteral("SUTVSG")] = QStringLiteral("COALESCE(SUM(Sutvsgr), 0)");
        if (otherReceipts)
            row.amounts[QStringLiteral("SUTVI")] = QStringLiteral("COALESCE(SUM(Sutvsgr), 0)");
        row.total = QStringLiteral("COALESCE(SUM(Sutvtgr), 0)");
        row.caption = QStringLiteral(":paCaption");
        execute(QStringLiteral("qrInsFinG"),
                QStringLiteral("INSERT INTO %1 (%2)\n%3 FROM %4 WHERE Skr = 10%5")
                    .arg(sql::quoteTableName(kFormTable), formColumns(), row.select(),
                         sql::quoteTableName(kScratchTable), where),
                0, {{QStringLiteral("paCaption"), common::ToLegacyLetters(caption)}});
    };
    enter(39);
    summary(16, kFinancing, QString(), false);
    enter(40);
    summary(26, kFinancing602100, QStringLiteral(" AND Kekvr = 602100"), true);
    enter(41);
    // The detail rows are written with an empty caption, which marks them for the naming step
    // below.
    QStringList columns = formColumns().split(QStringLiteral(", "));
    columns.removeLast();
    columns << QStringLiteral("''");
    execute(QStringLiteral("qrInsFinE"),
            QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 WHERE Skr = 10")
                .arg(sql::quoteTableName(kFormTable), formColumns(), columns.join(QStringLiteral(", ")),
                     sql::quoteTableName(kScratchTable)));

    enter(42);
    // "klfin.dbf" is read from the NDI folder over its own connection, so its names cannot be
    // fetched inside the INSERT as copyScratch() does.
    sql::Connection ndi(m_dm.folders.ndiDir);
    ndi.open();
    sql::Query names(&ndi, QStringLiteral("tblTmpNDI"));
    names.setSql(QStringLiteral("SELECT Kfb, Namep FROM \"klfin.dbf\""));
    names.open();
    for (names.first(); !names.isEof(); names.next()) {
        // The test for a blank caption protects rows that already have a text, such as 16 and 26,
        // and lets the first name stand if the dictionary repeats a code.
        execute(QStringLiteral("qrUpdFinName"),
                QStringLiteral(
                    "UPDATE %1 SET Nkekvr = :paName WHERE Kekvr = :paCode AND TRIM(COALESCE(Nkekvr, '')) = ''")
                    .arg(sql::quoteTableName(kFormTable)),
                0, {{QStringLiteral("paName"), names.value(1)}, {QStringLiteral("paCode"), names.value(0)}});
    }
}

// Row 17 and the programme's repayment rows of the unit.
void IndividualForming::formRepayment()
{
    const QString repayment = yearTable(common::kEstimatePrefixes[2]);
    // Converted once for both uses: the zero row below therefore passes `unconverted`, and the
    // summed row binds the text as it is.
    const QString caption = common::ToLegacyLetters(
        QStringLiteral("-повернення кредитів до бюджету (розписати за кодами програмної класифікації видатків та "
                       "кредитування бюджету, класифікації кредитування бюджету)"));
    if (!exists(repayment)) {
        enter(53);
        FormRow row = captioned(17, 10, caption, unconverted);
        insertCaptioned(kFormTable, row);
        return;
    }
    enter(48);
    // The sum has no HAVING, so the count keeps a row of nulls out of the form. SK 21 marks the
    // repayment rows.
    if (scalar(QStringLiteral("qrSelPdb"), QStringLiteral("SELECT COUNT(*) ") + programmeRows(repayment), 21)
            .toLongLong()
        > 0) {
        FormRow row;
        row.identifiers = largestIdentifiers();
        // Index 0 is BUDGET, so this depends on the order of kIdentifiers.
        row.identifiers[0] = QStringLiteral("COALESCE(MAX(Budget), '')");
        row.code = QStringLiteral("17");
        row.sk = QStringLiteral("MAX(Sk)");
        row.amounts = summedAmounts();
        row.total = QStringLiteral("SUM(Sutvg) + SUM(Sutvsg)");
        row.caption = QStringLiteral(":paCaption");
        execute(QStringLiteral("qrInsPki"),
                QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4")
                    .arg(sql::quoteTableName(kFormTable), formColumns(), row.select(), programmeRows(repayment)),
                21, {{QStringLiteral("paCaption"), caption}});
    }
    resetScratch();
    enter(51);
    // No grouping here: two year-table rows with the same code stay two rows of the form.
    FormRow each;
    each.identifiers = fieldsOf(QString(), QString());
    each.code = QStringLiteral("Kekv");
    each.sk = QStringLiteral("Sk");
    each.amounts = amountsOf(QString(), QString());
    each.total = QStringLiteral("Sutvg + Sutvsg");
    if (execute(QStringLiteral("qrInsKekvEi"),
                QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4")
                    .arg(sql::quoteTableName(kScratchTable), formColumns(), each.select(), programmeRows(repayment)),
                21)
        > 0) {
        enter(52);
        copyScratch(QStringLiteral("qrZdbrTmV"), QStringLiteral("KLstt.dbf"), "KEKV", "NA", true);
    }
}

// qrSelKekvV and qrSelKekvK: the economic codes of expenditure, or of
// crediting, in the dictionary's order.
std::vector<qint64> IndividualForming::economicCodes(bool credits)
{
    sql::Query query(&m_dm.ADOConnection2, credits ? QStringLiteral("qrSelKekvK") : QStringLiteral("qrSelKekvV"));
    // INT(kekv/1000) picks the thousands: 4110 gives 4 and counts as crediting, 2210 gives 2 and
    // counts as expenditure. Code 5000 is left out of both lists.
    query.setSql(QStringLiteral("SELECT Kekv FROM \"KLstt.dbf\" WHERE INT(kekv/1000) %1 4 AND kekv <> 5000")
                     .arg(credits ? QStringLiteral("=") : QStringLiteral("<>")));
    query.open();
    std::vector<qint64> codes;
    for (query.first(); !query.isEof(); query.next()) {
        const qint64 code = query.value(0).toLongLong();
        if (!credits || !isSkippedCreditCode(code))
            codes.push_back(code);
    }
    return codes;
}

// A row of each code into the scratch table: the unit's rows of the code (a
// detailed code) or of its group summed, or a zero row of T's identifiers.
// Labels: firstLabel the group sum, +1 its zero row, +2 the detailed sum, +4
// its zero row, +6 a missing table's zero row.
void IndividualForming::formCodes(const std::vector<qint64> &codes, const char *prefix, int sk, int firstLabel)
{
    // Checked once for all codes; without the table every code gets a zero row.
    const QString table = yearTable(prefix);
    const bool present = exists(table);
    for (const qint64 code : codes) {
        int changed = 0;
        // A code ending in 0 is a group: 2210 sums all rows whose code begins with 221, including
        // those stored under 2210 itself, so 10 under 2211 and 15 under 2215 give 25.
        const bool group = code % 10 == 0;
        if (present) {
            enter(group ? firstLabel : firstLabel + 2, code);
            FormRow row;
            row.identifiers = largestIdentifiers();
            row.code = QString::number(code);
            row.sk = QStringLiteral("MAX(Sk)");
            row.amounts = summedAmounts();
            row.total = QStringLiteral("SUM(Sutvg) + SUM(Sutvsg)");
            // The conditions differ: a group is inserted when its sum is not 0, a detailed code
            // when it has a row at all. LIKE needs the code as trimmed text.
            const QString condition = group
                ? QStringLiteral(
                    " AND alltrim(str(Kekv)) LIKE :paKekv HAVING COALESCE(SUM(Sutvg) + SUM(Sutvsg), 0) <> 0")
                : QStringLiteral(" AND Kekv = :paKekv HAVING COUNT(*) > 0");
            // There is no GROUP BY, so this inserts one row or none, and none leads to the zero
            // row below.
            changed = execute(group ? QStringLiteral("qrSelKekvE0i") : QStringLiteral("qrSelKekvEi"),
                              QStringLiteral("INSERT INTO %1 (%2)\n%3\n%4%5")
                                  .arg(sql::quoteTableName(kScratchTable), formColumns(), row.select(),
                                       programmeRows(table), condition),
                              sk, {{QStringLiteral("paKekv"), group ? QVariant(groupPrefix(code)) : QVariant(code)}});
        }
        if (changed > 0)
            continue;
        // With firstLabel 55, code 2210 is reported as #55 and its zero row as #56; code 2111 as
        // #57 and its zero row as #59.
        enter(!present ? firstLabel + 6 : group ? firstLabel + 1 : firstLabel + 4, code);
        FormRow zero;
        zero.code = QString::number(code);
        zero.sk = QStringLiteral("T.SKR");
        insertCaptioned(kScratchTable, zero);
    }
}

} // namespace

// Returns false after showing a message with the failed step; the form table then holds no rows of
// this run.
bool acFormKoshtI2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk, qint64 kpol)
{
    // Under this classifier programmes are told apart by the functional code, so the progress text
    // shows KFK instead of KPK.
    const bool functional = dm.settings.BudgetVidB == u"ТКВМБ";
    gauge.ShowGauge(0, 0, 0,
                    QStringLiteral("%1: %2. Формування даних для звіту про розподіл показників річного індивід. "
                                   "кошторису ...")
                        .arg(functional ? QStringLiteral("КФК") : QStringLiteral("КПК"))
                        .arg(functional ? kfk : kpk));
    // Hides the gauge on success and on failure alike.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    // The dictionaries must be in place before run(), whose statements read them by bare file name
    // over the same connection as the work tables.
    for (const auto &[name, when] : {std::pair{QStringLiteral("KLstt.dbf"), common::NdiCopy::Always},
                                     std::pair{QStringLiteral("kldoh.dbf"), common::NdiCopy::WhenMissingOrOlder}}) {
        try {
            common::CopyFromNdi(dm.folders, name, when);
        } catch (const qz::Error &) {
            // the statement that reads the dictionary fails with its label
        }
    }
    // Declared outside the try block, because the handler below asks it for the stage.
    IndividualForming forming(dm, kpk, kfk, kpol);
    try {
        forming.run();
    } catch (const std::exception &) {
        ui::messages().message(
            QStringLiteral("Виникла помилка під час формування даних для друкованої форми індивідуального кошторису: ")
            + QStringLiteral("\r\n") + forming.stage());
        return false;
    }
    return true;
}

} // namespace estimates
