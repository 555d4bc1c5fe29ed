/*
 * Carries a change made in a list through to the file behind it, one row at a time. correct() is
 * the way in: it runs the rules, lets the caller's function write to the file inside a
 * TableChange, commits, and only then updates the rows in memory. That order matters, because the
 * stored record is found by the values the memory row still holds. The record must match both the
 * key and its record number; when nothing matches, write() and remove() throw instead of passing
 * silently.
 */
#include "distributions/grid/listcorrection.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"

#include <algorithm>
#include <utility>

namespace distributions {

namespace {

const QString kRecordParameter = QStringLiteral("RecNo");

// The parameter type and the value written for a null of the rows' field.
std::pair<sql::Query::ParameterType, QVariant> bindingOf(data::MemFieldKind kind)
{
    using Type = sql::Query::ParameterType;
    switch (kind) {
    case data::MemFieldKind::Integer:
    case data::MemFieldKind::Boolean:
        // Numbers get 0 in place of a null, and amounts a zero Money, so a cleared cell is stored
        // as a value.
        return {Type::Integer, qint64(0)};
    case data::MemFieldKind::Money:
        return {Type::Auto, QVariant::fromValue(data::Money())}; // bound as its exact text
    case data::MemFieldKind::Float:
        return {Type::Real, 0.0};
    case data::MemFieldKind::Date:
    case data::MemFieldKind::DateTime:
        // A date has no zero to stand for nothing, so a null stays null.
        return {Type::Date, QVariant()};
    case data::MemFieldKind::Text:
        break;
    }
    return {Type::Text, QString()};
}

} // namespace

ListCorrection::ListCorrection(sql::Connection &connection, data::MemTable &rows, StoredRows stored,
                               std::vector<CellRule> rules)
    : m_connection(&connection),
      m_rows(&rows),
      m_stored(std::move(stored)),
      m_rules(std::move(rules))
{
}

void ListCorrection::check(const QString &field, const QVariant &value, int row) const
{
    // The failures of every rule of the field are collected, so the user sees them together. A
    // field without a rule passes.
    QString failures;
    for (const CellRule &rule : m_rules) {
        if (rule.field.compare(field, Qt::CaseInsensitive) == 0)
            failures += rule.failure(value, *m_rows, row);
    }
    if (!failures.isEmpty())
        throw qz::Error(
            QStringLiteral("Запис №%1\r%2").arg(m_rows->value(row, m_stored.numberField).toString(), failures));
}

void ListCorrection::bindIdentity(sql::Query &query, int row) const
{
    // Both parts are read from the memory row, so it must still hold the old values when a
    // statement is bound.
    m_stored.bindKey(query, *m_rows, row);
    query.setParameter(kRecordParameter, m_rows->value(row, m_stored.recordField).toLongLong(),
                       sql::Query::ParameterType::Integer);
}

QString ListCorrection::keyText(int row) const
{
    // This query is never executed. It is only a way to let bindKey fill the parameters and read
    // them back by name, giving text such as "NRGL 12, paKEKV 2210".
    sql::Query query(m_connection);
    query.setSql(m_stored.keyLines.join(u' ') + QStringLiteral(" and rowid =:") + kRecordParameter);
    bindIdentity(query, row);
    QStringList parts;
    for (const QString &name : query.parameterNames())
        parts << QStringLiteral("%1 %2").arg(name, query.parameter(name).toString());
    return parts.join(QStringLiteral(", "));
}

// Neither checks the value nor changes the memory row; correct() does both around it.
void ListCorrection::write(const QString &field, const QVariant &value, int row) const
{
    const auto named = std::find_if(m_stored.fields.begin(), m_stored.fields.end(), [&field](const QString &name) {
        return name.compare(field, Qt::CaseInsensitive) == 0;
    });
    const int column = m_rows->fieldIndex(field);
    // The field must be one the file allows to be corrected and also a column in memory, whose
    // kind decides how the value is bound.
    if (named == m_stored.fields.end() || column < 0)
        throw qz::Error(QStringLiteral("Поле %1 файла %2 не виправляється в списку").arg(field, m_stored.file));
    // The description's spelling goes into the statement, not the caller's.
    const QString name = *named;
    const auto [type, ifNull] = bindingOf(m_rows->field(column).kind);

    sql::Query update(m_connection);
    QStringList lines = {QStringLiteral("UPDATE  ") + sql::quoteTableName(m_stored.file), QString(),
                         QStringLiteral("SET"), QString(), QString()};
    lines << QStringLiteral("WHERE  ") + m_stored.keyLines.value(0);
    lines << m_stored.keyLines.mid(1);
    // Only a record whose status is 0 can be corrected; any other counts as not found.
    lines << QStringLiteral("and %1 =0 and rowid =:%2").arg(m_stored.statusField, kRecordParameter);
    update.setSql(lines.join(u'\n'));
    update.setSqlLine(3, QStringLiteral("%1=:%1").arg(name));
    update.setParameter(name, value.isNull() ? ifNull : value, type);
    bindIdentity(update, row);
    if (update.execute() == 0)
        throw qz::Error(QStringLiteral("У файлі %1 немає запису з ключем %2: його змінено або вилучено")
                            .arg(m_stored.file, keyText(row)));
}

void ListCorrection::correct(const QString &field, const QVariant &value, int row,
                             const std::function<ShownValues()> &writes) const
{
    check(field, value, row);
    sql::TableChange change(*m_connection, m_stored.file);
    // An error thrown by writes() skips both the commit and the update of the memory rows.
    const ShownValues shown = writes();
    change.commit();
    for (const auto &[name, shownValue] : shown)
        m_rows->setFieldValue(name, shownValue);
}

void ListCorrection::remove(int row) const
{
    // The status condition is given apart from the key, as the condition for marking a record
    // Deleted.
    const documents::RowDeleter deleter{
        .file = m_stored.file,
        .key = m_stored.keyLines.join(u' ') + QStringLiteral(" and rowid =:") + kRecordParameter,
        .statusField = m_stored.statusField,
        .removedStatus = qint64(documents::op::Deleted),
        .markingCondition = m_stored.statusField + QStringLiteral(" =0"),
        .bindKey = [this, row](sql::Query &query) { bindIdentity(query, row); },
    };
    if (deleter.deleteRows(*m_connection) == 0)
        throw qz::Error(QStringLiteral("У файлі %1 немає запису з ключем %2: його змінено або вилучено")
                            .arg(m_stored.file, keyText(row)));
}

} // namespace distributions
