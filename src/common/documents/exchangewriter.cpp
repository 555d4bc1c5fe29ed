#include "common/documents/exchangewriter.h"

#include "common/letterforms.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/tablechange.h"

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

bool isNumber(const dbf::FieldDef &field)
{
    return field.type == 'N' || field.type == 'F';
}

} // namespace

class ExchangeWriter::Private {
public:
    Private(sql::Connection &connection, ExchangeLayout layout)
        : connection(connection),
          layout(std::move(layout))
    {
        for (const ExchangeField &field : this->layout.fields) {
            if (isNumber(field.def))
                numberNames.push_back(field.def.name.toLatin1());
        }
    }

    // Gives 0 to every numeric field the values leave unfilled: named with a
    // null, or not named (then added after the others, in the layout's order).
    void fillNumbers(ExchangeValues &values) const
    {
        const size_t given = values.size();
        for (const QByteArray &name : numberNames) {
            bool named = false;
            for (size_t i = 0; i < given && !named; ++i) {
                named = qstricmp(values[i].first, name.constData()) == 0;
                if (named && values[i].second.isNull())
                    values[i].second = qint64(0);
            }
            if (!named)
                values.emplace_back(name.constData(), qint64(0));
        }
    }

    sql::Connection &connection;
    ExchangeLayout layout;
    std::vector<QByteArray> numberNames;         // of the layout's N and F fields
    std::map<QString, FileStatement> statements; // by file name
};

ExchangeWriter::ExchangeWriter(sql::Connection &connection, ExchangeLayout layout)
    : d(std::make_unique<Private>(connection, std::move(layout)))
{
}

ExchangeWriter::~ExchangeWriter() = default;

void ExchangeWriter::write(const QString &fileName, const data::MemTable &table, const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    int row = rows.front();
    try {
        // The statements of the rows join the change: its lock is taken once
        // and the file's count is written once, at the commit.
        sql::TableChange change(d->connection, fileName);
        auto it = d->statements.end();
        for (int next : rows) {
            row = next;
            ExchangeValues values = d->layout.values(table, row);
            d->fillNumbers(values);
            if (it == d->statements.end()) {
                it = d->statements.find(fileName);
                if (it == d->statements.end())
                    it = d->statements.try_emplace(fileName, d->connection, fileName, d->layout, values).first;
            }
            FileStatement &statement = it->second;
            sql::bind(statement.query, statement.fields, [&](size_t i) { return values[i].second; });
            statement.query.execute();
        }
        row = -1;
        change.commit();
    } catch (const qz::Error &error) {
        if (row < 0)
            throw ExchangeWriteError(error.message());
        throw ExchangeWriteError(d->layout.documentName(table, row) + QStringLiteral(": ") + error.message());
    }
}

void ExchangeWriter::append(const QString &fileName, const data::MemTable &table, int row)
{
    write(fileName, table, {row});
}

} // namespace documents
