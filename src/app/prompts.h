#pragma once

#include <string>

namespace vantle {

// The program's message boxes. The Qt layer shows real boxes; tests record them.
class Prompts {
public:
    virtual ~Prompts() = default;
    // Plain box titled with the application title ("Vantle").
    virtual void Plain(const std::string& text) = 0;
    // Box titled "Error".
    virtual void Error(const std::string& text) = 0;
    // Box titled "Information", one OK button.
    virtual void Information(const std::string& text) = 0;
    // The default error report: stop icon, title "Vantle", one OK button. The text arrives
    // already formatted (see ErrorReportText).
    virtual void ErrorReport(const std::string& text) = 0;
};

}  // namespace vantle
