#pragma once

#include <QtGlobal>

class QString;

namespace data {
class MemTable;
}

namespace common {

// Names of codes from the dictionary caches (empty when not found, "******"
// for KvkName); the caches are those of the data module, passed in.
struct NameCaches {
    const data::MemTable *tbBudgets = nullptr;
    const data::MemTable *tbKpkAll = nullptr;
    const data::MemTable *tbKpkMb = nullptr;
    const data::MemTable *tbTKpkMB = nullptr;
    const data::MemTable *tbKFK = nullptr;
    const data::MemTable *tbKvkMb = nullptr;
};
QString BudgetName(const NameCaches &caches, const QString &budgetCode);
QString KpkName(const NameCaches &caches, qint64 kpk, const QString &budgetCode);
QString KfkName(const NameCaches &caches, qint64 kfk);
QString ClassificationName(const NameCaches &caches, qint64 kpk, qint64 kfk, const QString &budgetCode);
QString KvkName(const NameCaches &caches, qint64 kvk, const QString &budgetCode);

} // namespace common
