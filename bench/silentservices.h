#pragma once

#include "common/gaugeservice.h"
#include "platform/ui/messageservice.h"

#include <array>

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

// Messages that nobody sees: every question is answered no, every choice
// with the first button.
class NoMessages : public ui::MessageService {
public:
    void error(const QString &, const QString &) override { }
    void message(const QString &, const QString &) override { }
    bool question(const QString &, const QString &) override { return false; }
    int choose(const QString &, const QString &, ui::MessageIcon, const std::array<ui::ChoiceButton, 3> &) override
    {
        return 0;
    }
};
