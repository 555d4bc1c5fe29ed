#pragma once

#include <QString>
#include <QVariant>

#include <unordered_map>

namespace data {
class MemTable;
}

namespace documents {

// The indexes of the working-table fields a value table reads, each found
// once while the table keeps its fields: an export reads tens of fields a
// row. Keyed by the value table's name literals.
class ExchangeFieldIndexes {
public:
    int indexOf(const data::MemTable &table, const char *field);

private:
    struct Found {
        int index = -1;
        QString name; // as the table spells it
    };
    std::unordered_map<const char *, Found> m_found;
};

// The values of one working row as the exchange files take them: a null
// text is empty, a null number 0, a null date stays null (written blank).
//
//     const documents::ExchangeRow r(table, row, indexes);
//     return {{"KPOL", r.number("KPOL")}, {"POLUT", r.text("POLUT")}};
class ExchangeRow {
public:
    ExchangeRow(const data::MemTable &table, int row, ExchangeFieldIndexes &indexes)
        : m_table(table),
          m_row(row),
          m_indexes(indexes)
    {
    }

    // The value as the table holds it; null for a field it lacks.
    QVariant raw(const char *field) const;
    QString text(const char *field) const;
    QVariant number(const char *field) const
    {
        const QVariant value = raw(field);
        return value.isNull() ? QVariant(qint64(0)) : value;
    }
    QVariant date(const char *field) const { return raw(field); }
    qint64 integer(const char *field) const;

private:
    const data::MemTable &m_table;
    int m_row;
    ExchangeFieldIndexes &m_indexes;
};

} // namespace documents
