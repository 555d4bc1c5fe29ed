#pragma once

#include "common/gaugeservice.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace app {

// The list-of-messages window: borderless, on top, centred, 360 × 79, one
// read-only memo `Memo1`.
class TfrmGauge : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGauge(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
};

// The progress-bar window: borderless, on top, centred, 444 × 80, with the
// header `Header`, the current item `Variable`, the bar `pb` (showing its
// percentage) and the remaining-time line `Elaps`.
class TfrmGauge1 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGauge1(QWidget *parent = nullptr);

    QLabel *Header;
    QLabel *Variable;
    QProgressBar *pb;
    QLabel *Elaps;
};

// The program's progress windows. Both are created hidden with the service
// and live as long as it does (the whole run). Every call lets pending events
// run so that the windows repaint while the caller keeps working. A window
// hides itself as a modal window, a message or a preview opens
// (ui::addOnTopPanel), and shows again at the next ShowGauge / ShowGauge1.
class GaugeWindows : public common::GaugeService {
public:
    using Clock = std::function<QDateTime()>;

    // clock gives "now" for the remaining time; by default qz::now().
    explicit GaugeWindows(Clock clock = {});
    ~GaugeWindows() override;
    GaugeWindows(const GaugeWindows &) = delete;
    GaugeWindows &operator=(const GaugeWindows &) = delete;

    void ShowGauge(int minimum, int maximum, int step, const QString &text) override;
    void AddGaugeLine(const QString &text) override;
    void HideGauge() override;

    void ShowGauge1(int minimum, int maximum, int step, const QString &header) override;
    // The remaining time is elapsed × (maximum − position) / position, shown as
    // "Залишилось hh год. nn хв. ss сек."; hours keep counting past 24
    // ("Залишилось 27 год. ...") and fractions of a second are dropped. The bar
    // stops at its maximum.
    void StepGauge1(const QString &item) override;
    void HideGauge1() override;

    TfrmGauge *frmGauge() const { return m_gauge.get(); }
    TfrmGauge1 *frmGauge1() const { return m_gauge1.get(); }

private:
    Clock m_clock;
    std::unique_ptr<TfrmGauge> m_gauge;
    std::unique_ptr<TfrmGauge1> m_gauge1;
    QDateTime m_start;
    int m_step = 1;
};

} // namespace app
