#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantle {

// A per-user key/value store of 32-bit integers that tells a missing value from a present one.
// Any operation may throw; the settings functions below absorb the error.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Opens the program's key, creating it when it does not exist yet.
    virtual void OpenOrCreate() = 0;
    virtual bool Has(const std::string& name) = 0;
    // The value, or nullopt when missing; throws ESettingsError when present but not an integer.
    virtual std::optional<int32_t> Read(const std::string& name) = 0;
    virtual void Write(const std::string& name, int32_t value) = 0;
};

class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The five user settings, process-wide values owned by the main window. Zero and false until
// loaded.
struct Settings {
    int32_t StartupFolder = 0;  // 0 Email, 1 Events, 2 Notes
    int32_t Interval = 0;       // minutes between automatic mail checks
    bool CheckOnStartup = false;
    bool MailNotification = false;
    bool StayOnTop = false;
};

// Fills in missing values with their defaults (writing them at once), then reads all five.
// Any error ends loading at that point, silently; what was assigned so far stays.
void LoadFromRegistry(SettingsStore& store, Settings& settings);

// Writes the five values in order (flags as 1 or 0); any error ends saving silently.
void SaveToRegistry(SettingsStore& store, const Settings& settings);

// Timer period for an interval in minutes: the signed 32-bit product Interval * 60000.
int32_t MailTimerPeriod(int32_t intervalMinutes);

}  // namespace vantle
