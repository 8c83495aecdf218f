#pragma once

namespace vantle {

// Runs the user-interface events that are waiting, so long waits never freeze the window.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void Pump() = 0;
};

}  // namespace vantle
