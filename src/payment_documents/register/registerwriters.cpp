/*
 * Stores the current row of a working table in the database, with one entry point each for payment
 * instructions, legal obligations and financial obligations. The row's OP selects the statement:
 * Changed gives an UPDATE, New an INSERT, and another status writes nothing. Lists of Param
 * produce both the SQL text and the bound values, while NDOC, NDOCU, KPK, KFK and the FLAGS of an
 * update follow rules of their own and are bound apart. Only after the statement has succeeded
 * does markStored change the working row; an update that finds no row throws before that.
 */
#include "payment_documents/register/registerwriters.h"

#include "common/documents/recordstatus.h"
#include "payment_documents/register/documenttables.h"

#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace payment_documents {

namespace {

// How a field of the working row goes into its parameter.
enum class As {
    Text,    // as it is (a null gives "")
    Letters, // through ToOemLetters
    Integer, // a null gives 0
    Amount,  // a null gives 0.00
    Date,    // a null stays null: the empty date
};

// One column of a statement. The name serves at once as the database column, the parameter and the
// field of the working row.
struct Param {
    QString name;
    As as;
};

// Converts a field to the type its parameter needs. A null variant already turns into "" or 0 by
// itself, but Money and dates need the explicit test. Text that is not a number gives 0 for
// Integer without an error. No value of As reaches the last return.
QVariant valueOf(const data::MemTable &row, const QString &field, As as)
{
    const QVariant value = row.fieldValue(field);
    switch (as) {
    case As::Text:
        return value.toString();
    case As::Letters:
        return common::ToOemLetters(value.toString());
    case As::Integer:
        return value.toLongLong();
    case As::Amount:
        return QVariant::fromValue(value.isNull() ? data::Money() : value.value<data::Money>());
    case As::Date:
        return value.isNull() ? QVariant() : QVariant(value.toDate());
    }
    return {};
}

// The type is given apart from the value, so a null date is still bound as a date. Text and
// Letters share the default branch, since both produce a string.
sql::Query::ParameterType typeOf(As as)
{
    switch (as) {
    case As::Integer:
        return sql::Query::ParameterType::Integer;
    case As::Date:
        return sql::Query::ParameterType::Date;
    case As::Amount:
        return sql::Query::ParameterType::Auto; // a Money goes as its exact decimal text
    default:
        return sql::Query::ParameterType::Text;
    }
}

// Binds each parameter from the field of the same name of the current row.
void bindRow(sql::Query &query, const data::MemTable &row, const std::vector<Param> &params)
{
    // Since one name serves as parameter and field, a parameter named differently from its field,
    // such as DATER_o or NdS, has to be bound by the caller.
    for (const Param &p : params) {
        query.setParameterType(p.name, typeOf(p.as));
        query.setParameter(p.name, valueOf(row, p.name, p.as));
    }
}

// Keeps the order of the list. An INSERT depends on it, because its columns and its values are
// matched by position.
QStringList namesOf(const std::vector<Param> &params)
{
    QStringList names;
    for (const Param &p : params)
        names << p.name;
    return names;
}

// The names S and KEKV give "S = :S, KEKV = :KEKV". One arg() call fills both places of %1.
QString assignments(const QStringList &names)
{
    QStringList set;
    for (const QString &name : names)
        set << QStringLiteral("%1 = :%1").arg(name);
    return set.join(QStringLiteral(", "));
}

// The names S and KEKV give ":S, :KEKV", in the order of the list passed in, which must be the one
// used for the columns.
QString placeholders(const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << u':' + name;
    return values.join(QStringLiteral(", "));
}

// A table name cannot be bound as a parameter, so it is quoted before it goes into the SQL text.
QString table(const char *fileName)
{
    return sql::quoteTableName(QLatin1String(fileName));
}

// 5 March 2024 gives "05.03.2024", and an invalid date gives an empty string.
QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Only after the statement stored it does the working row show the row as
// stored, so a failure leaves the row for its editor as it was.
void markStored(data::MemTable &row, const QVariant &np = {})
{
    // Only insertObligation passes np, because there the database chose the number. The default
    // QVariant is not valid and leaves NP as it is.
    row.edit();
    row.setFieldValue(u"OP", documents::op::Stored);
    if (np.isValid())
        row.setFieldValue(u"NP", np);
    row.post();
}

// ---- payment instructions ----

const std::vector<Param> &instructionParams()
{
    // Built on the first call and shared by update and insert, so a name added here enters both
    // statements and must exist in the table and in the working row. NDOC and NDOCU are left out
    // because bindObligationLink decides their values, and OP and NREE because the insert writes
    // them as constants.
    static const std::vector<Param> params = {
        {QStringLiteral("ND"), As::Text},       {QStringLiteral("DA"), As::Date},
        {QStringLiteral("MFOP"), As::Integer},  {QStringLiteral("NLSA"), As::Text},
        {QStringLiteral("KOKPOR"), As::Text},   {QStringLiteral("RRAX"), As::Text},
        {QStringLiteral("KVK"), As::Integer},   {QStringLiteral("KPK"), As::Integer},
        {QStringLiteral("KPOL"), As::Integer},  {QStringLiteral("S"), As::Amount},
        {QStringLiteral("KFK"), As::Integer},   {QStringLiteral("KEKV"), As::Integer},
        {QStringLiteral("NAZB"), As::Letters},  {QStringLiteral("MFO"), As::Integer},
        {QStringLiteral("NLSK"), As::Text},     {QStringLiteral("KOKPO"), As::Text},
        {QStringLiteral("POLUT"), As::Letters}, {QStringLiteral("NAZ"), As::Letters},
        {QStringLiteral("NAZ1"), As::Letters},  {QStringLiteral("NAZ2"), As::Letters},
        {QStringLiteral("VZK"), As::Integer},   {QStringLiteral("SK"), As::Integer},
        {QStringLiteral("NAMER"), As::Letters}, {QStringLiteral("DATERZ"), As::Date},
        {QStringLiteral("PRM1"), As::Text},     {QStringLiteral("PRM2"), As::Text},
        {QStringLiteral("DATEDOC"), As::Date},  {QStringLiteral("DATEDOCU"), As::Date},
        {QStringLiteral("UNAM_A"), As::Text},   {QStringLiteral("UID_A"), As::Text},
        {QStringLiteral("UNAM_B"), As::Text},   {QStringLiteral("UID_B"), As::Text},
        {QStringLiteral("ADMZNE"), As::Text},   {QStringLiteral("REFNB"), As::Text},
        {QStringLiteral("TP"), As::Text},       {QStringLiteral("CTGY"), As::Text},
        {QStringLiteral("CTGYDTLS"), As::Text}, {QStringLiteral("CERTID"), As::Text},
        {QStringLiteral("TAXAMT"), As::Amount}, {QStringLiteral("ADDTLINF"), As::Text},
    };
    return params;
}

// NDOC and NDOCU of an instruction not linked to an obligation (fund 0 or
// kind 5): "mt" only from an account of balance account 3444 or 3433, and on
// an insert only when the row holds "mt" already.
void bindObligationLink(sql::Query &query, const data::MemTable &row, bool insert)
{
    // The row's own values go through unchanged when the fund is not 0 and the kind is not 5.
    QString ndoc = row.fieldValue(u"NDOC").toString();
    QString ndocu = row.fieldValue(u"NDOCU").toString();
    // Either condition is enough, and a null SK reads as 0, so a row without a fund takes this
    // branch too.
    if (row.fieldValue(u"SK").toLongLong() == 0 || row.fieldValue(u"VZK").toLongLong() == 5) {
        const QString bal = common::AccountFromIban(row.fieldValue(u"NLSA").toString()).left(4);
        const bool mtAccount = bal == u"3444" || bal == u"3433";
        // For an account of 3444, an update writes "mt" into both fields whatever the row held. An
        // insert does so only if NDOCU is "mt" already, and otherwise writes both empty. For an
        // account of 2600 both become empty in either case.
        const bool mt = mtAccount && (!insert || ndocu == u"mt");
        ndoc = ndocu = mt ? QStringLiteral("mt") : QString();
    }
    query.setParameterType(u"NDOC", sql::Query::ParameterType::Text);
    query.setParameter(u"NDOC", ndoc);
    query.setParameterType(u"NDOCU", sql::Query::ParameterType::Text);
    query.setParameter(u"NDOCU", ndocu);
}

// ---- obligations ----

// KPK and KFK of an obligation by the kind of the budget.
void bindClassification(sql::Query &query, const data::MemTable &row, const QString &budgetVidB)
{
    // "ДБ" writes KPK and a 0 for KFK, "ТКВМБ" writes KFK and a 0 for KPK, "ПКВМБ" writes both,
    // and another kind writes two zeros. The comparison is exact, so letter case and spaces
    // matter.
    const bool kpk = budgetVidB == u"ДБ" || budgetVidB == u"ПКВМБ";
    const bool kfk = budgetVidB == u"ПКВМБ" || budgetVidB == u"ТКВМБ";
    query.setParameterType(u"KPK", sql::Query::ParameterType::Integer);
    query.setParameter(u"KPK", kpk ? row.fieldValue(u"KPK").toLongLong() : 0);
    query.setParameterType(u"KFK", sql::Query::ParameterType::Integer);
    query.setParameter(u"KFK", kfk ? row.fieldValue(u"KFK").toLongLong() : 0);
}

// Holds what differs between legal and financial obligations, so that updateObligation and
// insertObligation can serve both. NREE, NP and RRAX must stay out of the update list, because an
// update finds its row by them.
struct ObligationTable {
    const char *file;
    std::vector<Param> update; // the fields an update writes, KPK and KFK apart
    std::vector<Param> insert; // the fields an insert writes besides OP, NP, KPK and KFK
    bool flags = false;        // an update writes FLAGS, "00" for an empty one
};

const ObligationTable &legalTable()
{
    // The lambda runs once, on the first call, and later calls return the same object. DATER is
    // among the common fields, so an edit may change it; this is why an update searches by the
    // earlier date.
    static const ObligationTable t = [] {
        const std::vector<Param> common = {
            {QStringLiteral("EDRPOUR"), As::Text},  {QStringLiteral("NAMER"), As::Letters},
            {QStringLiteral("S"), As::Amount},      {QStringLiteral("SK"), As::Integer},
            {QStringLiteral("KVK"), As::Integer},   {QStringLiteral("KPOL"), As::Integer},
            {QStringLiteral("KEKV"), As::Integer},  {QStringLiteral("SO"), As::Amount},
            {QStringLiteral("DATEDOC"), As::Date},  {QStringLiteral("NDOC"), As::Text},
            {QStringLiteral("NOTE"), As::Letters},  {QStringLiteral("DATETERM"), As::Date},
            {QStringLiteral("DATEPOCH"), As::Date}, {QStringLiteral("BUDGET"), As::Text},
            {QStringLiteral("DATER"), As::Date},    {QStringLiteral("OZNTN"), As::Text},
        };
        // A new row also needs RRAX and NREE, which in an update belong to the search key and are
        // not written.
        std::vector<Param> insert = common;
        insert.push_back({QStringLiteral("RRAX"), As::Text});
        insert.push_back({QStringLiteral("NREE"), As::Integer});
        return ObligationTable{kLegalTable, common, insert, false};
    }();
    return t;
}

const ObligationTable &financialTable()
{
    static const ObligationTable t = [] {
        const std::vector<Param> common = {
            {QStringLiteral("EDRPOUR"), As::Text},  {QStringLiteral("NAMER"), As::Letters},
            {QStringLiteral("S"), As::Amount},      {QStringLiteral("SK"), As::Integer},
            {QStringLiteral("KVK"), As::Integer},   {QStringLiteral("KPOL"), As::Integer},
            {QStringLiteral("KEKV"), As::Integer},  {QStringLiteral("SO"), As::Amount},
            {QStringLiteral("MFOK"), As::Integer},  {QStringLiteral("DATEDOC"), As::Date},
            {QStringLiteral("NDOC"), As::Text},     {QStringLiteral("NOTE"), As::Date},
            {QStringLiteral("NLSK"), As::Text},     {QStringLiteral("EDRPOUK"), As::Text},
            {QStringLiteral("POLUT"), As::Letters}, {QStringLiteral("NPRZ"), As::Integer},
            {QStringLiteral("DATERZ"), As::Date},   {QStringLiteral("BUDGET"), As::Text},
            {QStringLiteral("DATEDOCF"), As::Date}, {QStringLiteral("NDOCF"), As::Text},
            {QStringLiteral("DATER"), As::Date},
        };
        // NAZB is kept out of the common list because its conversion differs: as it is on an
        // update, through ToOemLetters on an insert.
        std::vector<Param> update = common;
        update.push_back({QStringLiteral("NAZB"), As::Text});
        std::vector<Param> insert = common;
        insert.push_back({QStringLiteral("NAZB"), As::Letters});
        insert.push_back({QStringLiteral("RRAX"), As::Text});
        insert.push_back({QStringLiteral("NREE"), As::Integer});
        // An insert takes FLAGS straight from the row; the "00" for an empty value belongs to
        // updateObligation.
        insert.push_back({QStringLiteral("FLAGS"), As::Text});
        return ObligationTable{kFinancialTable, update, insert, true};
    }();
    return t;
}

// Updates the stored obligation found by its register, number, account and
// the register date it had before editing.
void updateObligation(common::Tdm &dm, data::MemTable &row, const ObligationTable &t, const QDate &daterBefore)
{
    // Collects the names for the SET part. Whatever is added here beyond t.update needs its own
    // binding below: KPK and KFK through bindClassification, and FLAGS under the same t.flags
    // test.
    QStringList names = namesOf(t.update);
    names << QStringLiteral("KPK") << QStringLiteral("KFK");
    if (t.flags)
        names << QStringLiteral("FLAGS");
    sql::Query query(&dm.ADOConnection2);
    // DATER appears twice with different values. When an edit moves an obligation from 10 to 12
    // March, :DATER_o finds the row stored under the 10th and :DATER writes the 12th.
    query.setSql(
        QStringLiteral("UPDATE %1 SET %2 WHERE NREE = :NREE AND NP = :NP AND RRAX = :RRAX AND DATER = :DATER_o")
            .arg(table(t.file), assignments(names)));
    bindRow(query, row, t.update);
    // These three are the search key and do not appear in the SET part, so they are bound
    // separately from t.update.
    bindRow(query, row,
            {{QStringLiteral("NREE"), As::Integer},
             {QStringLiteral("NP"), As::Integer},
             {QStringLiteral("RRAX"), As::Text}});
    bindClassification(query, row, dm.settings.BudgetVidB);
    query.setParameterType(u"DATER_o", sql::Query::ParameterType::Date);
    // An invalid date is bound as null, the same form bindRow gives to an empty date field.
    query.setParameter(u"DATER_o", daterBefore.isValid() ? QVariant(daterBefore) : QVariant());
    if (t.flags) {
        const QString flags = row.fieldValue(u"FLAGS").toString();
        query.setParameterType(u"FLAGS", sql::Query::ParameterType::Text);
        // A value of spaces alone counts as empty and becomes "00". Other values go in untrimmed.
        query.setParameter(u"FLAGS", flags.trimmed().isEmpty() ? QStringLiteral("00") : flags);
    }
    // No row was changed, so the key matches nothing stored. The error leaves OP at Changed, and
    // the row can be saved again.
    if (query.execute() == 0)
        throw qz::Error(QStringLiteral("%1: немає запису реєстру №%2 від %3 з №%4")
                            .arg(QLatin1String(t.file), row.fieldValue(u"NREE").toString(), shortDate(daterBefore),
                                 row.fieldValue(u"NP").toString()));
    markStored(row);
}

// Stores a new obligation numbered 1 + the largest NP of its register (same
// DATER, RRAX and NREE, deleted rows aside) in one statement, so that two
// copies of the program never give one number twice.
void insertObligation(common::Tdm &dm, data::MemTable &row, const ObligationTable &t)
{
    // OP and NP are missing from this list because the statement supplies them itself, OP as a
    // constant and NP from the SELECT.
    QStringList names = namesOf(t.insert);
    names << QStringLiteral("KPK") << QStringLiteral("KFK");
    const QString file = table(t.file);
    sql::Query insert(&dm.ADOConnection2);
    // MAX without GROUP BY gives one row even if nothing matches, so an empty register still gets
    // its first document: COALESCE turns the null into 0 and NP becomes 1. With 1, 2 and 5 present
    // the new number is 6, and gaps are not filled. If 5 has OP 3 it is passed over, and the new
    // number is 3. DATER, RRAX and NREE serve both as values and in the condition, so t.insert
    // must contain them.
    insert.setSql(QStringLiteral("INSERT INTO %1 (OP, NP, %2) SELECT 0, COALESCE(MAX(NP), 0) + 1, %3 FROM %1 "
                                 "WHERE DATER = :DATER AND RRAX = :RRAX AND NREE = :NREE AND OP <> 3")
                      .arg(file, names.join(QStringLiteral(", ")), placeholders(names)));
    bindRow(insert, row, t.insert);
    bindClassification(insert, row, dm.settings.BudgetVidB);
    insert.execute();

    sql::Query number(&dm.ADOConnection2);
    // last_insert_rowid() belongs to the connection, so the number must be read through the same
    // ADOConnection2 and before another insert on it; otherwise NP would come from a different
    // row.
    number.setSql(QStringLiteral("SELECT NP FROM %1 WHERE rowid = last_insert_rowid()").arg(file));
    number.open();
    const qint64 np = number.value(0).toLongLong();
    number.close();
    // The row needs this number for later edits, since updateObligation finds the stored
    // obligation by NP.
    markStored(row, np);
    ui::messages().message(
        QStringLiteral("Додано запис за №%1 від %2.").arg(np).arg(shortDate(row.fieldValue(u"DATER").toDate())));
}

} // namespace

