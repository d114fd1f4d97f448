#pragma once

// What the GUI benchmarks share: timing a step until a widget has painted after it, and the
// median of the rounds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }

    // Runs the step and waits until the widget has painted after it; nanoseconds.
    qint64 time(const std::function<void()> &step)
    {
        QCoreApplication::processEvents();
        m_painted = false;
        QElapsedTimer timer;
        timer.start();
        step();
        // A step that changes nothing visible still ends in one paint.
        m_viewport->update();
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return timer.nsecsElapsed();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_viewport;
    bool m_painted = false;
};

inline double medianMs(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return (n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2) / 1e6;
}
