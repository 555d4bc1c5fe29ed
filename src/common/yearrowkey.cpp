#include "common/yearrowkey.h"

#include "common/letterforms.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace common {

namespace {

struct Caption {
    QStringView name;
    QStringView caption;
};
// What messages call the key fields of the year tables.
constexpr Caption kCaptions[] = {
    {u"KPOL", u"КПОЛ"}, {u"UTRV", u"ГУТРВ"}, {u"KPK", u"КПК"},      {u"KFK", u"КФК"},     {u"KEKVB", u"КЕКВБ"},
    {u"KEKV", u"КЕКВ"}, {u"SK", u"вид"},     {u"NR", u"№ реєстру"}, {u"NOM", u"довідка"},
};

KeyField captioned(QStringView name, KeyField::Kind kind)
{
    const auto found = std::find_if(std::begin(kCaptions), std::end(kCaptions),
                                    [&](const Caption &each) { return each.name == name; });
    if (found == std::end(kCaptions))
        throw qz::Error(QStringLiteral("Поле %1 не входить до ключа рядка").arg(name));
    return {name.toString(), found->caption.toString(), kind};
}

// "Kpol" of KPOL: the column as the statements write it, and after "pa" its
// parameter.
QString column(const QString &name)
{
    return name.left(1) + name.mid(1).toLower();
}

QVariant keyValue(const KeyField &field, const QVariant &value)
{
    switch (field.kind) {
    case KeyField::Kind::Code:
        return value.toLongLong();
    case KeyField::Kind::Number: {
        QString number = value.toString();
        while (number.endsWith(QLatin1Char(' ')))
            number.chop(1);
        return number;
    }
    case KeyField::Kind::TrimmedNumber:
        return value.toString().trimmed();
    }
    return value;
}

} // namespace

KeyFields keyFields(std::initializer_list<QStringView> codes)
{
    KeyFields fields;
    for (const QStringView code : codes)
        fields.push_back(captioned(code, KeyField::Kind::Code));
    return fields;
}

KeyFields keyFields(std::initializer_list<QStringView> codes, KeyField::Kind number)
{
    KeyFields fields = keyFields(codes);
    fields.push_back(captioned(u"NOM", number));
    return fields;
}

QString keyCondition(const KeyFields &fields)
{
    QStringList terms;
    for (const KeyField &field : fields) {
        const QString name = column(field.name);
        const QString stored =
            field.kind == KeyField::Kind::TrimmedNumber ? QStringLiteral("trim(%1)").arg(name) : name;
        terms << QStringLiteral("%1 = :pa%2").arg(stored, name);
    }
    return terms.join(QStringLiteral(" and "));
}

QString storedRowCondition(const KeyFields &fields)
{
    return QStringLiteral("rowid = :RecNo and ") + keyCondition(fields);
}

YearRowKey::YearRowKey(KeyFields fields, const std::function<QVariant(const KeyField &)> &valueOf)
    : m_fields(std::move(fields))
{
    for (const KeyField &field : m_fields)
        m_values.push_back(keyValue(field, valueOf(field)));
}

YearRowKey::YearRowKey(KeyFields fields, const data::MemTable &table, int row)
    : YearRowKey(std::move(fields), [&](const KeyField &field) { return table.value(row, field.name); })
{
}

YearRowKey::YearRowKey(KeyFields fields, const QVariantHash &values)
    : YearRowKey(std::move(fields), [&](const KeyField &field) { return values.value(field.name); })
{
}

QVariant YearRowKey::value(QStringView name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name)
            return m_values[i];
    }
    return {};
}

void YearRowKey::bind(sql::Query &query) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QString parameter = QStringLiteral("pa") + column(m_fields[i].name);
        switch (m_fields[i].kind) {
        case KeyField::Kind::Code:
            query.setParameter(parameter, m_values[i], sql::Query::ParameterType::Integer);
            break;
        case KeyField::Kind::Number:
            query.setParameter(parameter, ToOemLetters(m_values[i].toString()), sql::Query::ParameterType::Text);
            break;
        case KeyField::Kind::TrimmedNumber:
            query.setParameter(parameter, m_values[i], sql::Query::ParameterType::Text);
            break;
        }
    }
}

void YearRowKey::bindStored(sql::Query &query, qint64 recordNumber) const
{
    query.setParameter(u"RecNo", recordNumber);
    bind(query);
}

sql::Condition YearRowKey::condition() const
{
    return {.text = keyCondition(m_fields), .bind = [key = *this](sql::Query &query) { key.bind(query); }};
}

sql::Condition YearRowKey::storedCondition(qint64 recordNumber) const
{
    return {.text = storedRowCondition(m_fields),
            .bind = [key = *this, recordNumber](sql::Query &query) { key.bindStored(query, recordNumber); }};
}

QString YearRowKey::text() const
{
    QStringList parts;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QString value = m_values[i].toString();
        if (m_fields[i].kind != KeyField::Kind::TrimmedNumber || !value.isEmpty())
            parts << m_fields[i].caption + QLatin1Char(' ') + value;
    }
    return parts.join(QStringLiteral(", "));
}

bool YearRowKey::operator==(const YearRowKey &other) const
{
    if (m_values != other.m_values || m_fields.size() != other.m_fields.size())
        return false;
    return std::equal(m_fields.begin(), m_fields.end(), other.m_fields.begin(),
                      [](const KeyField &a, const KeyField &b) { return a.name == b.name; });
}

} // namespace common
