#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/online_monitor.h"

namespace vantle {

class Prompts;

// The online monitor as it sits on a window: polls on a Qt timer, keeps its window on top on
// request and lets a control of the borderless window drag it.
class TOnlineMonitor : public QObject, public PollTimer {
    Q_OBJECT
public:
    // owner must be a top-level window. addresses may be null for the system's own list.
    TOnlineMonitor(QWidget* owner, Prompts& prompts, AddressSource* addresses = nullptr);
    ~TOnlineMonitor() override;

    bool Online() const { return m_core->Online(); }
    QString IP() const { return QString::fromStdString(m_core->IP()); }
    OnlineMonitor& Core() { return *m_core; }

    uint32_t DispatchInterval() const { return m_core->DispatchInterval(); }
    void SetDispatchInterval(uint32_t periodMs) { m_core->SetDispatchInterval(periodMs); }

    bool StayOnTop() const { return m_stayOnTop; }
    // Topmost or ordinary, keeping position and size and without activating the window.
    void SetStayOnTop(bool onTop);

    void SetDragControl(QWidget* control);
    void SetDragAnywhere(bool anywhere);

    bool PollTimerActive() const { return m_timer.isActive(); }

    // PollTimer, driven by the core monitor.
    void Start(uint32_t periodMs) override;
    void Stop() override;

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    QTimer m_timer;
    std::unique_ptr<AddressSource> m_ownAddresses;
    std::unique_ptr<OnlineMonitor> m_core;
    QPointer<QWidget> m_dragControl;
    bool m_dragAnywhere = false;
    bool m_stayOnTop = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

}  // namespace vantle
