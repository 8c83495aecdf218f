#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/prompts.h"

namespace vantle::testing {

// Records every message box instead of showing it; may call back to test nesting.
class RecordingPrompts : public Prompts {
public:
    struct Box {
        std::string kind;  // "plain", "error", "information", "report"
        std::string text;
        bool operator==(const Box&) const = default;
    };

    void Plain(const std::string& text) override { Record("plain", text); }
    void Error(const std::string& text) override { Record("error", text); }
    void Information(const std::string& text) override { Record("information", text); }
    void ErrorReport(const std::string& text) override { Record("report", text); }

    std::vector<Box> boxes;
    std::function<void(const Box&)> onShow;  // runs while the "box" is open

private:
    void Record(const char* kind, const std::string& text) {
        boxes.push_back({kind, text});
        if (onShow) {
            onShow(boxes.back());
        }
    }
};

}  // namespace vantle::testing
