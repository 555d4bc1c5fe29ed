#include "payment_documents/remainders/remainders.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"

#include "common/documents/printtexts.h"
#include "common/formingtables.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>

#include <exception>
#include <vector>

namespace payment_documents {

namespace {

using data::Money;
using Type = sql::Query::ParameterType;

QString table(const char *file)
{
    return sql::quoteTableName(QLatin1String(file));
}

// A date of the row, or the blank date for a row that carries none.
QVariant dateOf(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toDate());
}

// The selection every reading query shares.
struct Selection {
    QString account;           // the register's
    QString obligationAccount; // O: the twin for fund 4, else the account
    QString twin;              // T: funds 4 and 7 only
    qint64 kekv = 0;
    QString kekvText; // as typed, for the messages
    QDate date;
};

void bindSelection(sql::Query &query, const QString &account, const Selection &s)
{
    query.setParameterType(u"paRrax", Type::Text);
    query.setParameter(u"paRrax", account);
    query.setParameterType(u"paKekv", Type::Integer);
    query.setParameter(u"paKekv", s.kekv);
    query.setParameterType(u"paDater", Type::Date);
    query.setParameter(u"paDater", s.date);
}

void bindNumber(sql::Query &query, QStringView name, const QString &number)
{
    query.setParameterType(name, Type::Text);
    query.setParameter(name, number);
}

// How a column of a sheet takes the value read for it.
enum class Kind { Text, Integer, Amount, Date };

// A column of a sheet and the fields of the rows read that fill it: of an
// obligation and of a document paying it; a row without one leaves the column
// blank. Np and the remainder column are the sheet's own.
struct SheetColumn {
    const char16_t *name;
    Kind kind;
    const char16_t *ofObligation = nullptr;
    const char16_t *ofPayment = nullptr;
};

// A query of a sheet: its name and its text.
struct Reading {
    const char *name;
    const char *select; // %1 the table
    const char *table;
};

// Whose documents pay an obligation, and the account their rows show (their
// own when empty).
struct Payer {
    QString account;
    QString shownAs;
};

// One sheet: the obligations of the selection, a group of one number after
// another, each followed by the documents paying that number; each row carries
// the group's running remainder, an obligation adding its S, a payment taking
// its S off.
struct SheetRule {
    const char *templateFile;
    const char *table;
    const char *insertName;
    std::vector<SheetColumn> columns; // in the order of the statement
    const char16_t *remainderColumn;
    Reading obligations; // of :paRrax, :paKekv and :paDater, ordered by the number
    const char16_t *numberField;
    Reading payments; // of one payer and :paNdoc besides
    std::vector<Payer> (*payers)(const Selection &);
    const char *nothingFound; // followed by the account and the KEKV
};

// The obligations of the account are paid by its own financial obligations.
std::vector<Payer> obligationAccountPays(const Selection &s)
{
    return {{s.obligationAccount, {}}};
}

// The instructions of the account and of its twin pay; the twin's show the
// account of the obligations.
std::vector<Payer> bothAccountsPay(const Selection &s)
{
    std::vector<Payer> payers{{s.account, {}}};
    if (!s.twin.isEmpty())
        payers.push_back({s.twin, s.obligationAccount});
    return payers;
}

const SheetRule &ruleOf(RemainderSheet sheet)
{
    static const SheetRule legal{
        kLegalRemaindersTemplate,
        kLegalRemaindersTable,
        "qrInUrTmpD",
        {{u"Np", Kind::Integer},
         {u"RRAX", Kind::Text, u"Rrax", u"RRAX"},
         {u"Su", Kind::Amount, u"S"},
         {u"KEKV", Kind::Integer, u"Kekv", u"KEKV"},
         {u"Sou", Kind::Amount, u"SO"},
         {u"DATEDOC", Kind::Date, u"Datedoc"},
         {u"NDOC", Kind::Text, u"Ndoc"},
         {u"Dateru", Kind::Date, u"Dater"},
         {u"NdocF", Kind::Text, nullptr, u"NDOCF"},
         {u"Daterf", Kind::Date, nullptr, u"DATER"},
         {u"Datedocf", Kind::Date, nullptr, u"DATEDOCF"},
         {u"Sf", Kind::Amount, nullptr, u"S"},
         {u"Sof", Kind::Amount, nullptr, u"So"},
         {u"ZSu", Kind::Amount}},
        u"ZSu",
        {"qrUrzbD",
         "SELECT Rrax, Ndoc, Datedoc, Kekv, Dater, S, SO FROM %1 WHERE Rrax = :paRrax AND "
         "Kekv = :paKekv AND Dater <= :paDater AND OP <> 3 ORDER BY Ndoc",
         kLegalTable},
        u"Ndoc",
        {"qrFinzbNdoc",
         "SELECT RRAX, NDOCF, KEKV, DATEDOCF, S, So, DATER FROM %1 WHERE Rrax = :paRrax AND "
         "Dater <= :paDater AND Ndoc = :paNdoc AND Kekv = :paKekv AND OP <> 3",
         kFinancialTable},
        obligationAccountPays,
        "Відсутні юридичні зобов\"язання по рахунку ",
    };
    static const SheetRule financial{
        kFinancialRemaindersTemplate,
        kFinancialRemaindersTable,
        "qrInFinTmpD",
        {{u"Np", Kind::Integer},
         {u"RRAX", Kind::Text, u"RRAX", u"NLSA"},
         {u"KEKV", Kind::Integer, u"KEKV", u"KEKV"},
         {u"Sf", Kind::Amount, u"S"},
         {u"Sof", Kind::Amount, u"So"},
         {u"DATEDOCF", Kind::Date, u"DATEDOCF"},
         {u"NDOCF", Kind::Text, u"NDOCF"},
         {u"Daterf", Kind::Date, u"DATER"},
         {u"Nd", Kind::Text, nullptr, u"Nd"},
         {u"Da", Kind::Date, nullptr, u"Da"},
         {u"Sp", Kind::Amount, nullptr, u"S"},
         {u"ZSf", Kind::Amount}},
        u"ZSf",
        {"qrFinzb",
         "SELECT RRAX, NDOCF, KEKV, DATEDOCF, S, So, DATER, MFOK, NLSK FROM %1 WHERE Rrax = :paRrax AND "
         "Kekv = :paKekv AND Dater <= :paDater AND OP <> 3 ORDER BY NdocF",
         kFinancialTable},
        u"NDOCF",
        {"qrQzS",
         "SELECT NLSA, Nd, Da, Mfo, KEKV, Nlsk, Kokpo, S FROM %1 WHERE Nlsa = :paRrax AND "
         "Kekv = :paKekv AND Ndoc = :paNdoc AND Da <= :paDater AND OP <> 3",
         kInstructionTable},
        bothAccountsPay,
        "Відсутні фінансові зобов\"яання по рахунку ",
    };
    return sheet == RemainderSheet::Legal ? legal : financial;
}

sql::RowField rowField(const SheetColumn &column)
{
    switch (column.kind) {
    case Kind::Text:
        return sql::RowField::text(column.name);
    case Kind::Integer:
        return sql::RowField::integer(column.name);
    case Kind::Amount:
        return sql::RowField::amount(column.name);
    case Kind::Date:
        break;
    }
    return sql::RowField::date(column.name);
}

QVariant cell(Kind kind, const QVariant &value)
{
    switch (kind) {
    case Kind::Text:
        return value.toString();
    case Kind::Integer:
        return value.toLongLong();
    case Kind::Amount:
        return QVariant::fromValue(documents::moneyOf(value));
    case Kind::Date:
        break;
    }
    return dateOf(value);
}

QString selectSql(const Reading &reading)
{
    return QString::fromUtf8(reading.select).arg(table(reading.table));
}

// Appends the sheet's rows of the selection; returns the message that it
// found no obligation, or an empty text. The message is shown once the
// sheet's lock is let go, since another program computing remainders waits
// for that lock meanwhile.
QString compute(common::Tdm &dm, const SheetRule &rule, const Selection &s)
{
    sql::Query obligations(&dm.ADOConnection2, QLatin1String(rule.obligations.name));
    obligations.setSql(selectSql(rule.obligations));
    bindSelection(obligations, s.obligationAccount, s);
    obligations.open();
    if (obligations.isEmpty())
        return QString::fromUtf8(rule.nothingFound) + s.obligationAccount + QStringLiteral(" КЕКВ ") + s.kekvText;

    sql::Query payments(&dm.ADOConnection2, QLatin1String(rule.payments.name));
    payments.setSql(selectSql(rule.payments));
    sql::Query insert(&dm.ADOConnection2, QLatin1String(rule.insertName));
    sql::RowFields columns;
    for (const SheetColumn &column : rule.columns)
        columns.push_back(rowField(column));
    insert.setSql(sql::insertSql(QLatin1String(rule.table), columns));

    int n = 0;
    Money remainder;
    // One row of the sheet from the current row of `read`, an obligation's or
    // a payment's; `shownAs`, when set, the account it shows.
    const auto insertRow = [&](const sql::Query &read, bool obligation, const QString &shownAs) {
        ++n;
        sql::bind(insert, columns, [&](size_t i) -> QVariant {
            const SheetColumn &column = rule.columns[i];
            const QStringView name(column.name);
            if (name == u"Np")
                return n;
            if (name == QStringView(rule.remainderColumn))
                return QVariant::fromValue(remainder);
            if (name == u"RRAX" && !shownAs.isEmpty())
                return shownAs;
            const char16_t *field = obligation ? column.ofObligation : column.ofPayment;
            return field ? cell(column.kind, read.value(field)) : QVariant();
        });
        insert.execute();
    };

    const std::vector<Payer> payers = rule.payers(s);
    obligations.first();
    while (!obligations.isEof()) {
        const QString group = obligations.value(rule.numberField).toString();
        remainder = Money();
        for (; !obligations.isEof() && obligations.value(rule.numberField).toString() == group; obligations.next()) {
            remainder += documents::moneyOf(obligations.value(u"S"));
            insertRow(obligations, true, QString());
        }
        for (const Payer &payer : payers) {
            bindSelection(payments, payer.account, s);
            bindNumber(payments, u"paNdoc", group);
            payments.open();
            for (payments.first(); !payments.isEof(); payments.next()) {
                remainder -= documents::moneyOf(payments.value(u"S"));
                insertRow(payments, false, payer.shownAs);
            }
            payments.close();
        }
    }
    return {};
}

} // namespace

