/*
 * Builds change rows for the forming tests and reads the formed tables back as text. A row starts
 * from fixed defaults, takes the codes and amounts passed in, and lets the `more` map override
 * them; a monthly row goes through the same path with its months added. The test class lays out
 * empty templates, owns the register and hands out pickers that answer for the certificate list.
 * Results come from ZminrTmp and ZminmTmp by SQL and are sorted as numbers, except where a test
 * wants the table's own order.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "fixtures/dictionarylayouts.h"

#include "estimate_change_registers/core/changeprofile.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include <QFile>

#include <algorithm>
#include <tuple>

namespace changetests {

using namespace estimate_change_registers;

fixtures::Row registerRow(const QString &nom, qint64 kpk, qint64 kfk, int kekv, const char *sutvg, const char *sutvsg,
                          std::map<QString, QString> more)
{
    std::map<QString, QString> values = {
        {QStringLiteral("BUDGET"), QStringLiteral("35")},    {QStringLiteral("SRK"), QStringLiteral("3")},
        {QStringLiteral("NR"), QStringLiteral("1")},         {QStringLiteral("NOM"), nom},
        {QStringLiteral("DAT"), QStringLiteral("20260301")}, {QStringLiteral("KVK"), QStringLiteral("350")},
        {QStringLiteral("KPOL"), QStringLiteral("350011")},  {QStringLiteral("UTRV"), QStringLiteral("1")},
        {QStringLiteral("VTRV"), QStringLiteral("2")},       {QStringLiteral("KPK"), QString::number(kpk)},
        {QStringLiteral("KFK"), QString::number(kfk)},       {QStringLiteral("KEKV"), QString::number(kekv)},
        {QStringLiteral("SK"), QStringLiteral("10")},        {QStringLiteral("SUTVG"), QLatin1String(sutvg)},
        {QStringLiteral("SUTVSG"), QLatin1String(sutvsg)},
    };
    for (const char *amount : {"SUTVS", "S100", "S101", "S102", "S103", "S104", "SUTVD", "S200", "S201", "S202", "S203",
                               "S204", "S205", "SUTVI"})
        values[QLatin1String(amount)] = QStringLiteral("0.00");
    // Applied last, so `more` can replace a default, a named argument or one of the zeros above:
    // {KVK: 0} turns the row into a removed one.
    for (auto &[field, value] : more)
        values[field] = value;
    return changeRow(values);
}

fixtures::Row planRow(const QString &nom, qint64 kpk, qint64 kfk, int kekv, int sk, const char *sutvr,
                      std::map<QString, QString> more)
{
    // A change of 12.00 gives SUTVR 12.00 and SUTV1 12.00, with SUTV2 to SUTV12 at 0.00, so the
    // months add up to the year unless `more` changes one of them.
    std::map<QString, QString> values = {{QStringLiteral("SK"), QString::number(sk)},
                                         {QStringLiteral("SUTVR"), QLatin1String(sutvr)},
                                         {QStringLiteral("SUTV1"), QLatin1String(sutvr)}};
    for (int month = 2; month <= 12; ++month)
        values[QStringLiteral("SUTV%1").arg(month)] = QStringLiteral("0.00");
    for (auto &[field, value] : more)
        values[field] = value;
    // Passed on as the `more` of registerRow(), which is how the SK given here replaces its
    // default 10.
    return registerRow(nom, kpk, kfk, kekv, "0.00", "0.00", values);
}

QStringList planRegisterRowsInOrder(common::Tdm &dm)
{
    sql::Query rows(&dm.ADOConnection2);
    // There is no ORDER BY, because the order in which the rows come is what the caller wants to
    // see.
    rows.setSql(QStringLiteral("SELECT KPKR, KFKR, KEKVR, SKR, SUTVRR, SUTV1R FROM \"ZminmTmp.Dbf\""));
    rows.open();
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList parts;
        // The first four columns are codes and are printed whole; the last two are amounts with
        // two decimals, so 5 reads as 5.00.
        for (int column = 0; column < 4; ++column)
            parts << QString::number(rows.value(row, column).toLongLong());
        for (int column = 4; column < 6; ++column)
            parts << QString::number(rows.value(row, column).toDouble(), 'f', 2);
        texts << parts.join(u' ');
    }
    return texts;
}

QStringList planRegisterRows(common::Tdm &dm)
{
    QStringList texts = planRegisterRowsInOrder(dm);
    // The key is the list of numbers, compared from left to right. Sorted as text, a code 10 would
    // come before 9, and -5.00 before -7.00.
    std::ranges::sort(texts, {}, [](const QString &text) {
        std::vector<double> numbers;
        for (const QString &part : text.split(u' '))
            numbers.push_back(part.toDouble());
        return numbers;
    });
    return texts;
}

RegisterFormingTest::RegisterFormingTest()
{
    // The templates hold no rows; what they give the forming is their field layout.
    folder.builder().addTable(QStringLiteral("Zzminr.Dbf"), fixtures::ChangeRegisterFieldList(), {},
                              dbf::kLanguageByte866);
    folder.builder().addTable(QStringLiteral("Zzminm.Dbf"), fixtures::ChangePlanRegisterFieldList(), {},
                              dbf::kLanguageByte866);
    folder.builder().addTable(QStringLiteral("NDI/ZKpk.Dbf"), fixtures::ProgrammeKeyFieldList(), {},
                              dbf::kLanguageByte866);
    dm().settings.BudgetVidB = QStringLiteral("ДБ");
    dm().settings.BudgetKind = QStringLiteral("ДБ");
    // The register works on the folder's data module and gauge, so `folder` has to outlive it; the
    // class declares it first for that reason.
    reg = std::make_unique<ChangeRegister>(dm(), folder.gauge, ministryProfile());
}

RegisterFormingTest::~RegisterFormingTest() = default;

void RegisterFormingTest::setChanges(const QString &name, const std::vector<fixtures::Row> &rows)
{
    // Removing the old file first lets a test call this again for the same name and get the new
    // rows alone.
    QFile::remove(folder.file(name));
    folder.addChanges(name, rows);
}

void RegisterFormingTest::useMainUnitRegister()
{
    // The earlier register is destroyed here, so a reference to it is no longer valid and a kind
    // set on it does not carry over.
    reg = std::make_unique<ChangeRegister>(dm(), folder.gauge, mainUnitProfile());
}

CertificatePicker RegisterFormingTest::pick(const QString &nom)
{
    // The picker writes to `offered` through `this` and must not outlive the test object. The
    // numbers are noted before the search, so they can be checked even when `nom` is not in the
    // list.
    return [this, nom](common::Tdm &dm, data::MemTable &list) {
        offered = fieldValues(list, QStringLiteral("NOM"));
        if (!list.locate({QStringLiteral("NOM")}, {nom}))
            return QString();
        // Marks the pick as confirmed. Without a match the flag is left as it was and an empty
        // number is returned, just as in cancel().
        dm.PickConfirmed = 1;
        return nom;
    };
}

CertificatePicker RegisterFormingTest::pick(const QString &nom, int sk)
{
    return [this, nom, sk](common::Tdm &dm, data::MemTable &list) {
        offered = fieldValues(list, QStringLiteral("NOM"));
        // One number can stand in the list under several row codes, so both have to match;
        // `offered` still holds the numbers alone.
        if (!list.locate({QStringLiteral("NOM"), QStringLiteral("SK")}, {nom, sk}))
            return QString();
        dm.PickConfirmed = 1;
        return nom;
    };
}

CertificatePicker RegisterFormingTest::cancel()
{
    return [this](common::Tdm &, data::MemTable &list) {
        offered = fieldValues(list, QStringLiteral("NOM"));
        return QString();
    };
}

namespace {

struct RegisterRow {
    qint64 kpkr, kfkr, kekvr, utrvr;
    double sutvgr, sutvsgr;

    // With the office, a row reads "3501010 490 2111 26 100.00 0.00"; without it, "3501010 490
    // 2111 100.00", which drops the second amount too.
    QString text(bool withOffice) const
    {
        QStringList parts = {QString::number(kpkr), QString::number(kfkr), QString::number(kekvr)};
        if (withOffice)
            parts << QString::number(utrvr);
        parts << QString::number(sutvgr, 'f', 2);
        if (withOffice)
            parts << QString::number(sutvsgr, 'f', 2);
        return parts.join(u' ');
    }
};

std::vector<RegisterRow> readRegister(common::Tdm &dm)
{
    sql::Query rows(&dm.ADOConnection2);
    rows.setSql(QStringLiteral("SELECT KPKR, KFKR, KEKVR, UTRVR, SUTVGR, SUTVSGR FROM \"ZminrTmp.Dbf\""));
    rows.open();
    std::vector<RegisterRow> read;
    for (int row = 0; row < rows.rowCount(); ++row)
        read.push_back({rows.value(row, 0).toLongLong(), rows.value(row, 1).toLongLong(),
                        rows.value(row, 2).toLongLong(), rows.value(row, 3).toLongLong(), rows.value(row, 4).toDouble(),
                        rows.value(row, 5).toDouble()});
    return read;
}

} // namespace

QStringList registerRows(common::Tdm &dm)
{
    std::vector<RegisterRow> rows = readRegister(dm);
    // The key covers all six values, so rows that tie are identical and the result does not depend
    // on the table's order.
    std::ranges::sort(rows, {}, [](const RegisterRow &row) {
        return std::tuple(row.kpkr, row.kfkr, row.kekvr, row.utrvr, row.sutvgr, row.sutvsgr);
    });
    QStringList texts;
    for (const RegisterRow &row : rows)
        texts << row.text(true);
    return texts;
}

QStringList RegisterFormingTest::printOrder()
{
    std::vector<RegisterRow> rows = readRegister(dm());
    // The sort must be stable: rows with equal codes keep their table order, which is part of what
    // printOrder() is meant to show.
    std::ranges::stable_sort(rows, {},
                             [](const RegisterRow &row) { return std::tuple(row.kpkr, row.kfkr, row.kekvr); });
    QStringList texts;
    for (const RegisterRow &row : rows)
        texts << row.text(false);
    return texts;
}

} // namespace changetests
