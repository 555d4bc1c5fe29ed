#include "common/documents/exchangewriter.h"

#include "common/letterforms.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

#include <map>

namespace documents {

namespace {

// The insert into one file, with the fields it writes in the order of the
// values.
struct FileStatement {
    FileStatement(sql::Connection &connection, const QString &fileName, const ExchangeLayout &layout,
                  const ExchangeValues &values)
        : query(&connection)
    {
        for (const auto &[name, value] : values) {
            const QString column = QString::fromLatin1(name);
            fields.push_back(
                {column, sql::Query::ParameterType::Auto, QVariant(),
                 convertsLetters(layout, column) ? common::ToOemLetters : sql::RowField::TextConversion()});
        }
        query.setSql(sql::insertSql(fileName, fields));
    }

    static bool convertsLetters(const ExchangeLayout &layout, const QString &name)
    {
        for (const ExchangeField &field : layout.fields) {
            if (field.def.name == name)
                return field.convertLetters;
        }
        return false;
    }

    sql::Query query;
    sql::RowFields fields;
};

} // namespace

class ExchangeWriter::Private {
public:
    Private(sql::Connection &connection, ExchangeLayout layout)
        : connection(connection),
          layout(std::move(layout))
    {
    }

    sql::Connection &connection;
    ExchangeLayout layout;
    std::map<QString, FileStatement> statements; // by file name
};

ExchangeWriter::ExchangeWriter(sql::Connection &connection, ExchangeLayout layout)
    : d(std::make_unique<Private>(connection, std::move(layout)))
{
}

ExchangeWriter::~ExchangeWriter() = default;

void ExchangeWriter::append(const QString &fileName, const data::MemTable &table, int row)
{
    const ExchangeValues values = d->layout.values(table, row);
    try {
        auto it = d->statements.find(fileName);
        if (it == d->statements.end())
            it = d->statements.try_emplace(fileName, d->connection, fileName, d->layout, values).first;
        FileStatement &statement = it->second;
        for (size_t i = 0; i < values.size(); ++i)
            sql::bind(statement.query, statement.fields[i], values[i].second);
        statement.query.execute();
    } catch (const qz::Error &error) {
        throw ExchangeWriteError(d->layout.documentName(table, row) + QStringLiteral(": ") + error.message());
    }
}

} // namespace documents
