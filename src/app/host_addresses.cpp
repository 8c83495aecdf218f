/*
 * Lists the IPv4 addresses of the interfaces that are up, as text, by walking the getifaddrs list
 * once; a failed call gives an empty list.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "app/online_monitor.h"

namespace vantle {

std::vector<std::string> HostAddresses::Ipv4Addresses() {
    std::vector<std::string> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return result;  // no address list: offline, and nothing to report
    }
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // Entries with no address, another address family or an interface that is down are
        // skipped.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
            result.emplace_back(text);
        }
    }
    // The list is freed here, after every address has been copied out as text.
    freeifaddrs(list);
    return result;
}

}  // namespace vantle
