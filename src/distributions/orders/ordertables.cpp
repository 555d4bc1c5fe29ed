/*
 * Reads and changes the orders in "Order.dbf" and keeps the memory table dm.dxMemR_OR in step. An
 * order is not a record of its own but the set of rows with the same NRGL, a text field, so
 * numbers are compared without leading blanks and counted only after conversion. loadOrder brings
 * in each record's rowid as RecNo, which deleteOrderRow later needs to find the record. Accounts
 * come from another file over another connection and serve the choice of the payer.
 */
#include "distributions/orders/ordertables.h"

#include "common/dataaccess.h"
#include "common/documents/numberedinsert.h"
#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "distributions/core/rowinsert.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

#include <algorithm>

namespace distributions {

namespace {

QString orderTable()
{
    return sql::quoteTableName(QLatin1String(kOrderFile));
}

// The whole number of a stored NRGL, written back without blanks.
QString orderNumberText(const QString &nrgl)
{
    // " 012 " becomes "12", the form that the searches by NRGL compare with; text that is not a
    // whole number becomes "0".
    return QString::number(nrgl.trimmed().toLongLong());
}

// The fields of the insert; NRGL is `number` when one is given.
sql::RowFields orderRowFields(std::optional<qint64> number = std::nullopt)
{
    using sql::RowField;
    using Type = sql::Query::ParameterType;
    // KVKD is a constant, so a new record begins as stored whatever status the row in memory has.
    // NRGL has two sources: the number given, or else the row's own text passed through
    // orderNumberText.
    return {
        RowField::constant(u"KVKD", qint64(documents::op::Stored)),
        RowField::integer(u"KVK"),
        RowField::date(u"DAGL"),
        number ? RowField::constant(u"NRGL", QString::number(*number))
               : RowField{QStringLiteral("NRGL"), Type::Text, QStringLiteral("0"), orderNumberText},
        RowField::integer(u"UTRV"),
        RowField::integer(u"VTRV"),
        RowField::text(u"NOB", common::trimmedOemLetters),
        RowField::integer(u"DK"),
        RowField::text(u"NRA"),
        RowField::text(u"NLSA"),
        RowField::text(u"KOKPO"),
        RowField::integer(u"KPOL"),
        RowField::text(u"POLUT", common::ToOemLetters),
        RowField::text(u"NAZB", common::trimmedOemLetters),
        RowField::integer(u"MFO"),
        RowField::text(u"NLSK"),
        RowField::integer(u"KEKV"),
        RowField{QStringLiteral("TPKVKMB"), Type::Text, QStringLiteral("0"), {}},
        RowField::integer(u"KPK"),
        RowField::amount(u"S0"),
        RowField::text(u"NAZ", common::ToOemLetters),
        RowField::text(u"FN", common::ToOemLetters),
        RowField::text(u"PON", common::ToOemLetters),
        RowField::text(u"FB", common::ToOemLetters),
        RowField::text(u"POB", common::ToOemLetters),
        RowField::integer(u"RIV"),
        RowField::integer(u"SK"),
        RowField::text(u"BUDGET"),
        RowField::integer(u"MFOP"),
        RowField::text(u"NAMER", common::ToOemLetters),
        RowField::integer(u"KOKPOR"),
    };
}

// Whether a live record holds the order number.
bool orderNumberTaken(common::Tdm &dm, qint64 number)
{
    // The number is bound as text because NRGL is a character field, and LTRIM lets "12" match a
    // value stored with blanks in front.
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT count(*) from %1 where LTRIM(NRGL) = :NRGL").arg(orderTable()));
    query.setParameter(u"NRGL", QString::number(number), sql::Query::ParameterType::Text);
    query.open();
    const bool taken = query.value(0).toLongLong() > 0;
    query.close();
    return taken;
}

} // namespace

std::vector<OrderNumber> orderNumbers(common::Tdm &dm)
{
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT distinct Nrgl, Dagl from %1").arg(orderTable()));
    query.open();
    std::vector<OrderNumber> numbers;
    for (int row = 0; row < query.rowCount(); ++row)
        numbers.push_back({query.value(row, 0).toString(), query.value(row, 1).toDate()});
    query.close();
    return numbers;
}

std::optional<OrderNumber> lastOrder(common::Tdm &dm)
{
    sql::Query query(&dm.ADOConnection2);
    // The last order is the one whose record was added last, by rowid, not the one with the
    // largest number or date. An empty file gives no order at all.
    query.setSql(QStringLiteral("SELECT Nrgl, Dagl from %1 order by rowid desc limit 1").arg(orderTable()));
    query.open();
    std::optional<OrderNumber> last;
    if (!query.isEmpty())
        last = OrderNumber{query.value(0, 0).toString(), query.value(0, 1).toDate()};
    query.close();
    return last;
}

// The largest number is sought here and not in SQL because NRGL is text, where "9" sorts after
// "10". With "9", " 10" and "12a" stored the result is 11, as "12a" is not a whole number and is
// passed over; an empty file gives 1.
qint64 nextOrderNumber(common::Tdm &dm)
{
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT Nrgl from %1").arg(orderTable()));
    query.open();
    qint64 largest = 0;
    for (int row = 0; row < query.rowCount(); ++row) {
        bool whole = false;
        const qint64 number = query.value(row, 0).toString().trimmed().toLongLong(&whole);
        if (whole)
            largest = std::max(largest, number);
    }
    query.close();
    return largest + 1;
}

void loadOrder(common::Tdm &dm, const QString &number)
{
    sql::Query query(&dm.ADOConnection2);
    // "*" does not include the rowid, so it is selected by name, under the RecNo that
    // deleteOrderRow reads.
    query.setSql(QStringLiteral("SELECT *, rowid AS RecNo from %1 where LTRIM(NRGL) = :cxDBNrgl").arg(orderTable()));
    query.setParameter(u"cxDBNrgl", number.trimmed(), sql::Query::ParameterType::Text);
    sql::loadKeepingFields(query, dm.dxMemR_OR, u"RecId");
}

// Adds the current row of dm.dxMemR_OR to the file and returns the number it was stored under,
// which may differ from the proposed one.
QString insertOrderRow(common::Tdm &dm, std::optional<qint64> proposed)
{
    data::MemTable &rows = dm.dxMemR_OR;
    const QString file = QLatin1String(kOrderFile);
    const QString number = orderNumberText(rows.fieldValue(u"Nrgl").toString());
    // Without a proposal, or when the user changed the number, the row is stored under its own
    // number, even if other rows have it: that is how an order gets further rows. Both sides are
    // compared in the same form, so "015" still counts as the proposed 15.
    if (!proposed || number != QString::number(*proposed)) {
        insertRegisterRow(dm.ADOConnection2, file, orderRowFields(), rows);
        return number;
    }
    // The first function chooses the number and the second inserts the row with it. If 15 was
    // proposed but has been taken meanwhile and the largest stored is 17, the row goes in as 18.
    const qint64 taken = documents::insertNumbered(
        dm.ADOConnection2, file, [&] { return orderNumberTaken(dm, *proposed) ? nextOrderNumber(dm) : *proposed; },
        [&](qint64 free) { insertRegisterRow(dm.ADOConnection2, file, orderRowFields(free), rows); });
    // The row in memory gets the number only after the insert succeeded, so a failure leaves it as
    // it was.
    rows.edit();
    rows.setFieldValue(u"Nrgl", QString::number(taken));
    rows.post();
    return QString::number(taken);
}

void deleteOrderRow(common::Tdm &dm, int row)
{
    const QVariant recNo = dm.dxMemR_OR.value(row, u"RecNo");
    // The record is found by its rowid, as all rows of an order share one number. The status
    // field, the removed status and the condition describe removal by marking. The row in
    // dm.dxMemR_OR is not touched here.
    const documents::RowDeleter deleter{
        .file = QLatin1String(kOrderFile),
        .key = QStringLiteral("rowid = :RecNo"),
        .statusField = QStringLiteral("KVKD"),
        .removedStatus = documents::op::Deleted,
        .markingCondition = QStringLiteral("Kvkd =0"),
        .bindKey = [&recNo](sql::Query &query) { query.setParameter(u"RecNo", recNo.toLongLong()); },
    };
    deleter.deleteRows(dm.ADOConnection2);
}

// The file is updated first, so a failed update leaves the rows in memory with their old date. The
// loop sets the date without comparing NRGL, so dm.dxMemR_OR must hold the order `number`.
void changeOrderDate(common::Tdm &dm, const QString &number, const QDate &date)
{
    sql::Query update(&dm.ADOConnection2);
    update.setSql(QStringLiteral("UPDATE %1 SET DAGL=:cxDAGL WHERE LTRIM(NRGL) = :NRGL and Kvkd =0").arg(orderTable()));
    update.setParameter(u"cxDAGL", date);
    update.setParameter(u"NRGL", number.trimmed(), sql::Query::ParameterType::Text);
    update.execute();
    data::MemTable &rows = dm.dxMemR_OR;
    if (!rows.isActive())
        return;
    // The loop edits through the current row, so the position is remembered and put back; a
    // negative value means there was none.
    const int current = rows.currentRow();
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setCurrentRow(row);
        rows.edit();
        rows.setFieldValue(u"Dagl", date);
        rows.post();
    }
    if (current >= 0)
        rows.setCurrentRow(current);
}

QStringList orderAccountMasks(const common::Settings &settings)
{
    // In LIKE "_" stands for one character and "%" for any run. The second mask is the IBAN form:
    // "UA", two check digits, the bank code, then the account filled up with zeros on the left.
    // With MFOA 123456 it is "UA__123456%03241%", which matches UA211234560000032410001234567.
    return {QStringLiteral("3241%"), QStringLiteral("UA__") + settings.MFOA.trimmed() + QStringLiteral("%03241%")};
}

// Fills dm.dxMemAccD, the table in which fillOrderRow looks up the payer's Sk, and passes on the
// result of the load.
bool loadOrderAccounts(common::Tdm &dm)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccD"));
    select.setSql(
        QStringLiteral(R"(Select * from "AccDistr.dbf" where (Account like :pa1NLSA or Account like :pa2NLSA ))"));
    const QStringList masks = orderAccountMasks(dm.settings);
    select.setParameter(u"pa1NLSA", masks[0], sql::Query::ParameterType::Text);
    select.setParameter(u"pa2NLSA", masks[1], sql::Query::ParameterType::Text);
    return common::LoadQueryToMem(select, dm.dxMemAccD);
}

} // namespace distributions
