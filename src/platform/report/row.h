#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace sql {
class RowSource;
}

namespace report {

// One row of a report's data as bands and hooks read it: values by field
// name in any case. A field the row does not have reads as null and prints
// empty; has() tells the two apart.
class Row {
public:
    // `fields` maps upper-cased field names to their index in `source`; both
    // outlive the row.
    Row(const sql::RowSource &source, const QHash<QString, int> &fields, int record);

    int record() const { return m_record; } // from 0
    bool has(QStringView field) const;
    QVariant value(QStringView field) const;

private:
    const sql::RowSource *m_source;
    const QHash<QString, int> *m_fields;
    int m_record;
};

} // namespace report
