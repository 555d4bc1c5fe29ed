#pragma once

#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace testsupport {

// A small table for a test: the fields, and rows of values as text in field
// order (a shorter row leaves the rest blank).
void makeTable(const QString &path, const std::vector<dbf::FieldDef> &fields, const std::vector<QStringList> &rows,
               unsigned char languageByte = dbf::kLanguageByte866);

// `layout` with its field `name` `width` wide: a table another program
// widened past the program's layout.
dbf::FieldList widened(dbf::FieldList layout, QStringView name, int width);

// The bytes of a text in code page 1251, as the settings file holds it.
QByteArray cp1251(const char *utf8);

} // namespace testsupport
