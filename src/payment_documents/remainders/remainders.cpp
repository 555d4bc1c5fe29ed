#include "payment_documents/remainders/remainders.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"

#include "common/documents/printtexts.h"
#include "common/formingtables.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>

#include <exception>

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

// Each computation returns the message that it found nothing to show, or an
// empty text; the message is shown once the sheet's lock is let go, since
// another program computing remainders waits for that lock meanwhile.
QString computeLegal(common::Tdm &dm, const Selection &s)
{
    sql::Query urzb(&dm.ADOConnection2, QStringLiteral("qrUrzbD"));
    urzb.setSql(QStringLiteral("SELECT Rrax, Ndoc, Datedoc, Kekv, Dater, S, SO FROM %1 WHERE Rrax = :paRrax AND "
                               "Kekv = :paKekv AND Dater <= :paDater AND OP <> 3 ORDER BY Ndoc")
                    .arg(table(kLegalTable)));
    bindSelection(urzb, s.obligationAccount, s);
    urzb.open();
    if (urzb.isEmpty()) {
        return QStringLiteral("Відсутні юридичні зобов\"язання по рахунку ") + s.obligationAccount
            + QStringLiteral(" КЕКВ ") + s.kekvText;
    }

    sql::Query finzb(&dm.ADOConnection2, QStringLiteral("qrFinzbNdoc"));
    finzb.setSql(QStringLiteral("SELECT RRAX, NDOCF, KEKV, DATEDOCF, S, So, DATER FROM %1 WHERE Rrax = :paRrax AND "
                                "Dater <= :paDater AND Ndoc = :paNdoc AND Kekv = :paKekv AND OP <> 3")
                     .arg(table(kFinancialTable)));
    sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInUrTmpD"));
    insert.setSql(QStringLiteral("INSERT INTO %1 (Np, RRAX, Su, KEKV, Sou, DATEDOC, NDOC, Dateru, NdocF, Daterf, "
                                 "Datedocf, Sf, Sof, ZSu) VALUES (:Np, :RRAX, :Su, :KEKV, :Sou, :DATEDOC, :NDOC, "
                                 ":Dateru, :NdocF, :Daterf, :Datedocf, :Sf, :Sof, :ZSu)")
                      .arg(table(kLegalRemaindersTable)));
    for (const char *date : {"DATEDOC", "Dateru", "Daterf", "Datedocf"})
        insert.setParameterType(QString::fromLatin1(date), Type::Date);

    int n = 0;
    urzb.first();
    while (!urzb.isEof()) {
        const QString group = urzb.value(u"Ndoc").toString();
        Money remainder;
        for (; !urzb.isEof() && urzb.value(u"Ndoc").toString() == group; urzb.next()) {
            const Money amount = documents::moneyOf(urzb.value(u"S"));
            remainder += amount;
            insert.setParameter(u"Np", ++n);
            insert.setParameter(u"RRAX", urzb.value(u"Rrax").toString());
            bindNumber(insert, u"NDOC", group);
            insert.setParameter(u"DATEDOC", dateOf(urzb.value(u"Datedoc")));
            insert.setParameter(u"Dateru", dateOf(urzb.value(u"Dater")));
            insert.setParameter(u"KEKV", urzb.value(u"Kekv").toLongLong());
            insert.setParameter(u"Su", QVariant::fromValue(amount));
            insert.setParameter(u"Sou", QVariant::fromValue(documents::moneyOf(urzb.value(u"SO"))));
            bindNumber(insert, u"NdocF", QString());
            insert.setParameter(u"Datedocf", QVariant());
            insert.setParameter(u"Daterf", QVariant());
            insert.setParameter(u"Sf", QVariant::fromValue(Money()));
            insert.setParameter(u"Sof", QVariant::fromValue(Money()));
            insert.setParameter(u"ZSu", QVariant::fromValue(remainder));
            insert.execute();
        }

        bindSelection(finzb, s.obligationAccount, s);
        bindNumber(finzb, u"paNdoc", group);
        finzb.open();
        for (finzb.first(); !finzb.isEof(); finzb.next()) {
            const Money amount = documents::moneyOf(finzb.value(u"S"));
            remainder -= amount;
            insert.setParameter(u"Np", ++n);
            insert.setParameter(u"RRAX", finzb.value(u"RRAX").toString());
            bindNumber(insert, u"NDOC", QString());
            insert.setParameter(u"DATEDOC", QVariant());
            insert.setParameter(u"Dateru", QVariant());
            insert.setParameter(u"KEKV", finzb.value(u"KEKV").toLongLong());
            insert.setParameter(u"Su", QVariant::fromValue(Money()));
            insert.setParameter(u"Sou", QVariant::fromValue(Money()));
            bindNumber(insert, u"NdocF", finzb.value(u"NDOCF").toString());
            insert.setParameter(u"Daterf", dateOf(finzb.value(u"DATER")));
            insert.setParameter(u"Datedocf", dateOf(finzb.value(u"DATEDOCF")));
            insert.setParameter(u"Sf", QVariant::fromValue(amount));
            insert.setParameter(u"Sof", QVariant::fromValue(documents::moneyOf(finzb.value(u"So"))));
            insert.setParameter(u"ZSu", QVariant::fromValue(remainder));
            insert.execute();
        }
        finzb.close();
    }
    return {};
}

