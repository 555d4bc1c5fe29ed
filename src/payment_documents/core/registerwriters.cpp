#include "payment_documents/core/registerwriters.h"

#include "common/documents/numberedinsert.h"
#include "common/documents/recordstatus.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/core/exchangefiles.h"

#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace payment_documents {

namespace {

using sql::RowField;
using sql::RowFields;

RowFields joined(RowFields fields, const RowFields &more)
{
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// Only after the statement stored it does the working row show the row as
// stored, so a failure leaves the row for its editor as it was. The numbers
// the row was stored under go into their fields.
void markStored(data::MemTable &row, const std::vector<std::pair<QStringView, QVariant>> &numbers = {})
{
    row.edit();
    row.setFieldValue(u"OP", documents::op::Stored);
    for (const auto &[field, number] : numbers)
        row.setFieldValue(field, number);
    row.post();
}

// ---- payment instructions ----

// The fields an instruction's statements write as the working row holds them;
// the account (NLSA), by which an update finds the row, and the obligation
// link (NDOC, NDOCU) apart.
const RowFields &instructionFields()
{
    static const RowFields fields = {
        RowField::text(u"ND"),
        RowField::date(u"DA"),
        RowField::integer(u"MFOP"),
        RowField::text(u"KOKPOR"),
        RowField::text(u"RRAX"),
        RowField::integer(u"KVK"),
        RowField::integer(u"KPK"),
        RowField::integer(u"KPOL"),
        RowField::amount(u"S"),
        RowField::integer(u"KFK"),
        RowField::integer(u"KEKV"),
        RowField::text(u"NAZB", common::ToOemLetters),
        RowField::integer(u"MFO"),
        RowField::text(u"NLSK"),
        RowField::text(u"KOKPO"),
        RowField::text(u"POLUT", common::ToOemLetters),
        RowField::text(u"NAZ", common::ToOemLetters),
        RowField::text(u"NAZ1", common::ToOemLetters),
        RowField::text(u"NAZ2", common::ToOemLetters),
        RowField::integer(u"VZK"),
        RowField::integer(u"SK"),
        RowField::text(u"NAMER", common::ToOemLetters),
        RowField::date(u"DATERZ"),
        RowField::text(u"PRM1"),
        RowField::text(u"PRM2"),
        RowField::date(u"DATEDOC"),
        RowField::date(u"DATEDOCU"),
        RowField::text(u"UNAM_A"),
        RowField::text(u"UID_A"),
        RowField::text(u"UNAM_B"),
        RowField::text(u"UID_B"),
        RowField::text(u"ADMZNE"),
        RowField::text(u"REFNB"),
        RowField::text(u"TP"),
        RowField::text(u"CTGY"),
        RowField::text(u"CTGYDTLS"),
        RowField::text(u"CERTID"),
        RowField::amount(u"TAXAMT"),
        RowField::text(u"ADDTLINF"),
    };
    return fields;
}

const RowField kNd = RowField::text(u"ND");
const RowField kNlsa = RowField::text(u"NLSA");
const RowField kNdoc = RowField::text(u"NDOC");
const RowField kNdocu = RowField::text(u"NDOCU");

// NDOC and NDOCU of an instruction not linked to an obligation (fund 0 or
// kind 5): "mt" only from an account of balance account 3444 or 3433, and on
// an insert only when the row holds "mt" already.
void bindObligationLink(sql::Query &query, const data::MemTable &row, bool insert)
{
    QString ndoc = row.fieldValue(u"NDOC").toString();
    QString ndocu = row.fieldValue(u"NDOCU").toString();
    if (row.fieldValue(u"SK").toLongLong() == 0 || row.fieldValue(u"VZK").toLongLong() == 5) {
        const QString bal = common::AccountFromIban(row.fieldValue(u"NLSA").toString()).left(4);
        const bool mtAccount = bal == u"3444" || bal == u"3433";
        const bool mt = mtAccount && (!insert || ndocu == u"mt");
        ndoc = ndocu = mt ? QStringLiteral("mt") : QString();
    }
    sql::bind(query, kNdoc, ndoc);
    sql::bind(query, kNdocu, ndocu);
}

// The number the instruction of the working row is stored under instead of
// its own, read under the table's lock: none while no instruction of the
// account holds its number in the year of its date. A taken number is
// refused, unless it is the number the register proposed (`proposedNd`),
// which another program took meanwhile: the account's next number then.
std::optional<qint64> numberInstead(common::Tdm &dm, const data::MemTable &row, const QString &proposedNd)
{
    const QString nd = row.fieldValue(u"ND").toString();
    const QString account = row.fieldValue(u"NLSA").toString();
    if (!InstructionNumberTaken(dm.ADOConnection2, account, nd, row.fieldValue(u"DA").toDate().year()))
        return std::nullopt;
    if (nd != proposedNd)
        throw qz::Error(InstructionNumberTakenText(nd, account));
    return NextInstructionNumber(dm.ADOConnection2, account);
}

// ---- obligations ----

const RowField kKpk = RowField::integer(u"KPK");
const RowField kKfk = RowField::integer(u"KFK");
const RowField kFlags = RowField::text(u"FLAGS");

// KPK and KFK of an obligation by the kind of the budget.
void bindClassification(sql::Query &query, const data::MemTable &row, const QString &budgetVidB)
{
    sql::bind(query, kKpk, obligationHasKpk(budgetVidB) ? row.fieldValue(u"KPK") : QVariant());
    sql::bind(query, kKfk, obligationHasKfk(budgetVidB) ? row.fieldValue(u"KFK") : QVariant());
}

struct ObligationTable {
    const char *file;
    RowFields update;   // the fields an update writes, KPK and KFK apart
    RowFields insert;   // the fields an insert writes besides OP, NP, KPK and KFK
    bool flags = false; // an update writes FLAGS, "00" for an empty one
};

// The fields both obligation tables store alike, then `own`.
RowFields obligationFields(const RowFields &own)
{
    return joined(
        {
            RowField::text(u"EDRPOUR"),
            RowField::text(u"NAMER", common::ToOemLetters),
            RowField::amount(u"S"),
            RowField::integer(u"SK"),
            RowField::integer(u"KVK"),
            RowField::integer(u"KPOL"),
            RowField::integer(u"KEKV"),
            RowField::amount(u"SO"),
            RowField::date(u"DATEDOC"),
            RowField::text(u"NDOC"),
            RowField::text(u"BUDGET"),
            RowField::date(u"DATER"),
        },
        own);
}

const ObligationTable &legalTable()
{
    static const ObligationTable t = [] {
        const RowFields shared = obligationFields({
            RowField::text(u"NOTE", common::ToOemLetters),
            RowField::date(u"DATETERM"),
            RowField::date(u"DATEPOCH"),
            RowField::text(u"OZNTN"),
        });
        return ObligationTable{kLegalTable, shared,
                               joined(shared, {RowField::text(u"RRAX"), RowField::integer(u"NREE")}), false};
    }();
    return t;
}

const ObligationTable &financialTable()
{
    static const ObligationTable t = [] {
        const RowFields shared = obligationFields({
            RowField::integer(u"MFOK"),
            RowField::date(u"NOTE"),
            RowField::text(u"NLSK"),
            RowField::text(u"EDRPOUK"),
            RowField::text(u"POLUT", common::ToOemLetters),
            RowField::integer(u"NPRZ"),
            RowField::date(u"DATERZ"),
            RowField::date(u"DATEDOCF"),
            RowField::text(u"NDOCF"),
        });
        return ObligationTable{kFinancialTable, joined(shared, {RowField::text(u"NAZB")}),
                               joined(shared,
                                      {RowField::text(u"NAZB", common::ToOemLetters), RowField::text(u"RRAX"),
                                       RowField::integer(u"NREE"), RowField::text(u"FLAGS")}),
                               true};
    }();
    return t;
}

// Updates the stored obligation found by its register, number, account and
// the register date it had before editing.
void updateObligation(common::Tdm &dm, data::MemTable &row, const ObligationTable &t, const QDate &daterBefore)
{
    RowFields set = joined(t.update, {kKpk, kKfk});
    if (t.flags)
        set.push_back(kFlags);
    sql::Query query(&dm.ADOConnection2);
    query.setSql(sql::updateSql(QLatin1String(t.file), set,
                                QStringLiteral("NREE = :NREE AND NP = :NP AND RRAX = :RRAX AND DATER = :DATER_o")));
    sql::bind(query, row, row.currentRow(),
              joined(t.update, {RowField::integer(u"NREE"), RowField::integer(u"NP"), RowField::text(u"RRAX")}));
    bindClassification(query, row, dm.settings.BudgetVidB);
    sql::bind(query, RowField::date(u"DATER_o"), daterBefore.isValid() ? QVariant(daterBefore) : QVariant());
    if (t.flags) {
        sql::bind(query, kFlags, obligationFlags(row.fieldValue(u"FLAGS").toString()));
    }
    if (query.execute() == 0)
        throw qz::Error(QStringLiteral("%1: немає запису реєстру №%2 від %3 з №%4")
                            .arg(QLatin1String(t.file), row.fieldValue(u"NREE").toString(),
                                 data::dottedDate(daterBefore), row.fieldValue(u"NP").toString()));
    markStored(row);
}

// Stores a new obligation numbered 1 + the largest NP of its register (same
// DATER, RRAX and NREE, deleted rows aside), read and written under the
// table's lock, so that two copies of the program never give one number
// twice. A register number that is the one the editor proposed is taken
// anew under the same lock.
void insertObligation(common::Tdm &dm, data::MemTable &row, const ObligationTable &t, qint64 proposedNree)
{
    const RowFields written = joined(t.insert, {kKpk, kKfk});
    const QString file = QLatin1String(t.file);
    const RowField nreeField = RowField::integer(u"NREE");
    sql::Query largest(&dm.ADOConnection2);
    largest.setSql(QStringLiteral("SELECT MAX(NP) FROM %1 WHERE DATER = :DATER AND RRAX = :RRAX AND NREE = :NREE"
                                  " AND OP <> 3")
                       .arg(sql::quoteTableName(file)));
    sql::bind(largest, row, row.currentRow(), {RowField::date(u"DATER"), RowField::text(u"RRAX")});
    sql::Query insert(&dm.ADOConnection2);
    insert.setSql(QStringLiteral("INSERT INTO %1 (OP, NP, %2) VALUES (0, :NP, %3)")
                      .arg(sql::quoteTableName(file), sql::columnList(written), sql::parameterList(written)));
    sql::bind(insert, row, row.currentRow(), t.insert);
    bindClassification(insert, row, dm.settings.BudgetVidB);

    qint64 nree = row.fieldValue(u"NREE").toLongLong();
    const qint64 np = documents::insertNumbered(
        dm.ADOConnection2, file,
        [&] {
            if (proposedNree != 0 && nree == proposedNree)
                nree = ObligationRegisterNumber(dm.ADOConnection2, t.file, row.fieldValue(u"RRAX").toString(),
                                                row.fieldValue(u"DATER").toDate());
            sql::bind(largest, nreeField, nree);
            largest.open();
            const qint64 next = largest.value(0).toLongLong() + 1;
            largest.close();
            return next;
        },
        [&](qint64 np) {
            sql::bind(insert, nreeField, nree);
            sql::bind(insert, RowField::integer(u"NP"), np);
            insert.execute();
        });
    markStored(row, {{u"NP", np}, {u"NREE", nree}});
    ui::messages().message(
        QStringLiteral("Додано запис за №%1 від %2.").arg(np).arg(data::dottedDate(row.fieldValue(u"DATER").toDate())));
}

void writeObligation(common::Tdm &dm, data::MemTable &row, const ObligationTable &t, const QDate &daterBefore,
                     qint64 proposedNree)
{
    const qint64 status = row.fieldValue(u"OP").toLongLong();
    if (status == documents::op::Changed)
        updateObligation(dm, row, t, daterBefore);
    else if (status == documents::op::New)
        insertObligation(dm, row, t, proposedNree);
}

} // namespace

void writeInstruction(common::Tdm &dm, const QString &editedNd, const QDate &editedDa, const QString &proposedNd)
{
    data::MemTable &row = dm.dxMemR_ZP;
    const qint64 status = row.fieldValue(u"OP").toLongLong();
    const RowFields &fields = instructionFields();
    const QString table = QLatin1String(kInstructionTable);
    if (status == documents::op::Changed) {
        sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUpR_ZP"));
        query.setSql(sql::updateSql(table, joined(fields, {kNdoc, kNdocu}),
                                    QStringLiteral("ND = :NdS AND NLSA = :NLSA AND DA >= :DaFrom AND DA <= :DaTo")));
        sql::bind(query, row, row.currentRow(), joined(fields, {kNlsa}));
        bindObligationLink(query, row, false);
        sql::bind(query, RowField::text(u"NdS"), editedNd);
        query.setParameter(u"DaFrom", QDate(editedDa.year(), 1, 1));
        query.setParameter(u"DaTo", QDate(editedDa.year(), 12, 31));
        // A new number is checked free and taken under one lock.
        sql::TableChange change(dm.ADOConnection2, table);
        if (row.fieldValue(u"ND").toString().trimmed() != editedNd.trimmed())
            numberInstead(dm, row, QString());
        if (query.execute() == 0)
            throw qz::Error(QStringLiteral("%1: немає документа №%2 %3 року по рахунку %4")
                                .arg(table, editedNd.trimmed())
                                .arg(editedDa.year())
                                .arg(row.fieldValue(u"NLSA").toString()));
        change.commit();
        markStored(row);
    } else if (status == documents::op::New) {
        const RowFields written = joined(fields, {kNlsa, kNdoc, kNdocu});
        sql::Query query(&dm.ADOConnection2, QStringLiteral("qrInR_ZP"));
        query.setSql(QStringLiteral("INSERT INTO %1 (OP, NREE, %2) VALUES (0, 0, %3)")
                         .arg(sql::quoteTableName(table), sql::columnList(written), sql::parameterList(written)));
        sql::bind(query, row, row.currentRow(), joined(fields, {kNlsa}));
        bindObligationLink(query, row, true);
        std::optional<qint64> renumbered;
        documents::insertNumbered(
            dm.ADOConnection2, table,
            [&] {
                renumbered = numberInstead(dm, row, proposedNd);
                return renumbered.value_or(0);
            },
            [&](qint64) {
                if (renumbered)
                    sql::bind(query, kNd, NdText(*renumbered));
                query.execute();
            });
        if (renumbered)
            markStored(row, {{u"ND", NdText(*renumbered)}});
        else
            markStored(row);
        ui::messages().message(
            QStringLiteral("Додано документ за №%1 від %2.")
                .arg(row.fieldValue(u"ND").toString().trimmed(), data::dottedDate(row.fieldValue(u"DA").toDate())));
    }
}

void writeLegalObligation(common::Tdm &dm, const QDate &daterBefore, qint64 proposedNree)
{
    writeObligation(dm, dm.dxMemR_ZU, legalTable(), daterBefore, proposedNree);
}

void writeFinancialObligation(common::Tdm &dm, const QDate &daterBefore, qint64 proposedNree)
{
    writeObligation(dm, dm.dxMemR_ZF, financialTable(), daterBefore, proposedNree);
}

} // namespace payment_documents