RemainderOutcome acZalZExecute(const DocumentRegister &reg, RemainderSheet sheet, const QString &kekv)
{
    if (kekv.trimmed().isEmpty()) {
        ui::messages().message(QStringLiteral("Для перегляду залишків зобов\"язань потрібно задати КЕКВ!"));
        return RemainderOutcome::NoKekv;
    }
    common::Tdm &dm = reg.dm();
    try {
        Selection s;
        s.account = reg.account;
        s.obligationAccount = reg.account;
        s.kekv = kekv.trimmed().toLongLong();
        s.kekvText = kekv;
        s.date = reg.FinDA;
        const int fund = reg.fundNumber();
        if (fund == 4 || fund == 7) {
            s.twin = TwinAccount(reg.account, fund);
            if (fund == 4)
                s.obligationAccount = s.twin;
        }
        const SheetRule &rule = ruleOf(sheet);
        common::WorkTableRebuild rows(dm, QLatin1String(rule.templateFile), QLatin1String(rule.table));
        const QString nothingFound = compute(dm, rule, s);
        rows.commit();
        if (nothingFound.isEmpty())
            return RemainderOutcome::Computed;
        ui::messages().message(nothingFound);
        return RemainderOutcome::NotComputed;
    } catch (const std::exception &) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return RemainderOutcome::NotComputed;
    }
}

} // namespace payment_documents
