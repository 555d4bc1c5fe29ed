#pragma once

#include <QStringView>
#include <QtGlobal>

class QString;

namespace common {

// The rows of a subtotal of the consolidated forms: those whose programme
// code, written in seven digits padded with "0" on the left, begins with the
// first `positions` digits of the key's code written alike. The statement
// holds subtotalCondition() and binds subtotalPrefix() to :paKpk, so that the
// group of 0110160 ("01%") never takes 1010160 of department 10.
//
//     subtotalPrefix(3501010, 4) == "3501%"
//     subtotalPrefix(611010, 4)  == "0611%"
QString subtotalPrefix(qint64 kpk, int positions);

// "printf('%07d', Kpk) like :paKpk", a condition of the statement's WHERE;
// `pattern` names another parameter or a column holding the prefix.
QString subtotalCondition(QStringView pattern = u":paKpk");

} // namespace common
