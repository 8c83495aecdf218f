#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/online_monitor.h"

namespace vantle::testing {

// The host's own addresses as a test sets them: empty is offline, 127.0.0.1 alone too.
struct FixedAddresses : AddressSource {
    explicit FixedAddresses(std::vector<std::string> addresses = {}) : list(std::move(addresses)) {}
    std::vector<std::string> Ipv4Addresses() override { return list; }
    std::vector<std::string> list;
};

// A poll timer that never fires: tests call Poll themselves.
struct IdleTimer : PollTimer {
    void Start(uint32_t) override {}
    void Stop() override {}
};

}  // namespace vantle::testing
