#pragma once

#include "estimates/estimatefixture.h"

#include "platform/report/pages.h"
#include "support/laidouttexts.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace estimatetests {

// An estimate folder of a state budget ("ДБ", NameR set) with the templates
// of the check work tables, the previews its procedures show recorded.
class CheckFolder : public EstimateFolder {
public:
    CheckFolder();
    ~CheckFolder();

    // The special-fund schedule of the year: rows of KVK, KPK, income code, S1.
    void addSpecialFundSchedule(const std::vector<fixtures::Row> &rows);
    // A work table written directly into the job folder, each row's fields by
    // name.
    void addWorkTable(const QString &name, const std::vector<std::map<QString, QString>> &rows);

    // The state budget, or a local one of the classifier ("ПКВМБ", "ТКВМБ").
    void setBudget(const QString &kind, const QString &vidB);

    std::vector<report::LaidOutDocument> previews;
};

// The unit's row (unitRow) of the economic code and row code with the values
// given over its own.
fixtures::Row checkRow(int kekv, int sk, const std::map<QString, QString> &values);

using testsupport::linesOf;
using testsupport::textOf;

// How many times the band printed.
int bandCount(const report::LaidOutDocument &document, const QString &band);

} // namespace estimatetests
