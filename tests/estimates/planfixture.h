#pragma once

#include "estimatefixture.h"

#include <QStringList>

namespace estimatetests {

// The templates the consolidated plan copies ("Zzdbm.Dbf", "ZKpk.Dbf" of
// NDI), the network "fpo.dbf" and the offices "Utrv.Dbf" of NDI.
void addPlanFiles(EstimateFolder &folder);

// A plan row: the codes, the row code, the year amount and, by month from
// January, the months given.
struct PlanRow {
    int kvk;
    int kpol;
    int utrv;
    int vtrv;
    qint64 kpk;
    qint64 kfk;
    int kekv;
    int sk;
    QString year;
    QStringList months = {};
};
fixtures::Row planRow(const PlanRow &row);

} // namespace estimatetests
