#pragma once

#include "period_plans/planfixture.h"

#include "platform/report/pages.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace plantests {

// Records the previews instead of showing them.
struct RecordedPreviews {
    RecordedPreviews();
    ~RecordedPreviews();
    std::vector<report::LaidOutDocument> documents;
};

// A plan folder of a state budget with the templates of the consolidated
// reports, the spending units 230021 (office 26), 230022 (27), 610021 and
// 610022 (26) of "fpo.dbf" and the offices 26 01, 26 02 and 27 01 of NDI's
// "Utrv.Dbf"; NameR "Міністерство випробувань".
class PlanPrintTest : public ::testing::Test {
protected:
    PlanPrintTest();

    // The dictionary copies left in the program folder.
    QStringList dictionaryCopies() const;

    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    RecordedPreviews previews;
};

// The row with its district.
fixtures::Row inDistrict(fixtures::Row row, int vtrv);

} // namespace plantests
