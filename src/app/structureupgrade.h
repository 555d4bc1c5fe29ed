#pragma once

#include "platform/dbf/fielddef.h"

class QString;

namespace app {

// Brings an existing table to a layout of common/tablelayouts.h:
//
//     UpgradeDbfStructure(qz::resolvePath(program, QStringLiteral("URZB.DBF")), UrzbFieldList());
//     UpgradeDbfStructureCp(qz::resolvePath(program, QStringLiteral("QZ.DBF")), QzFieldList(), 101);
//
// A table keeps its file when it has exactly the listed fields, whatever
// their order and the letter case of their names. Otherwise it is rebuilt:
// a table of the same name with the extension ".qz" is written beside it
// with the listed fields in their order and the layout's code page, holding
// every record not marked deleted, each listed field filled from the old
// field of that name. Characters 141-160 of an old NAZ go to NAZ1 and those of
// NAP to NAP1 where the layout has that field. The old file is then kept in
// the folder "bak" beside it (made when missing) under its own name (a second
// name of the same file where the file system allows, else a copy), and the
// new one renamed over it. The layout is first read without a lock; a
// rebuild takes the table's lock (app::TableLock, which waits a while for
// another program's), reads the table again and holds the lock to the
// rename, so of programs started together one rebuilds and the others find
// the new layout.
//
// A field unchanged in definition (and, for text, in code page) is copied
// byte for byte; any other value must come through whole: text within the
// new width and code page, numbers within the new width and decimals, a
// change of type only where nothing is lost, characters 141-160 only into an
// empty NAZ1 or NAP1. A value that does not stops the rebuild.
//
// Both return true when the table was rebuilt and false when it already had
// the layout. Any failure (a value that does not fit, a table another program
// holds, a file that cannot be read or written) throws qz::Error naming the
// file and, for a value, the record and the field; the table is then left as
// it was and no ".qz" file remains.

// The layout's code page 201 (or 1251) marks the table 0xC9, anything else
// 0x65.
bool UpgradeDbfStructure(const QString &path, const dbf::FieldList &fieldList);
// The code page given apart, overriding the list's.
bool UpgradeDbfStructureCp(const QString &path, const dbf::FieldList &fieldList, int codePage);

namespace testhooks {
// Called after each step of a rebuild: 1 the new table written and flushed
// beside the old one, 2 the old file copied into bak. An exception it throws
// fails the rebuild at that point.
extern void (*afterUpgradeStep)(int step);
} // namespace testhooks

} // namespace app
