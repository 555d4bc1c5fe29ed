#include "common/documents/certificatemarks.h"

#include "common/documents/recordstatus.h"
#include "common/formingtables.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/textlist.h"
#include "platform/ui/messageservice.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace documents {

namespace {

// The marked entries' numbers and dates, as the list holds them, each entry
// given back its stored mark.
std::vector<std::pair<QString, QVariant>> takeMarks(data::MemTable &list)
{
    std::vector<std::pair<QString, QVariant>> entries;
    for (const int row : markedRows(list, u"OP")) {
        entries.emplace_back(list.value(row, u"NOM").toString(), list.value(row, u"DAT"));
        setStatus(list, row, u"OP", op::Stored);
    }
    return entries;
}

// Number and date of each entry: one alternative each.
CertificateFilter byNumberAndDate(std::vector<std::pair<QString, QVariant>> entries)
{
    auto values = std::make_shared<const std::vector<std::pair<QString, QVariant>>>(std::move(entries));
    QStringList alternatives;
    for (std::size_t i = 0; i < values->size(); ++i)
        alternatives << QStringLiteral("(Nom = :Nom%1 and Dat IS :Dat%1)").arg(i);
    return {.condition = QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(") and ")
                + common::liveRows(),
            .bind = [values](sql::Query &query) {
                for (std::size_t i = 0; i < values->size(); ++i) {
                    const auto &[nom, dat] = (*values)[i];
                    query.setParameter(QStringLiteral("Nom%1").arg(i), nom, sql::Query::ParameterType::Text);
                    query.setParameter(QStringLiteral("Dat%1").arg(i), dat, sql::Query::ParameterType::Date);
                }
            }};
}

// The distinct numbers in one list of texts (sql::textList), which has no
// depth that grows with the count as a chain of alternatives has. The DBF
// module checks it on one walk of the table, exactly, and SQLite does not
// test it again as it would an IN list, whose plan cannot tell a list of
// values from a subquery.
CertificateFilter byNumber(const std::vector<std::pair<QString, QVariant>> &entries)
{
    QStringList distinct;
    for (const auto &entry : entries) {
        if (!distinct.contains(entry.first))
            distinct << entry.first;
    }
    const QString numbers = sql::textList(distinct);
    return {.condition = QStringLiteral("(QZ_IN_LIST(Nom, :Noms)) and %1").arg(common::liveRows()),
            .bind = [numbers](sql::Query &query) {
                query.setParameter(QStringLiteral("Noms"), numbers, sql::Query::ParameterType::Text);
            }};
}

} // namespace

QStringList certificateBoxItems(sql::Query &numbers)
{
    QStringList items = {kAllCertificates};
    numbers.open();
    for (numbers.first(); !numbers.isEof(); numbers.next())
        items << numbers.value(0).toString();
    numbers.close();
    return items;
}

CertificateFilter markedCertificates(data::MemTable &list, CertificateKey key)
{
    std::vector<std::pair<QString, QVariant>> entries = takeMarks(list);
    if (entries.empty())
        return {};
    return key == CertificateKey::Number ? byNumber(entries) : byNumberAndDate(std::move(entries));
}

CertificateFilter chooseMarkedCertificates(sql::Query &list, data::MemTable &into, const CertificateMarker &mark,
                                           CertificateKey key)
{
    sql::loadMemTable(list, into);
    list.close();
    if (into.rowCount() == 0 || !mark(into))
        return {};
    CertificateFilter marked = markedCertificates(into, key);
    if (marked.condition.isEmpty())
        ui::messages().message(QStringLiteral("Відсутні відмічені довідки для запису на магнітний носій !"));
    return marked;
}

} // namespace documents
