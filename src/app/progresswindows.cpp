#include "app/progresswindows.h"

#include "platform/core/clock.h"
#include "platform/ui/ontoppanels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace common;

namespace {

constexpr Qt::WindowFlags kGaugeFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void showCentred(QWidget *window)
{
    if (!window->isVisible())
        centreOnScreen(window);
    window->show();
}

// "Залишилось hh год. nn хв. ss сек." for a duration in milliseconds.
QString remainingTimeText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("Залишилось %1 год. %2 хв. %3 сек.")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TfrmGauge::TfrmGauge(QWidget *parent)
    : QWidget(parent, kGaugeFlags)
{
    setObjectName(QStringLiteral("frmGauge"));
    setFixedSize(360, 79);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

TfrmGauge1::TfrmGauge1(QWidget *parent)
    : QWidget(parent, kGaugeFlags)
{
    setObjectName(QStringLiteral("frmGauge1"));
    setFixedSize(444, 80);

    Header = new QLabel(this);
    Header->setObjectName(QStringLiteral("Header"));
    Header->setAlignment(Qt::AlignCenter);

    Variable = new QLabel(this);
    Variable->setObjectName(QStringLiteral("Variable"));

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(true);
    pb->setFormat(QStringLiteral("%p%"));

    Elaps = new QLabel(this);
    Elaps->setObjectName(QStringLiteral("Elaps"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(1);
    layout->addWidget(Header);
    layout->addWidget(Variable);
    layout->addWidget(pb);
    layout->addWidget(Elaps);
}

GaugeWindows::GaugeWindows(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&qz::now)),
      m_gauge(std::make_unique<TfrmGauge>()),
      m_gauge1(std::make_unique<TfrmGauge1>())
{
    ui::addOnTopPanel(m_gauge.get());
    ui::addOnTopPanel(m_gauge1.get());
}

GaugeWindows::~GaugeWindows() = default;

void GaugeWindows::ShowGauge(int, int, int, const QString &text)
{
    m_gauge->Memo1->clear();
    m_gauge->Memo1->appendPlainText(text);
    showCentred(m_gauge.get());
    QCoreApplication::processEvents();
}

void GaugeWindows::AddGaugeLine(const QString &text)
{
    m_gauge->Memo1->appendPlainText(text);
    QCoreApplication::processEvents();
}

void GaugeWindows::HideGauge()
{
    m_gauge->close();
    QCoreApplication::processEvents();
}

void GaugeWindows::ShowGauge1(int minimum, int maximum, int step, const QString &header)
{
    QProgressBar *bar = m_gauge1->pb;
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(minimum);
    m_step = step;
    m_gauge1->Header->setText(header);
    m_start = m_clock();
    m_gauge1->Elaps->clear();
    showCentred(m_gauge1.get());
    QCoreApplication::processEvents();
}

void GaugeWindows::StepGauge1(const QString &item)
{
    m_gauge1->Variable->setText(item);

    // QProgressBar ignores a value out of its range, so the step is clamped.
    QProgressBar *bar = m_gauge1->pb;
    const qint64 next = qint64(bar->value()) + m_step;
    bar->setValue(int(std::clamp<qint64>(next, bar->minimum(), bar->maximum())));

    const int position = bar->value();
    if (position > 5) {
        // elapsed × left / position, split so that the product cannot overflow.
        const qint64 elapsed = std::max<qint64>(m_start.msecsTo(m_clock()), 0);
        const qint64 left = qint64(bar->maximum()) - position;
        const qint64 remaining = elapsed / position * left + elapsed % position * left / position;
        m_gauge1->Elaps->setText(remainingTimeText(remaining));
    }
    QCoreApplication::processEvents();
}

void GaugeWindows::HideGauge1()
{
    m_gauge1->close();
    QCoreApplication::processEvents();
}

} // namespace app
