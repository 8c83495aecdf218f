#pragma once

#include <functional>

#include "app/event_pump.h"
#include "mail/check_mail.h"

namespace vantle::testing {

// Counts what a mail check asks of the window.
struct RecordingMailView : MailCheckView {
    int animations = 0, alerts = 0, followUps = 0;
    std::function<void()> onAlert;  // runs while the "alert" is open
    void StartTrayAnimation() override { ++animations; }
    void ShowMailNotify() override {
        ++alerts;
        if (onAlert) {
            onAlert();
        }
    }
    void ScheduleFollowUpCheck() override { ++followUps; }
};

// An event pump that runs a callback (or nothing) on every pump.
struct CallbackPump : EventPump {
    std::function<void()> onPump;
    int pumps = 0;
    void Pump() override {
        ++pumps;
        if (onPump) {
            onPump();
        }
    }
};

}  // namespace vantle::testing
