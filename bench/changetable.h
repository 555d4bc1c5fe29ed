#pragma once

#include <QString>

struct sqlite3;

// A generated change table "Zminv_26.dbf" of the change registers'
// benchmarks: `rows` change rows of units by 50, annual rows (SK 10) with
// their funds and plan rows (SK 11) with their months, one row in 97 removed
// (KVK 0), a certificate ("Д-<n>") a hundred rows.
void writeChangeTable(const QString &path, int rows);

// A generated network of recipients "Fpo.dbf" of `recipients` units of KVK
// 350 from KPOL 350000 on, offices 26 and 27 by turns.
void writeNetworkTable(const QString &path, int recipients);

// The rows of the change table at `path` in the native table "zminv" of
// `native`, each column of the kind the DBF module gives (see bench_sql.cpp).
void copyChangeTable(sqlite3 *native, const QString &path);
// The same for any DBF table, into the native table `name`.
void copyDbfTable(sqlite3 *native, const QString &path, const QString &name);