QString computeFinancial(common::Tdm &dm, const QString &account, const Selection &s)
{
    sql::Query finzb(&dm.ADOConnection2, QStringLiteral("qrFinzb"));
    finzb.setSql(QStringLiteral("SELECT RRAX, NDOCF, KEKV, DATEDOCF, S, So, DATER, MFOK, NLSK FROM %1 WHERE Rrax = "
                                ":paRrax AND Kekv = :paKekv AND Dater <= :paDater AND OP <> 3 ORDER BY NdocF")
                     .arg(table(kFinancialTable)));
    bindSelection(finzb, s.obligationAccount, s);
    finzb.open();
    if (finzb.isEmpty()) {
        return QStringLiteral("Відсутні фінансові зобов\"яання по рахунку ") + s.obligationAccount
            + QStringLiteral(" КЕКВ ") + s.kekvText;
    }

    sql::Query qz(&dm.ADOConnection2, QStringLiteral("qrQzS"));
    qz.setSql(QStringLiteral("SELECT NLSA, Nd, Da, Mfo, KEKV, Nlsk, Kokpo, S FROM %1 WHERE Nlsa = :paRrax AND "
                             "Kekv = :paKekv AND Ndoc = :paNdoc AND Da <= :paDater AND OP <> 3")
                  .arg(table(kInstructionTable)));
    sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInFinTmpD"));
    insert.setSql(QStringLiteral("INSERT INTO %1 (Np, RRAX, KEKV, Sf, Sof, DATEDOCF, NDOCF, Daterf, Nd, Da, Sp, ZSf) "
                                 "VALUES (:Np, :RRAX, :KEKV, :Sf, :Sof, :DATEDOCF, :NDOCF, :Daterf, :Nd, :Da, :Sp, "
                                 ":ZSf)")
                      .arg(table(kFinancialRemaindersTable)));
    for (const char *date : {"DATEDOCF", "Daterf", "Da"})
        insert.setParameterType(QString::fromLatin1(date), Type::Date);

    int n = 0;
    Money remainder;
    // The instructions of `payer` paying obligation `group`; `rrax` is the
    // account shown for them, the payer's own when empty.
    const auto insertInstructions = [&](const QString &payer, const QString &group, const QString &rrax) {
        bindSelection(qz, payer, s);
        bindNumber(qz, u"paNdoc", group);
        qz.open();
        for (qz.first(); !qz.isEof(); qz.next()) {
            const Money amount = documents::moneyOf(qz.value(u"S"));
            remainder -= amount;
            insert.setParameter(u"Np", ++n);
            insert.setParameter(u"RRAX", rrax.isEmpty() ? qz.value(u"NLSA").toString() : rrax);
            bindNumber(insert, u"NDOCF", QString());
            insert.setParameter(u"DATEDOCF", QVariant());
            insert.setParameter(u"Daterf", QVariant());
            insert.setParameter(u"KEKV", qz.value(u"KEKV").toLongLong());
            insert.setParameter(u"Sf", QVariant::fromValue(Money()));
            insert.setParameter(u"Sof", QVariant::fromValue(Money()));
            bindNumber(insert, u"Nd", qz.value(u"Nd").toString());
            insert.setParameter(u"Da", dateOf(qz.value(u"Da")));
            insert.setParameter(u"Sp", QVariant::fromValue(amount));
            insert.setParameter(u"ZSf", QVariant::fromValue(remainder));
            insert.execute();
        }
        qz.close();
    };

    finzb.first();
    while (!finzb.isEof()) {
        const QString group = finzb.value(u"NDOCF").toString();
        remainder = Money();
        for (; !finzb.isEof() && finzb.value(u"NDOCF").toString() == group; finzb.next()) {
            const Money amount = documents::moneyOf(finzb.value(u"S"));
            remainder += amount;
            insert.setParameter(u"Np", ++n);
            insert.setParameter(u"RRAX", finzb.value(u"RRAX").toString());
            bindNumber(insert, u"NDOCF", group);
            insert.setParameter(u"DATEDOCF", dateOf(finzb.value(u"DATEDOCF")));
            insert.setParameter(u"KEKV", finzb.value(u"KEKV").toLongLong());
            insert.setParameter(u"Sf", QVariant::fromValue(amount));
            insert.setParameter(u"Sof", QVariant::fromValue(documents::moneyOf(finzb.value(u"So"))));
            insert.setParameter(u"Daterf", dateOf(finzb.value(u"DATER")));
            bindNumber(insert, u"Nd", QString());
            insert.setParameter(u"Da", QVariant());
            insert.setParameter(u"Sp", QVariant::fromValue(Money()));
            insert.setParameter(u"ZSf", QVariant::fromValue(remainder));
            insert.execute();
        }
        insertInstructions(account, group, QString());
        if (!s.twin.isEmpty())
            insertInstructions(s.twin, group, s.obligationAccount);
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
        QString nothingFound;
        if (sheet == RemainderSheet::Legal) {
            common::WorkTableRebuild rows(dm, QLatin1String(kLegalRemaindersTemplate),
                                          QLatin1String(kLegalRemaindersTable));
            nothingFound = computeLegal(dm, s);
            rows.commit();
        } else {
            common::WorkTableRebuild rows(dm, QLatin1String(kFinancialRemaindersTemplate),
                                          QLatin1String(kFinancialRemaindersTable));
            nothingFound = computeFinancial(dm, reg.account, s);
            rows.commit();
        }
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
