#pragma once

#include "estimate_change_registers/changefixture.h"

#include "support/recordingmessages.h"

#include <QString>

#include <map>
#include <vector>

namespace protocoltests {

using Fields = std::map<QString, QString>;

// The work tables of the deviation protocols.
inline const QString kAnnualTable = QStringLiteral("ZmChRTmp.dbf");
inline const QString kMonthlyTable = QStringLiteral("ZmChMTmp.dbf");

// A row of the notice "12" of 05.03.2025 of KVK 350 in programme 3501010
// (KFK 10): the notice's own (KPOL, UTRV and VTRV 0) unless `values` name a
// unit, with the values named over these.
Fields protocolRow(const Fields &values);

// A program folder of the change registers with the state budget
// (BudgetKind "ДБ") or a local one ("МБ"), a work table filled by the test.
class ProtocolFolder {
public:
    explicit ProtocolFolder(const QString &budgetKind = QStringLiteral("ДБ"));

    common::Tdm &dm() { return folder.dm(); }
    void addAnnualRows(const std::vector<Fields> &rows);
    void addMonthlyRows(const std::vector<Fields> &rows);

    changetests::ChangeFolder folder;
    testsupport::RecordingMessages messages;
};

} // namespace protocoltests
