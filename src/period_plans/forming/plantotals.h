#pragma once

// The statements the consolidated plan-of-use formings share; not public
// API.

#include <QString>
#include <QStringList>

#include <vector>

namespace common {
class Tdm;
}

namespace period_plans {

// A statement of level keys over the rows: its name and the columns kpkr,
// kfkr it selects. An upper statement's keys serve only the department
// total.
struct KeyStatement {
    const char *name;
    QString columns;
    bool upper;
};

// A level key and whether an upper statement made it.
struct LevelKey {
    qint64 kpkr = 0;
    qint64 kfkr = 0;
    bool upper = false;
};

// The rows a forming reads: a table of the program folder and the
// condition that picks them, which may name :paSk and :paKekvb.
struct PlanRows {
    QString table;
    QString condition;
};

// Which statement does what, by the names the failures tell.
struct TotalNames {
    const char *department;
    const char *level;
    const char *grand;
    const char *byProgramme;
    const char *byCode;
    const char *rows;
};

// The statements that fill a report work table for one economic code of
// one row code: the level keys into "KpkTmp.Dbf", then total rows (UTRVR
// -2, SRKR 1, KPOLR 0, VTRVR 0, the largest budget, department and row code
// of the rows summed) and the rows themselves. The report's amounts are the
// sums of the rows' `amounts`, in their order; a sum its field of the report
// cannot hold throws TooLargeTotal.
class PlanTotals {
public:
    PlanTotals(common::Tdm &dm, int kekvb, int sk, QString report, QStringList reportAmounts, QStringList amounts,
               PlanRows rows, TotalNames names);

    // The keys of each statement over `from`, the statement's distinct keys
    // ascending, statement after statement; each key tells the statement
    // that made it.
    std::vector<LevelKey> insertKeys(const std::vector<KeyStatement> &statements, const PlanRows &from);

    // The department total of the key's first three digits; a row of budget
    // "0" and codes 0 when no row is in it.
    void departmentTotal(const LevelKey &key);
    // The subtotal of the key's first four digits and functional group;
    // none when no row is in it.
    void levelTotal(const LevelKey &key);
    // The grand total of the main spending unit.
    void grandTotal();
    // The programme totals, the programme and economic-code totals and the
    // rows themselves.
    void totalsAndRows();

private:
    void groupTotal(const char *name, const LevelKey &key, int positions, const QString &identity, const QString &tail);
    void insertTotal(const char *name, const QString &identity, const QString &where, const QString &tail,
                     const LevelKey *key = nullptr, int positions = 0);

    common::Tdm &m_dm;
    int m_kekvb;
    int m_sk;
    QString m_report;
    QString m_columns;
    QStringList m_reportAmounts;
    QStringList m_amounts;
    PlanRows m_rows;
    TotalNames m_names;
};

} // namespace period_plans
