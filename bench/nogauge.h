#pragma once

#include "common/gaugeservice.h"

// A progress window that shows nothing, for the cases that time a procedure
// reporting its progress.
class NoGauge : public common::GaugeService {
public:
    void ShowGauge(int, int, int, const QString &) override { }
    void AddGaugeLine(const QString &) override { }
    void HideGauge() override { }
    void ShowGauge1(int, int, int, const QString &) override { }
    void StepGauge1(const QString &) override { }
    void HideGauge1() override { }
};
