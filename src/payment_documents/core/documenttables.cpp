/*
 * Works out the numbers and accounts that payment documents are stored under and looks up which of
 * them are in use. The text helpers pad numbers to a fixed width, TwinAccount derives one IBAN
 * from another, and the remaining functions query the document tables. These queries only read and
 * reserve nothing: a proposed number counts as used once its row is stored, and until then a
 * second call can return the same one.
 */
#include "payment_documents/core/documenttables.h"

#include "common/identifierchecks.h"
#include "platform/core/error.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>
#include <QString>

#include <algorithm>

namespace payment_documents {

QString NdText(qint64 number)
{
    // Pads on the left and never cuts, so a number longer than kNdWidth comes out at its full
    // length.
    return QString::number(number).rightJustified(kNdWidth, u' ');
}

QString InstructionRrax(qint64 kpol)
{
    // 12345678 becomes "000012345678".
    return QString::number(kpol).rightJustified(12, u'0');
}

// Positions below are those of the IBAN counted from 0.
QString TwinAccount(const QString &iban, int fund)
{
    // Fund 4 leads to the digit 1 and fund 7 to the digit 4. Any other fund, or an IBAN not 29
    // characters long, has no twin and gives an empty string.
    const QChar digit = fund == 4 ? u'1' : fund == 7 ? u'4' : QChar();
    if (digit.isNull() || iban.size() != 29)
        return {};
    // Positions 4 to 9 hold the bank code. The 18-character account is made of positions 11 to 19,
    // the new digit in place of position 20, and positions 21 to 28; position 10 is put back below
    // as a zero.
    const QString mfo = iban.mid(4, 6);
    QString account18 = iban.mid(11, 9) + digit + iban.mid(21, 8);
    // The key is the fifth character of the account and is computed from the number with the new
    // digit, so the digit has to be replaced first.
    account18 = account18.left(4) + common::AccountKey(mfo, account18) + account18.mid(5);
    // The check digits are computed over an IBAN with "00" in their place, as the IBAN standard
    // requires, and are written in afterwards.
    QString twin = iban.left(2) + QStringLiteral("00") + mfo + u'0' + account18;
    twin.replace(2, 2, common::IbanCheckDigits(twin));
    return twin;
}

qint64 NextInstructionNumber(sql::Connection &programFolder, const QString &account)
{
    sql::Query query(&programFolder, QStringLiteral("qrQzNd"));
    query.setSql(QStringLiteral("SELECT ND FROM %1 WHERE NLSA = :Nlsa")
                     .arg(sql::quoteTableName(QLatin1String(kInstructionTable))));
    query.setParameter(u"Nlsa", account);
    query.open();
    qint64 largest = 0;
    for (query.first(); !query.isEof(); query.next()) {
        bool whole = false;
        // Numbers are stored as padded text, hence the trimming. One that is not a whole number,
        // such as "12a", is passed over.
        const qint64 number = query.value(0).toString().trimmed().toLongLong(&whole);
        if (whole)
            largest = std::max(largest, number);
    }
    // Gaps are not filled: after 1, 2 and 5 comes 6, and an account without instructions starts at
    // 1.
    const qint64 next = largest + 1;
    if (QString::number(next).size() > kNdWidth)
        throw qz::Error(QStringLiteral("Довжина номера документа не може перевищувати %1 символів: "
                                       "наступний номер по рахунку %2 - %3.")
                            .arg(kNdWidth)
                            .arg(account)
                            .arg(next));
    return next;
}

bool InstructionNumberTaken(sql::Connection &programFolder, const QString &account, const QString &nd, int year)
{
    sql::Query query(&programFolder, QStringLiteral("qrNdQz"));
    query.setSql(QStringLiteral("SELECT ND FROM %1 WHERE ND = :paNd AND NLSA = :paNlsa"
                                " AND DA >= :paDa_n AND DA <= :paDa_k")
                     .arg(sql::quoteTableName(QLatin1String(kInstructionTable))));
    query.setParameter(u"paNd", nd, sql::Query::ParameterType::Text);
    query.setParameter(u"paNlsa", account, sql::Query::ParameterType::Text);
    // Both bounds are inclusive and cover one calendar year, so the same number in another year
    // does not count as taken.
    query.setParameter(u"paDa_n", QDate(year, 1, 1));
    query.setParameter(u"paDa_k", QDate(year, 12, 31));
    query.open();
    const bool taken = !query.isEmpty();
    query.close();
    return taken;
}

QString InstructionNumberTakenText(const QString &nd, const QString &account)
{
    return QStringLiteral("Документ за №%1, рахунок %2 раніше введено в базу документів!").arg(nd.trimmed(), account);
}

qint64 ObligationRegisterNumber(sql::Connection &programFolder, const char *file, const QString &account,
                                const QDate &date)
{
    const QString table = sql::quoteTableName(QLatin1String(file));
    sql::Query query(&programFolder);
    // Obligations of the same account and date share a register number, so one already stored is
    // reused. Rows with OP 3 are left out here and in the maximum below.
    query.setSql(QStringLiteral("SELECT NREE FROM %1 WHERE DATER = :pDater AND RRAX = :pRrax AND OP <> 3").arg(table));
    query.setParameter(u"pDater", date);
    query.setParameter(u"pRrax", account, sql::Query::ParameterType::Text);
    query.open();
    if (!query.isEmpty()) {
        const QVariant number = query.value(0);
        query.close();
        return number.isNull() ? 1 : number.toLongLong();
    }
    query.close();
    sql::Query largest(&programFolder);
    largest.setSql(QStringLiteral("SELECT MAX(NREE) AS NR FROM %1 WHERE OP <> 3").arg(table));
    largest.open();
    // MAX over no rows still returns one row, holding a null that converts to 0, so the first
    // number in an empty table is 1. The maximum is taken over all accounts.
    const qint64 number = largest.value(0).toLongLong();
    largest.close();
    return number + 1;
}

} // namespace payment_documents
