#pragma once

#include "estimates/estimatefixture.h"

#include "estimates/core/estimateregister.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <vector>

namespace estimatetests {

// A state budget of KVK 350 (classifier "ДБ") at network level 2 of office
// 26, whose network holds recipients 350021 (VTRV 1) and 350022; office 27
// holds 350021 too. The dictionaries know KPK 3501010 and 3501020, KEKV 2210
// and 2240, offices 26 and 27. The year table of kind 1 holds, as stored
// rows: recipient 350021 of office 26, KPK 3501010, KEKV 2210, SK 10, SUTVG
// 100; the same of office 27 with SUTVG 200; a plan row of office 26, SK 11,
// SUTVR 50. All are loaded into the working table.
class EditorFolder {
public:
    // The settings and the dictionaries of the editors in a data module over
    // the folder (a program of its own on it), the KEKV dictionary holding
    // `kekvCodes`; the year table of kind 1 loaded into the working table
    // (its progress shown on `gauge`).
    static void prepare(common::Tdm &dm, const std::vector<qint64> &kekvCodes, testsupport::RecordingGauge &gauge);

    EditorFolder();

    common::Tdm &dm() { return folder.dm(); }
    // Makes the working row of office `utrv` and SK `sk` current.
    void goToRow(qint64 utrv, qint64 sk);

    EstimateFolder folder;
    estimates::EstimateRegister reg{folder.dm()};
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

} // namespace estimatetests
