/*
 * Supplies dictionary content for the editor tests, as a row of text cells or as the whole content
 * of an in-memory table.
 */
#include "support/editordictionaries.h"

#include "platform/data/memtable.h"

#include <QString>
#include <QVariant>

namespace testsupport {

fixtures::Row networkRecipient(const char *kpol, const char *utrv, const char *vtrv)
{
    // The cells go by position, so their order has to follow the table's columns; `utrv` stands
    // twice, as the third and the seventh cell.
    return {QString(),
            QStringLiteral("350"),
            QString::fromLatin1(utrv),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QString::fromLatin1(kpol),
            QString::fromLatin1(utrv),
            QString::fromLatin1(vtrv),
            QStringLiteral("2"),
            QStringLiteral("0"),
            QStringLiteral("Unit"),
            QString(),
            QStringLiteral("Unit"),
            QString(),
            QString(),
            QStringLiteral("0")};
}

void fillCodes(data::MemTable &table, const char *field, const std::vector<qint64> &codes)
{
    std::vector<std::vector<QVariant>> rows;
    for (const qint64 code : codes)
        rows.push_back({code, QStringLiteral("Назва %1").arg(code)});
    table.replaceContent({{QString::fromLatin1(field), data::MemFieldKind::Integer}, {QStringLiteral("Namek")}}, rows);
    table.open();
    // The cursor is placed only once the new content is in and the table is open.
    table.first();
}

} // namespace testsupport
