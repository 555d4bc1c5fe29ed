#include "common/documents/exchangewriter.h"

#include "common/letterforms.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/rowwriter.h"
#include "platform/sql/tablechange.h"

#include <optional>

namespace documents {

namespace {

bool isNumber(const dbf::FieldDef &field)
{
    return field.type == 'N' || field.type == 'F';
}

bool convertsLetters(const ExchangeLayout &layout, const QString &name)
{
    for (const ExchangeField &field : layout.fields) {
        if (field.def.name == name)
            return field.convertLetters;
    }
    return false;
}

// The fields the values name, in their order, each bound as it is (a text
// through the letter routine where the layout says).
sql::RowFields fieldsOf(const ExchangeLayout &layout, const ExchangeValues &values)
{
    sql::RowFields fields;
    for (const auto &[name, value] : values) {
        const QString column = QString::fromLatin1(name);
        fields.push_back({column, sql::Query::ParameterType::Auto, QVariant(),
                          convertsLetters(layout, column) ? common::ToOemLetters : sql::RowField::TextConversion()});
    }
    return fields;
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

    // Where the values name each of the layout's numeric fields (-1 where
    // they do not): found once, as every row names the same fields.
    std::vector<int> numberPlaces(const ExchangeValues &values) const
    {
        std::vector<int> places;
        for (const QByteArray &name : numberNames) {
            int place = -1;
            for (size_t i = 0; i < values.size() && place < 0; ++i) {
                if (qstricmp(values[i].first, name.constData()) == 0)
                    place = int(i);
            }
            places.push_back(place);
        }
        return places;
    }

    // Gives 0 to every numeric field the values leave unfilled: named with a
    // null, or not named (then added after the others, in the layout's order).
    void fillNumbers(ExchangeValues &values, const std::vector<int> &places) const
    {
        for (size_t n = 0; n < numberNames.size(); ++n) {
            if (places[n] < 0)
                values.emplace_back(numberNames[n].constData(), qint64(0));
            else if (QVariant &value = values[size_t(places[n])].second; value.isNull())
                value = qint64(0);
        }
    }

    sql::Connection &connection;
    ExchangeLayout layout;
    std::vector<QByteArray> numberNames; // of the layout's N and F fields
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
        // The rows go straight into the records of one change of the file:
        // its lock is taken once and its header written once, at the commit.
        sql::TableChange change(d->connection, fileName);
        std::optional<sql::RowWriter> writer;
        std::vector<int> numbers;
        for (int next : rows) {
            row = next;
            ExchangeValues values = d->layout.values(table, row);
            if (!writer)
                numbers = d->numberPlaces(values);
            d->fillNumbers(values, numbers);
            if (!writer)
                writer.emplace(change, fieldsOf(d->layout, values));
            writer->append([&values](size_t i) { return std::move(values[i].second); });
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
