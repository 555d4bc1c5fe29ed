/*
 * Puts a notice and the changes of the same certificate side by side in one work table, which a
 * protocol window then reads. acCheckZmR() calls fillNoticeCheck(), which takes the key from the
 * current change row, picks the annual or monthly layout and looks for the notice. Only when the
 * notice exists is the work table rebuilt, first with the notice's rows and then with the change
 * rows. CheckLayout carries the table and column names through these steps and CheckedRow the key,
 * so one set of queries serves both layouts.
 */
#include "estimate_change_registers/core/noticecheck.h"

#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/formingtables.h"
#include "common/letterforms.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QLocale>

#include <exception>

namespace estimate_change_registers {

namespace {

// Notice amounts are kept in thousands of hryvnias, change amounts in
// hryvnias.
constexpr qint64 kNoticeUnit = 1000;

// The work table of a check: its template, and the amounts of the notice
// and change tables with the columns that take them.
struct CheckLayout {
    QString templateFile;
    QString table;
    QString notices;
    // Paired by position with workAmounts: the notice's amounts[i] is written to workAmounts[i],
    // so both lists must keep the same length and order.
    QStringList amounts;
    QStringList workAmounts;
};

CheckLayout layoutOf(const ChangeRegister &reg, bool annual)
{
    if (annual)
        return {QStringLiteral("ZmChR.Dbf"),
                QStringLiteral("ZmChRTmp.Dbf"),
                reg.annualNoticeTable(),
                {QStringLiteral("Sutvg"), QStringLiteral("Sutvsg")},
                {QStringLiteral("Sutvgr"), QStringLiteral("Sutvsgr")}};
    CheckLayout layout{QStringLiteral("ZmChM.Dbf"),
                       QStringLiteral("ZmChMTmp.Dbf"),
                       reg.monthlyNoticeTable(),
                       {QStringLiteral("Sutvr")},
                       {QStringLiteral("Sutvrr")}};
    // Month 3 adds Sutv3 and its work column Sutv3r; after the loop each list holds 13 names, the
    // one set above coming first.
    for (int month = 1; month <= 12; ++month) {
        layout.amounts << QStringLiteral("Sutv%1").arg(month);
        layout.workAmounts << QStringLiteral("Sutv%1r").arg(month);
    }
    return layout;
}

// What the check compares: the current change row's certificate.
struct CheckedRow {
    qint64 sk = 0;
    qint64 kvk = 0;
    QString number; // right-trimmed, as the tables keep it
    QDate date;
};

CheckedRow checkedRow(const data::MemTable &changes)
{
    // Needs a current row, which fillNoticeCheck() has made sure of before it calls this.
    const common::YearRowKey key = changeKeyOfRow(changes, changes.currentRow());
    return {.sk = key.code(u"SK"),
            .kvk = changes.fieldValue(u"KVK").toLongLong(),
            .number = key.value(u"NOM").toString(),
            .date = changes.fieldValue(u"DAT").toDate()};
}

// The certificate as :paSk, :paKvk, :paNom (or :paNmin) and :paDat (or
// :paDtsp).
void bindRow(sql::Query &query, const CheckedRow &row, const QString &numberName, const QString &dateName)
{
    query.setParameter(u"paSk", row.sk, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKvk", row.kvk, sql::Query::ParameterType::Integer);
    // The number is compared with text stored in the tables, so it is brought to their letter
    // forms first.
    query.setParameter(numberName, common::ToOemLetters(row.number), sql::Query::ParameterType::Text);
    query.setParameter(dateName, row.date, sql::Query::ParameterType::Date);
}

// Shared by the existence test and the reading of the rows, so both select the same notice. Its
// parameter names are the ones bindRow() must be given for a notice table.
const QString kNoticeCondition = QStringLiteral("WHERE Sk = :paSk and Kvk =:paKvk and Nmin =:paNmin and Dtsp =:paDtsp");

// qrSelNmin.
bool noticeExists(common::Tdm &dm, const QString &notices, const CheckedRow &row)
{
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSelNmin"));
    query.setSql(
        QStringLiteral("SELECT DISTINCT Nmin, Dtsp from\n%1\n%2").arg(sql::quoteTableName(notices), kNoticeCondition));
    bindRow(query, row, QStringLiteral("paNmin"), QStringLiteral("paDtsp"));
    query.openFirstRow();
    // Only the presence of a row counts here; the values are read later by addNoticeRows().
    return !query.isEmpty();
}

// qrSelChDvdR, qrSelChDvdM: the notice's rows one by one, so that the
// amounts are multiplied as money, not as the floating point SQL has.
void addNoticeRows(common::Tdm &dm, const CheckLayout &layout, const CheckedRow &row)
{
    sql::Query notices(&dm.ADOConnection2, QStringLiteral("qrSelChDvd"));
    notices.setSql(
        QStringLiteral("SELECT Budget, Nmin, Dtsp, Kvk, Kpk, Kfk, Kekv, Sk, %1 from\n%2\n%3")
            .arg(layout.amounts.join(QStringLiteral(", ")), sql::quoteTableName(layout.notices), kNoticeCondition));
    bindRow(notices, row, QStringLiteral("paNmin"), QStringLiteral("paDtsp"));
    notices.open();

    // Each work column gets a parameter of its own name, such as :Sutvgr for Sutvgr, so the loop
    // below can bind amounts by the names in layout.workAmounts.
    QStringList amountValues;
    for (const QString &amount : layout.workAmounts)
        amountValues << QStringLiteral(":") + amount;
    sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInChDvd"));
    // The notice's Nmin and Dtsp go into Nom and Dat, the columns that hold a change row's number
    // and date. The fields a notice row does not supply are fixed here: 0 for Srk, Kpol, Utrv and
    // Vtrv, and NULL for Nr.
    insert.setSql(QStringLiteral("INSERT INTO %1 (Budget, Srk, Nr, Nom, Dat, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekv, "
                                 "Sk, %2)\n"
                                 "VALUES (:Budget, 0, NULL, :Nmin, :Dtsp, :Kvk, 0, 0, 0, :Kpk, :Kfk, :Kekv, :Sk, %3)")
                      .arg(sql::quoteTableName(layout.table), layout.workAmounts.join(QStringLiteral(", ")),
                           amountValues.join(QStringLiteral(", "))));
    for (notices.first(); !notices.isEof(); notices.next()) {
        for (const QString &field : {u"Budget"_qs, u"Nmin"_qs, u"Dtsp"_qs})
            insert.setParameter(field, notices.value(field));
        // A null code is written as 0, since toLongLong() gives 0 for a null value.
        for (const QString &code : {u"Kvk"_qs, u"Kpk"_qs, u"Kfk"_qs, u"Kekv"_qs, u"Sk"_qs})
            insert.setParameter(code, notices.value(code).toLongLong(), sql::Query::ParameterType::Integer);
        for (qsizetype i = 0; i < layout.amounts.size(); ++i) {
            // The amount becomes Money before it is multiplied: 12.5 thousand is stored as 12500
            // hryvnias, with no floating point product in between.
            const data::Money thousands = data::Money::fromDouble(notices.value(layout.amounts[i]).toDouble());
            insert.setParameter(layout.workAmounts[i], QVariant::fromValue(thousands * kNoticeUnit));
        }
        insert.execute();
    }
}

// qrSelChZminR, qrSelChZminM: the certificate's change rows as they are.
void addChangeRows(ChangeRegister &reg, const CheckLayout &layout, const CheckedRow &row)
{
    sql::Query insert(&reg.dm().ADOConnection2, QStringLiteral("qrSelChZmin"));
    // Change amounts are in hryvnias already, so SQL can copy them without the factor of
    // addNoticeRows() and without reading them row by row.
    insert.setSql(common::insertSelectSql(
        layout.table,
        QStringLiteral("SELECT Budget, Srk, Nr, Nom, Dat, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekv, Sk, %1 "
                       "from\n%2\n"
                       "WHERE Sk = :paSk and Kvk =:paKvk and Nom =:paNom and Dat =:paDat")
            .arg(layout.amounts.join(QStringLiteral(", ")), sql::quoteTableName(reg.changeTable()))));
    bindRow(insert, row, QStringLiteral("paNom"), QStringLiteral("paDat"));
    insert.execute();
}

} // namespace

NoticeCheckTable fillNoticeCheck(ChangeRegister &reg)
{
    common::Tdm &dm = reg.dm();
    const data::MemTable &changes = dm.dxMemZminv_gg;
    // The table can be closed, open but empty, or without a current row; in each case there is no
    // certificate to compare.
    if (!changes.isActive() || changes.rowCount() == 0 || changes.currentRow() < 0) {
        ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
        return NoticeCheckTable::None;
    }
    const CheckedRow row = checkedRow(changes);
    const bool annual = common::isAnnualRowCode(row.sk);
    const CheckLayout layout = layoutOf(reg, annual);
    // Tested before the rebuild, so that a missing notice leaves the work table of the last check
    // as it was.
    if (!noticeExists(dm, layout.notices, row)) {
        // The first arg() fills %1 and %2 together and leaves %3 for the KVK.
        ui::messages().message(
            QStringLiteral("Звірка змін з довідкою не виконується із-за відсутності довідки №%1 від %2 по КВК %3 !")
                .arg(row.number.trimmed(), QLocale().toString(row.date, QLocale::ShortFormat))
                .arg(row.kvk));
        return NoticeCheckTable::None;
    }
    // Held until commit(), which comes after both inserts: an exception from either one leaves the
    // function before the commit, so a table with notice rows alone is not kept.
    common::WorkTableRebuild check(dm, layout.templateFile, layout.table);
    addNoticeRows(dm, layout, row);
    addChangeRows(reg, layout, row);
    check.commit();
    return annual ? NoticeCheckTable::Annual : NoticeCheckTable::Monthly;
}

void acCheckZmR(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    NoticeCheckTable filled = NoticeCheckTable::None;
    // Only the filling is inside the try. After an error the function returns at once, so no
    // protocol opens on a table that was not filled.
    try {
        filled = fillNoticeCheck(reg);
    } catch (const std::exception &error) {
        ui::reportUnhandledError(error);
        return;
    }
    // A window that was not supplied is skipped: the table stays filled and nothing opens. None
    // matches neither branch, its message having been shown already.
    if (filled == NoticeCheckTable::Annual && windows.ShowChZmDovRPr)
        windows.ShowChZmDovRPr(reg, parent);
    else if (filled == NoticeCheckTable::Monthly && windows.ShowChZmDovMPr)
        windows.ShowChZmDovMPr(reg, parent);
}

} // namespace estimate_change_registers
