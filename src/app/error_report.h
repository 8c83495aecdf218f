#pragma once

#include <exception>
#include <functional>
#include <string>

namespace vantle {

class Prompts;

// The text of the default error report: a full stop is appended when the last character
// sorts after "." (letters and digits do), so "Stream read error" reads "Stream read error.".
std::string ErrorReportText(const std::string& message);

// Shows an exception through the default error report.
void ReportError(Prompts& prompts, const std::exception& error);

// Runs one command, timer tick or start-up step; an exception stops it and is reported, and
// the program goes on. Returns false when the step was stopped by an error.
bool Guarded(Prompts& prompts, const std::function<void()>& step);

}  // namespace vantle
