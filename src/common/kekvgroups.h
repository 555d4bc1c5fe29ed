#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace common {

// Detailed economic codes gathered into the groups a protocol compares: a
// group's code, the single codes it takes and its ranges (both ends
// included). A table lists the groups in the order their lines are formed;
// each user keeps its own table and hands it in.
//
//     const KekvGroup salaries{2110, {}, {{2111, 2112}}};
//     groupOf(table, 2112);                       // the group 2110
//     const KekvSelection s = kekvSelection(salaries);
//     // s.condition: "(Kekv between :pa1Kekv and :pa2Kekv)"
//     // s.bounds:    {"pa1Kekv", 2111}, {"pa2Kekv", 2112}
struct KekvRange {
    int from = 0;
    int to = 0;
};

struct KekvGroup {
    int code = 0;
    std::vector<int> codes;
    std::vector<KekvRange> ranges;

    bool contains(int kekv) const;
};

// The first group of the table that takes the code; nullptr for none.
const KekvGroup *groupOf(const std::vector<KekvGroup> &table, int kekv);

// The selection of a group's rows in a statement: its condition on the
// column, the ranges first, then the single codes, each bound as a named
// parameter; `bounds` gives every parameter's name (without ':') and value.
struct KekvSelection {
    QString condition;
    std::vector<std::pair<QString, int>> bounds;
};
KekvSelection kekvSelection(const KekvGroup &group, const QString &column = QStringLiteral("Kekv"));

} // namespace common
