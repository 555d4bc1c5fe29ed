#pragma once

class QString;

namespace common {

// The progress windows as logic code sees them. Start-up, the report formings
// and the deletion in the document register report through this interface;
// the program passes GaugeWindows, tests a recorder. The program's windows
// step aside by themselves whenever a modal window, a message, a question or
// a preview opens: a forming need not hide them before it asks or shows.
//
//     gauge.ShowGauge(0, 0, 0, QStringLiteral("Завантаження довідників..."));
//     gauge.AddGaugeLine(QStringLiteral("Бюджети"));
//     gauge.HideGauge();
//
//     gauge.ShowGauge1(0, rows, 1, QStringLiteral("Видалення документів"));
//     for (...) gauge.StepGauge1(number);
//     gauge.HideGauge1();
class GaugeService {
public:
    virtual ~GaugeService() = default;

    // The list of messages: clears it and shows text as its first line.
    // minimum, maximum and step are not used.
    virtual void ShowGauge(int minimum, int maximum, int step, const QString &text) = 0;
    virtual void AddGaugeLine(const QString &text) = 0;
    // Harmless when the window is hidden.
    virtual void HideGauge() = 0;

    // The progress bar: starts a run from minimum to maximum in steps of step
    // under header; the run's clock starts here.
    virtual void ShowGauge1(int minimum, int maximum, int step, const QString &header) = 0;
    // Shows item, advances the bar by one step and, once past the fifth
    // position, the estimated remaining time.
    virtual void StepGauge1(const QString &item) = 0;
    virtual void HideGauge1() = 0;
};

} // namespace common
