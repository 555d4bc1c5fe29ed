#pragma once

#include "common/gaugeservice.h"

#include <QStringList>

namespace testsupport {

// Stands in for the progress windows: records every call as one line,
// "ShowGauge: text", "AddGaugeLine: text", "HideGauge",
// "ShowGauge1 minimum..maximum step N: header", "StepGauge1: item",
// "HideGauge1".
class RecordingGauge : public common::GaugeService {
public:
    void ShowGauge(int, int, int, const QString &text) override { calls << QStringLiteral("ShowGauge: ") + text; }
    void AddGaugeLine(const QString &text) override { calls << QStringLiteral("AddGaugeLine: ") + text; }
    void HideGauge() override { calls << QStringLiteral("HideGauge"); }
    void ShowGauge1(int minimum, int maximum, int step, const QString &header) override
    {
        calls << QStringLiteral("ShowGauge1 %1..%2 step %3: %4").arg(minimum).arg(maximum).arg(step).arg(header);
    }
    void StepGauge1(const QString &item) override { calls << QStringLiteral("StepGauge1: ") + item; }
    void HideGauge1() override { calls << QStringLiteral("HideGauge1"); }

    QStringList calls;
};

} // namespace testsupport
