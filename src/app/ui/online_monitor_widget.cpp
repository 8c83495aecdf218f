/*
 * Connects the core OnlineMonitor to a top-level window. A QTimer serves as the core's poll timer:
 * the core calls Start and Stop, and each timeout calls Poll. Each change the core reports is
 * emitted again as the Qt signal Changed. The class also switches the window's stay-on-top flag
 * without moving or activating it. As an event filter it drags the window from a chosen control,
 * or from anywhere on it, preferring the window manager's own move. Drag state in m_dragging and
 * m_dragOffset carries from press to move to release.
 */
#include "app/ui/online_monitor_widget.h"

#include <QMouseEvent>
#include <QWindow>
#include <stdexcept>

namespace vantle {

TOnlineMonitor::TOnlineMonitor(QWidget* owner, Prompts& prompts, AddressSource* addresses)
    : QObject(owner), m_owner(owner) {
    // Window flags and moves are applied to m_owner, so anything but a top-level window is refused
    // before any member is built.
    if (owner == nullptr || !owner->isWindow()) {
        throw std::runtime_error("Component must be owner by TForm");
    }
    if (addresses == nullptr) {
        // m_ownAddresses is declared before m_core, so this fallback list is destroyed after the
        // core built on it.
        m_ownAddresses = std::make_unique<HostAddresses>();
        addresses = m_ownAddresses.get();
    }
    m_timer.setTimerType(Qt::CoarseTimer);
    // The lambda reads m_core, which is assigned below; timeouts only arrive from the event loop
    // after Start, by which point the constructor has finished.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_core->Poll(); });
    m_core = std::make_unique<OnlineMonitor>(*addresses, *this, prompts);
    m_core->OnChanged = [this](OnlineMonitor&) { emit Changed(); };
}

TOnlineMonitor::~TOnlineMonitor() {
    // The timer is stopped first so no Poll reaches the core while it is being destroyed; the
    // QPointer is null if the drag control was already deleted.
    m_timer.stop();
    if (m_dragControl) {
        m_dragControl->removeEventFilter(this);
    }
}

void TOnlineMonitor::Start(uint32_t periodMs) {
    // QTimer takes an int, so a huge period such as 4294967295 is clamped to 2147483647 instead of
    // wrapping to a negative value.
    m_timer.start(static_cast<int>(std::min<uint32_t>(periodMs, INT32_MAX)));
}

void TOnlineMonitor::Stop() {
    m_timer.stop();
}

void TOnlineMonitor::SetStayOnTop(bool onTop) {
    m_stayOnTop = onTop;
    // Returns early only when the native window exists and already has the wanted flag; before
    // creation the flag is set anyway and takes effect when the window is first shown.
    if (m_owner->testAttribute(Qt::WA_WState_Created) &&
        m_owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Changing a window flag re-creates the native window hidden; show it again where it was,
    // without taking the focus from whatever the user is doing.
    const bool visible = m_owner->isVisible();
    const QRect geometry = m_owner->geometry();
    m_owner->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        // The previous attribute is saved and restored, so only this re-show skips activation.
        const bool noActivate = m_owner->testAttribute(Qt::WA_ShowWithoutActivating);
        m_owner->setAttribute(Qt::WA_ShowWithoutActivating, true);
        m_owner->setGeometry(geometry);
        m_owner->show();
        m_owner->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
}

void TOnlineMonitor::SetDragControl(QWidget* control) {
    if (m_dragControl) {
        m_dragControl->removeEventFilter(this);
    }
    m_dragControl = control;
    // Choosing a control clears m_dragAnywhere, so events on the owner stop counting as drag
    // events even though its filter stays installed.
    m_dragAnywhere = false;
    if (control != nullptr) {
        control->installEventFilter(this);
    }
}

void TOnlineMonitor::SetDragAnywhere(bool anywhere) {
    m_dragAnywhere = anywhere;
    if (anywhere) {
        m_owner->installEventFilter(this);
    } else {
        m_owner->removeEventFilter(this);
    }
}

bool TOnlineMonitor::eventFilter(QObject* watched, QEvent* event) {
    const bool dragArea = (m_dragAnywhere && watched == m_owner) || (watched == m_dragControl.data());
    if (!dragArea) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                break;
            }
            // Let the window manager move the window where it can; otherwise move it ourselves.
            QWindow* window = m_owner->windowHandle();
            // When the platform takes over the move, the press is consumed and no manual drag
            // state is kept.
            if (window != nullptr && window->startSystemMove()) {
                return true;
            }
            m_dragging = true;
            // Example: cursor at (500,300) with the frame at (400,250) gives an offset of
            // (100,50); each later move puts the frame at the cursor minus (100,50).
            m_dragOffset = mouse->globalPosition().toPoint() - m_owner->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                m_owner->move(mouse->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A release ends a manual drag and is consumed. Other buttons, and moves or releases
            // outside a drag, go to the base filter.
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantle
