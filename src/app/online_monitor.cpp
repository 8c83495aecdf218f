/*
 * Polls the host addresses on its timer and keeps the online state and address. OnChanged is
 * called only when the online state flips.
 */
#include "app/online_monitor.h"

#include "app/error_report.h"

namespace vantle {

OnlineMonitor::OnlineMonitor(AddressSource& addresses, PollTimer& timer, Prompts& prompts)
    : m_addresses(addresses), m_timer(timer), m_prompts(prompts) {
    // Polling starts at construction, with the default interval.
    m_timer.Start(m_interval);
}

void OnlineMonitor::Poll() {
    Guarded(m_prompts, [this] {
        std::string result;
        for (const std::string& address : m_addresses.Ipv4Addresses()) {
            result = address;  // the last address of the list wins
        }
        m_ip = result;
        const bool wasOnline = m_online;
        m_online = !m_ip.empty() && m_ip != "127.0.0.1";
        if (m_online != wasOnline && OnChanged) {
            OnChanged(*this);
        }
    });
}

void OnlineMonitor::SetDispatchInterval(uint32_t periodMs) {
    if (periodMs == m_interval) {
        return;
    }
    m_interval = periodMs;
    // Stopping before the restart lets a new period take effect at once.
    m_timer.Stop();
    if (m_interval != 0) {
        m_timer.Start(m_interval);
    }
}

}  // namespace vantle
