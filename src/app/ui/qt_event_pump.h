#pragma once

#include <QCoreApplication>

#include "app/event_pump.h"

namespace vantle {

// Lets timers, clicks and repaints run while a long wait (a mail server) goes on.
class QtEventPump : public EventPump {
public:
    void Pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

}  // namespace vantle