// Stores the current payment instruction. An update uses editedNd and editedDa to find the stored
// document, because the row may already hold a new number or date. An insert ignores both.
void acSavePExecute(common::Tdm &dm, const QString &editedNd, const QDate &editedDa)
{
    data::MemTable &row = dm.dxMemR_ZP;
    const qint64 status = row.fieldValue(u"OP").toLongLong();
    const QString file = table(kInstructionTable);
    if (status == documents::op::Changed) {
        QStringList names = namesOf(instructionParams());
        // The account is part of the search key and is not rewritten. bindRow still binds it, now
        // for the WHERE part.
        names.removeOne(QStringLiteral("NLSA"));
        names << QStringLiteral("NDOC") << QStringLiteral("NDOCU");
        sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUpR_ZP"));
        // The search covers the calendar year of editedDa, not the exact day: for a document of 20
        // May 2024 it runs from 1 January to 31 December 2024. The number is thus expected to be
        // unique for an account within a year.
        query.setSql(
            QStringLiteral("UPDATE %1 SET %2 WHERE ND = :NdS AND NLSA = :NLSA AND DA >= :DaFrom AND DA <= :DaTo")
                .arg(file, assignments(names)));
        bindRow(query, row, instructionParams());
        bindObligationLink(query, row, false);
        // A parameter of its own is needed, because :ND already carries the number to be written.
        query.setParameterType(u"NdS", sql::Query::ParameterType::Text);
        query.setParameter(u"NdS", editedNd);
        query.setParameter(u"DaFrom", QDate(editedDa.year(), 1, 1));
        query.setParameter(u"DaTo", QDate(editedDa.year(), 12, 31));
        if (query.execute() == 0)
            throw qz::Error(QStringLiteral("%1: немає документа №%2 %3 року по рахунку %4")
                                .arg(QLatin1String(kInstructionTable), editedNd.trimmed())
                                .arg(editedDa.year())
                                .arg(row.fieldValue(u"NLSA").toString()));
        markStored(row);
    } else if (status == documents::op::New) {
        // NLSA stays in the list here, as a new row needs its account. The number ND comes from
        // the row, whereas an obligation gets its NP from the database.
        QStringList names = namesOf(instructionParams());
        names << QStringLiteral("NDOC") << QStringLiteral("NDOCU");
        sql::Query query(&dm.ADOConnection2, QStringLiteral("qrInR_ZP"));
        query.setSql(QStringLiteral("INSERT INTO %1 (OP, NREE, %2) VALUES (0, 0, %3)")
                         .arg(file, names.join(QStringLiteral(", ")), placeholders(names)));
        bindRow(query, row, instructionParams());
        bindObligationLink(query, row, true);
        query.execute();
        markStored(row);
        ui::messages().message(
            QStringLiteral("Додано документ за №%1 від %2.")
                .arg(row.fieldValue(u"ND").toString().trimmed(), shortDate(row.fieldValue(u"DA").toDate())));
    }
}

// daterBefore matters only for a Changed row. With a status other than Changed or New, neither the
// table nor the row is touched.
void acSaveUExecute(common::Tdm &dm, const QDate &daterBefore)
{
    data::MemTable &row = dm.dxMemR_ZU;
    const qint64 status = row.fieldValue(u"OP").toLongLong();
    if (status == documents::op::Changed)
        updateObligation(dm, row, legalTable(), daterBefore);
    else if (status == documents::op::New)
        insertObligation(dm, row, legalTable());
}

// Takes the same path as the legal obligations with the financial table, whose updates also write
// FLAGS.
void acSaveFExecute(common::Tdm &dm, const QDate &daterBefore)
{
    data::MemTable &row = dm.dxMemR_ZF;
    const qint64 status = row.fieldValue(u"OP").toLongLong();
    if (status == documents::op::Changed)
        updateObligation(dm, row, financialTable(), daterBefore);
    else if (status == documents::op::New)
        insertObligation(dm, row, financialTable());
}

} // namespace payment_documents
