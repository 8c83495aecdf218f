/*
 * Drives OnlineMonitor with a fake address source, a fake timer and recorded prompts, so each Poll
 * can be fed an exact address list. The fixture wires the three fakes into the monitor and counts
 * OnChanged calls. The tests pin the one-second default poll and the rule that only the last
 * listed address decides online state. They also check that OnChanged fires only on a flip, that
 * errors become message boxes while polling goes on, and that the timer restarts only when the
 * interval changes.
 */
#include "app/online_monitor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/recording_prompts.h"

namespace vantle {
namespace {

// Returns whatever list the test set, or throws when fail is set; the monitor must turn that throw
// into a message box.
struct FakeAddresses : AddressSource {
    std::vector<std::string> list;
    bool fail = false;
    std::vector<std::string> Ipv4Addresses() override {
        if (fail) {
            throw std::runtime_error("Host lookup failed");
        }
        return list;
    }
};

// Counts Start calls so a test can tell a restart from a timer left alone.
struct FakeTimer : PollTimer {
    bool running = false;
    uint32_t period = 0;
    int starts = 0;
    void Start(uint32_t ms) override { running = true, period = ms, ++starts; }
    void Stop() override { running = false; }
};

struct OnlineMonitorTest : ::testing::Test {
    FakeAddresses addresses;
    FakeTimer timer;
    testing::RecordingPrompts prompts;
    OnlineMonitor monitor{addresses, timer, prompts};
    int changes = 0;
    OnlineMonitorTest() {
        monitor.OnChanged = [this](OnlineMonitor&) { ++changes; };
    }
    void PollWith(std::vector<std::string> list) {
        addresses.list = std::move(list);
        monitor.Poll();
    }
};

TEST_F(OnlineMonitorTest, StartsOfflineAndPollsEverySecond) {
    EXPECT_FALSE(monitor.Online());
    EXPECT_EQ(monitor.IP(), "");
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.period, 1000u);
}

TEST_F(OnlineMonitorTest, TheLastAddressDecides) {
    const struct {
        std::vector<std::string> list;
        std::string ip;
        bool online;
    } cases[] = {
        {{}, "", false},
        {{"127.0.0.1"}, "127.0.0.1", false},
        {{"192.168.1.5", "10.0.0.2"}, "10.0.0.2", true},
        {{"127.0.0.1", "192.168.1.5"}, "192.168.1.5", true},
        {{"192.168.1.5", "127.0.0.1"}, "127.0.0.1", false},
        {{"127.0.0.2"}, "127.0.0.2", true},  // only the exact loopback text counts as offline
    };
    for (const auto& c : cases) {
        PollWith(c.list);
        EXPECT_EQ(monitor.IP(), c.ip);
        EXPECT_EQ(monitor.Online(), c.online) << c.ip;
    }
}

// Flips: offline to online (1), new address but still online (1), offline (2), offline again (2),
// online (3).
TEST_F(OnlineMonitorTest, OnChangedOnlyWhenOnlineFlips) {
    PollWith({"192.168.1.5"});
    EXPECT_EQ(changes, 1);
    PollWith({"192.168.1.7"});  // new address, still online: nothing raised
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(monitor.IP(), "192.168.1.7");
    PollWith({"127.0.0.1"});
    PollWith({"127.0.0.1"});
    PollWith({"10.0.0.2"});
    EXPECT_EQ(changes, 3);  // offline and back: twice more
}

TEST_F(OnlineMonitorTest, ErrorsAreShownAndPollingGoesOn) {
    addresses.fail = true;
    monitor.Poll();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Host lookup failed.");
    EXPECT_TRUE(timer.running);

    // A throwing OnChanged does not undo the change: Online is already true when the handler's
    // error is shown, also with a period added.
    addresses.fail = false;
    monitor.OnChanged = [](OnlineMonitor&) { throw std::runtime_error("handler failed"); };
    PollWith({"10.0.0.2"});
    EXPECT_TRUE(monitor.Online());
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "handler failed.");
}

// Setting the current 1000 ms again leaves the Start count unchanged, 250 restarts the timer at
// that period, and 0 stops it and reads back as 0.
TEST_F(OnlineMonitorTest, DispatchIntervalRestartsOnlyOnChangeAndZeroStops) {
    const int starts = timer.starts;
    monitor.SetDispatchInterval(1000);
    EXPECT_EQ(timer.starts, starts);
    monitor.SetDispatchInterval(250);
    EXPECT_EQ(timer.period, 250u);
    EXPECT_TRUE(timer.running);
    monitor.SetDispatchInterval(0);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(monitor.DispatchInterval(), 0u);
}

// Queries the real host, so it only checks that loopback is among the results.
TEST(HostAddresses, ListsLoopbackAmongTheHostsOwnAddresses) {
    HostAddresses host;
    const auto list = host.Ipv4Addresses();
    EXPECT_NE(std::find(list.begin(), list.end(), "127.0.0.1"), list.end());
}

}  // namespace
}  // namespace vantle
