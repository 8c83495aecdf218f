/*
 * Formats exception text for the default error report and runs steps inside a catch-all, so any
 * thrown error becomes one report.
 */
#include "app/error_report.h"

#include "app/prompts.h"

namespace vantle {

std::string ErrorReportText(const std::string& message) {
    // The cast keeps UTF-8 bytes above 127 from turning negative, so they also sort after "." and
    // get a full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

void ReportError(Prompts& prompts, const std::exception& error) {
    prompts.ErrorReport(ErrorReportText(error.what()));
}

bool Guarded(Prompts& prompts, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportError(prompts, e);
    } catch (...) {
        prompts.ErrorReport(ErrorReportText("Unknown error"));
    }
    return false;
}

}  // namespace vantle
