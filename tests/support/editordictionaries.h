#pragma once

// What the fixtures of the year-table editors put in a program's
// dictionaries: the recipients of the office network and the code lists.

#include "fixtures/folderbuilder.h"

#include <QtGlobal>

#include <vector>

namespace data {
class MemTable;
}

namespace testsupport {

// A recipient `kpol` of KVK 350 at network level 2 in district office `vtrv`
// of office `utrv`, named "Unit": a row of the network table (FPO).
fixtures::Row networkRecipient(const char *kpol, const char *utrv, const char *vtrv);

// Fills `table` with the codes in the integer field `field`, each named
// "Назва " and its code in Namek, and makes the first current.
void fillCodes(data::MemTable &table, const char *field, const std::vector<qint64> &codes);

} // namespace testsupport
