#pragma once

// The moves a window makes on the caches it opens on: a cache that was never
// loaded (closed) is passed over instead of failing the opening.
//
//     data::moveFirst(dm.dxMemR_ZPK); // a new row
//     data::locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), row.fieldValue(u"KEKV")); // a stored one

class QString;
class QVariant;

namespace data {

class MemTable;

// The cache moved to its first row; a closed or empty one is left alone.
void moveFirst(MemTable &table);
// The first row whose `field` holds `value` made current, as MemTable::locate
// finds it; false, and no move, for a miss or a closed cache.
bool locateIn(MemTable &table, const QString &field, const QVariant &value);

} // namespace data
