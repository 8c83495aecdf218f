#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/wave_player.h"

namespace vantle::testing {

// A sound output that plays nothing and remembers what it was asked to play.
struct SilentSound : SoundOutput {
    void Start(const std::string& path, bool) override { started.push_back(path); }
    void Stop() override {}
    bool Playing() const override { return false; }
    std::vector<std::string> started;
};

// Runs `step` once the next modal dialog is up (its exec() has started its own loop).
inline void WhenModal(std::function<void()> step) {
    QTimer::singleShot(0, [step = std::move(step)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        step();
    });
}

}  // namespace vantle::testing
