/*
 * Moves distribution rows between the working table and the archive and queries the archive for
 * numbers and totals, all by SQL over dm.ADOConnection2. An archived distribution reaches the
 * working table through copyArchivedRows and goes back through archiveWorkingRows, which checks
 * the number, deletes the old rows and inserts the new ones as one change. Both directions take
 * their statement from copyRowsSql and so share one field list.
 */
#include "distributions/core/distributiontables.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"

#include <vector>

namespace distributions {

namespace testhooks {
void (*afterArchivedRowsRemoved)() = nullptr;
} // namespace testhooks

namespace {

QString tableName(const char *file)
{
    return sql::quoteTableName(QLatin1String(file));
}

// "INSERT INTO <to> (fields) SELECT fields FROM <from>" + condition.
QString copyRowsSql(const char *to, const char *from, const QString &condition)
{
    const QString fields = distributionFields().join(QStringLiteral(", "));
    // The condition follows the table name directly, so it must bring its own leading space; an
    // empty one copies every row.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4")
        .arg(tableName(to), fields, tableName(from), condition);
}

} // namespace

const QStringList &distributionFields()
{
    static const QStringList fields = {
        QStringLiteral("KVK"),   QStringLiteral("DAGL"),  QStringLiteral("NRGL"),   QStringLiteral("UTRV"),
        QStringLiteral("VTRV"),  QStringLiteral("DK"),    QStringLiteral("KOBL"),   QStringLiteral("KRAJ"),
        QStringLiteral("KSEL"),  QStringLiteral("KTER"),  QStringLiteral("NOB"),    QStringLiteral("NRA"),
        QStringLiteral("NLSA"),  QStringLiteral("KOKPO"), QStringLiteral("KPOL"),   QStringLiteral("POLUT"),
        QStringLiteral("NAZB"),  QStringLiteral("MFO"),   QStringLiteral("NLSK"),   QStringLiteral("KEKV"),
        QStringLiteral("KEKVD"), QStringLiteral("KFK"),   QStringLiteral("KPK"),    QStringLiteral("KFKD"),
        QStringLiteral("S0"),    QStringLiteral("S1"),    QStringLiteral("S2"),     QStringLiteral("NAZ"),
        QStringLiteral("FN"),    QStringLiteral("PON"),   QStringLiteral("FB"),     QStringLiteral("POB"),
        QStringLiteral("RIV"),   QStringLiteral("SK"),    QStringLiteral("BUDGET"), QStringLiteral("KVKD"),
        QStringLiteral("KOD"),
    };
    return fields;
}

void loadWorkingRows(common::Tdm &dm)
{
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT *, rowid AS RecNo FROM %1").arg(tableName(kWorkingFile)));
    sql::loadKeepingFields(query, dm.dxMemR_DR, u"RecId");
}

void loadDistributionList(common::Tdm &dm, data::MemTable &list)
{
    sql::Query query(&dm.ADOConnection2);
    // Grouping is by number and date together, so a number whose rows carried two dates would take
    // two lines, each with its own sum.
    query.setSql(QStringLiteral("SELECT Nrgl, Dagl, Sum(S0) as S0 from %1 group by Nrgl, Dagl order by DAGL desc")
                     .arg(tableName(kArchiveFile)));
    sql::loadMemTable(query, list);
}

qint64 nextDistributionNumber(common::Tdm &dm)
{
    sql::Query query(&dm.ADOConnection2);
    // Max over no rows still gives one row, holding null, which converts to 0 and proposes 1; a
    // largest number of 41 proposes 42. Nothing is reserved here, so archiveWorkingRows checks the
    // number again at the save.
    query.setSql(QStringLiteral("SELECT Max(Nrgl) as Nrgl from %1").arg(tableName(kArchiveFile)));
    query.open();
    const qint64 largest = query.value(0).toLongLong(); // null for an empty archive
    query.close();
    return largest + 1;
}

void copyArchivedRows(common::Tdm &dm, qint64 number)
{
    sql::Query insert(&dm.ADOConnection2);
    // The rows are added to whatever the working table holds, so a second call would double them.
    insert.setSql(copyRowsSql(kWorkingFile, kArchiveFile, QStringLiteral(" WHERE NRGL = :NRGL and Kvkd =0")));
    insert.setParameter(u"NRGL", number);
    insert.execute();
}

bool isArchived(common::Tdm &dm, qint64 number)
{
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT Nrgl FROM %1 WHERE NRGL = :NRGL").arg(tableName(kArchiveFile)));
    query.setParameter(u"NRGL", number);
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

void deleteDistribution(common::Tdm &dm, qint64 number)
{
    sql::Query remove(&dm.ADOConnection2);
    remove.setSql(QStringLiteral("DELETE FROM %1 WHERE NRGL = :NRGL").arg(tableName(kArchiveFile)));
    remove.setParameter(u"NRGL", number);
    remove.execute();
}

void archiveWorkingRows(common::Tdm &dm, qint64 edited, qint64 number)
{
    sql::TableChange change(dm.ADOConnection2, QLatin1String(kArchiveFile));
    // With edited 12, saving as 12 skips the lookup, while saving as 15 is refused if 15 is
    // archived. A new distribution (edited 0) is refused any archived number.
    if (number != edited && isArchived(dm, number))
        throw ArchivedNumberError(
            QStringLiteral("Розподіл № %1 вже є в архіві розподілів.\rЗмініть номер розподілу в параметрах")
                .arg(number));
    // Renumbering 12 to 15 removes the rows of 12. The new number serves the check alone: the
    // inserted rows keep the NRGL they have in the working table, so the caller must have set it
    // there.
    if (edited != 0)
        deleteDistribution(dm, edited);
    if (testhooks::afterArchivedRowsRemoved)
        testhooks::afterArchivedRowsRemoved();
    sql::Query insert(&dm.ADOConnection2);
    insert.setSql(copyRowsSql(kArchiveFile, kWorkingFile, QString()));
    insert.execute();
    change.commit();
}

} // namespace distributions
