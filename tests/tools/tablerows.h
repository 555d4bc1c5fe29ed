#pragma once

#include "platform/dbf/dbftable.h"

#include <QHash>
#include <QString>

#include <vector>

namespace testsupport {

// The records of a table, each as its field names (upper case) and texts.
inline std::vector<QHash<QString, QString>> tableRows(const QString &path)
{
    const dbf::DbfTable table(path);
    std::vector<QHash<QString, QString>> rows;
    for (auto scan = table.scan(); scan.next();) {
        QHash<QString, QString> row;
        for (int f = 0; f < int(table.header().fields.size()); ++f)
            row.insert(table.header().fields[size_t(f)].name.toUpper(), scan.record().text(f));
        rows.push_back(row);
    }
    return rows;
}

} // namespace testsupport
