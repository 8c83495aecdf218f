#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantle {

class Prompts;

// The host's own IPv4 addresses, in the order the system lists them.
class AddressSource {
public:
    virtual ~AddressSource() = default;
    virtual std::vector<std::string> Ipv4Addresses() = 0;
};

// The periodic timer that drives the polls; the Qt layer gives a QTimer, tests a fake.
class PollTimer {
public:
    virtual ~PollTimer() = default;
    virtual void Start(uint32_t periodMs) = 0;
    virtual void Stop() = 0;
};

// Decides at a fixed period whether the computer is online and under which address.
// Online means: the last of the host's own IPv4 addresses exists and is not 127.0.0.1.
class OnlineMonitor {
public:
    static constexpr uint32_t kDefaultInterval = 1000;

    OnlineMonitor(AddressSource& addresses, PollTimer& timer, Prompts& prompts);

    // One poll; errors (also from the OnChanged handler) are reported and polling goes on.
    void Poll();

    bool Online() const { return m_online; }
    const std::string& IP() const { return m_ip; }

    uint32_t DispatchInterval() const { return m_interval; }
    // 0 stops polling; an unchanged value leaves the running timer alone.
    void SetDispatchInterval(uint32_t periodMs);

    // Raised only when Online flips; a new address while Online stays the same raises nothing.
    std::function<void(OnlineMonitor&)> OnChanged;

private:
    AddressSource& m_addresses;
    PollTimer& m_timer;
    Prompts& m_prompts;
    uint32_t m_interval = kDefaultInterval;
    bool m_online = false;
    std::string m_ip;
};

// The system's own addresses: getifaddrs, interfaces that are up, IPv4 only.
class HostAddresses : public AddressSource {
public:
    std::vector<std::string> Ipv4Addresses() override;
};

}  // namespace vantle
