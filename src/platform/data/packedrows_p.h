#pragma once

// Not public API: the data of PackedRows.

#include "platform/data/memrow_p.h"
#include "platform/data/packedrows.h"

#include <QString>

namespace data {

class PackedRows::Private {
public:
    Private(const QString &name, std::vector<MemField> newFields)
        : tableName(name),
          fields(std::move(newFields)),
          builder(fields.size())
    {
    }

    // A value converted to its field's kind; throws MemTableError.
    QVariant converted(size_t field, const QVariant &value) const;

    QString tableName;
    std::vector<MemField> fields;
    MemRowBuilder builder; // the row being built
    RowBlocks blocks;      // the words of the rows
    std::vector<MemRow> rows;
};

} // namespace data
