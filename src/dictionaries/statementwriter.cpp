/*
 * Runs the insert, update, delete and key lookup of one dictionary table from the SQL texts and
 * field lists of its description. The public methods share queries that the private class sets up
 * once, and close each before binding its parameters anew. Values travel from the row through
 * bindFields, bindKey or bind, which take the parameter type from the cache field and pick the
 * text conversion, and then into sql::bind. In an update the old key has the suffix "S", apart
 * from the new values.
 */
#include "dictionaries/statementwriter.h"

#include "common/letterforms.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

#include <QRegularExpression>

namespace dictionaries {

namespace {

// The line of a six-line update that the code writes.
constexpr int kSetLine = 3;

// Removes trailing blanks only, so leading ones stay part of the key; a text of blanks alone
// becomes empty.
QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool isIdentifier(const QString &name)
{
    // Field names are written into the SQL text itself and cannot be bound, so the pattern asks
    // for ASCII letters, digits and underscores, with no digit first.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

class StatementWriter::Private {
public:
    explicit Private(const DictionarySpec &spec)
        : spec(spec),
          insertQuery(spec.connection),
          updateQuery(spec.connection),
          removeQuery(spec.connection),
          tagQuery(spec.connection),
          untagQuery(spec.connection),
          countQuery(spec.connection)
    {
        insertQuery.setSql(spec.statements.insert);
        updateQuery.setSql(spec.statements.update);
        removeQuery.setSql(spec.statements.remove);
        tagQuery.setSql(spec.statements.updateTag);
        // Checked before keyCondition puts the names into the untag and count texts below; a bad
        // name throws, and no writer is created.
        for (const QString &key : spec.keyFields)
            checkIdentifier(key);
        // For the key Account and the state field Tag the text ends in "SET Tag=0 WHERE
        // Account=:Account AND Tag=3".
        if (!spec.tagField.isEmpty()) {
            checkIdentifier(spec.tagField);
            // Takes a failed delete's mark back.
            untagQuery.setSql(QStringLiteral("UPDATE %1 SET %2=0 WHERE %3 AND %2=%4")
                                  .arg(sql::quoteTableName(spec.table), spec.tagField, keyCondition(QString()))
                                  .arg(rowtag::Deleted));
        }
        countQuery.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                              .arg(sql::quoteTableName(spec.table), keyCondition(QString())));
    }

    static void checkIdentifier(const QString &name)
    {
        if (!isIdentifier(name))
            throw qz::Error(QStringLiteral("Недопустима назва поля: %1").arg(name));
    }

    // "Sk=:SkS AND Kpol=:KpolS" for the suffix "S".
    QString keyCondition(const QString &suffix) const
    {
        QStringList parts;
        for (const QString &key : spec.keyFields)
            parts << key + QStringLiteral("=:") + key + suffix;
        return parts.join(QStringLiteral(" AND "));
    }

    const DictionaryField *field(QStringView name) const
    {
        for (const DictionaryField &f : spec.fields) {
            if (name.compare(f.name, Qt::CaseInsensitive) == 0)
                return &f;
        }
        return nullptr;
    }

    data::MemFieldKind kindOf(QStringView name) const
    {
        // Without a cache, or with a field the cache lacks, the value is treated as text.
        const int index = spec.cache ? spec.cache->fieldIndex(name) : -1;
        return index < 0 ? data::MemFieldKind::Text : spec.cache->field(index).kind;
    }

    static sql::Query::ParameterType parameterTypeOf(data::MemFieldKind kind)
    {
        switch (kind) {
        case data::MemFieldKind::Integer:
            return sql::Query::ParameterType::Integer;
        case data::MemFieldKind::Float:
            return sql::Query::ParameterType::Real;
        case data::MemFieldKind::Text:
            return sql::Query::ParameterType::Text;
        default:
            return sql::Query::ParameterType::Auto;
        }
    }

    // The parameter `parameter` written into the field `fieldName`, typed as
    // its cache field; a text goes through `text`.
    sql::RowField rowField(const QString &parameter, const QString &fieldName,
                           sql::RowField::TextConversion text = {}) const
    {
        const data::MemFieldKind kind = kindOf(fieldName);
        // A field of another kind drops the conversion, so bindKey can pass rightTrimmed for every
        // key field and only text keys are trimmed.
        return {parameter, parameterTypeOf(kind), QVariant(),
                kind == data::MemFieldKind::Text ? std::move(text) : sql::RowField::TextConversion()};
    }

    static sql::RowField::TextConversion lettersOf(Letters letters)
    {
        return letters == Letters::Oem ? common::ToOemLetters : sql::RowField::TextConversion();
    }

    void bind(sql::Query &query, const QString &parameter, const QString &fieldName, const QVariant &value,
              Letters letters) const
    {
        sql::bind(query, rowField(parameter, fieldName, lettersOf(letters)), value);
    }

    void bindKey(sql::Query &query, const RowValues &key, const QString &suffix) const
    {
        // For the key field Account and the suffix "S" the parameter is AccountS, while type and
        // value still come from Account.
        sql::RowFields fields;
        for (const QString &name : spec.keyFields)
            fields.push_back(rowField(name + suffix, name, rightTrimmed));
        sql::bind(query, fields, [&](size_t i) { return key.value(spec.keyFields[i]); });
    }

    // The fields the statement names, each from the field it follows.
    void bindFields(sql::Query &query, const RowValues &row) const
    {
        // Runs parallel to `fields`, so that index i finds the description of the parameter being
        // bound; a description field missing from the statement takes no place in either.
        std::vector<const DictionaryField *> named;
        sql::RowFields fields;
        for (const DictionaryField &f : spec.fields) {
            if (query.hasParameter(f.name)) {
                named.push_back(&f);
                fields.push_back(rowField(f.name, f.name, lettersOf(f.onInsert)));
            }
        }
        sql::bind(query, fields, [&](size_t i) {
            const DictionaryField &f = *named[i];
            return row.value(f.follows.isEmpty() ? f.name : f.follows);
        });
    }

    // A reference, not a copy: the description must outlive the writer.
    const DictionarySpec &spec;
    sql::Query insertQuery, updateQuery, removeQuery, tagQuery, untagQuery, countQuery;
};

StatementWriter::StatementWriter(const DictionarySpec &spec)
    : d(std::make_unique<Private>(spec))
{
}

StatementWriter::~StatementWriter() = default;

void StatementWriter::insert(const RowValues &row)
{
    sql::Query &query = d->insertQuery;
    query.close();
    d->bindFields(query, row);
    if (!d->spec.tagField.isEmpty())
        d->bind(query, d->spec.tagField, d->spec.tagField, rowtag::Stored, Letters::AsTyped);
    query.execute();
}

void StatementWriter::updateField(const QString &fieldName, const QVariant &value, const RowValues &oldKey)
{
    const DictionaryField *field = d->field(fieldName);
    if (!field)
        throw qz::Error(QStringLiteral("Поле %1 не записується в %2").arg(fieldName, d->spec.table));
    Private::checkIdentifier(field->name);
    sql::Query &query = d->updateQuery;
    query.close();
    query.setSqlLine(kSetLine, sql::assignmentList({sql::RowField{field->name}}));
    d->bind(query, field->name, field->name, value, field->onCell);
    // When the edited field is itself the key, the new value sits in Account and the old one in
    // AccountS, so the WHERE still finds the stored row.
    d->bindKey(query, oldKey, QStringLiteral("S"));
    query.execute();
}

void StatementWriter::updateAll(const RowValues &row, const RowValues &oldKey)
{
    sql::Query &query = d->updateQuery;
    query.close();
    d->bindFields(query, row);
    d->bindKey(query, oldKey, QStringLiteral("S"));
    query.execute();
}

void StatementWriter::remove(const RowValues &key)
{
    if (d->spec.tagField.isEmpty()) {
        d->removeQuery.close();
        d->bindKey(d->removeQuery, key, QString());
        d->removeQuery.execute();
        return;
    }
    // The mark goes on before the delete, which in the tagged form looks for marked rows. If
    // marking throws, nothing has been deleted, so it stands outside the try and no untag follows.
    sql::Query &tag = d->tagQuery;
    tag.close();
    d->bind(tag, QStringLiteral("TAG"), d->spec.tagField, rowtag::Deleted, Letters::AsTyped);
    d->bindKey(tag, key, QString());
    tag.execute();
    sql::Query &remove = d->removeQuery;
    remove.close();
    d->bindKey(remove, key, QString());
    try {
        remove.execute();
    } catch (...) {
        try {
            d->untagQuery.close();
            d->bindKey(d->untagQuery, key, QString());
            d->untagQuery.execute();
        } catch (...) {
            // The delete's own failure is the one to report.
        }
        // The inner handler is finished by now, so this rethrows the exception of the delete.
        throw;
    }
}

bool StatementWriter::exists(const RowValues &key)
{
    sql::Query &query = d->countQuery;
    query.close();
    d->bindKey(query, key, QString());
    query.open();
    // COUNT(*) yields one row even for an empty table, so the value is read without a test for
    // rows. The tag plays no part, so a row marked deleted counts too.
    const bool found = query.value(0).toLongLong() > 0;
    query.close();
    return found;
}

} // namespace dictionaries
