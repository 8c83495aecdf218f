/*
 * Reads and writes the five user settings through a SettingsStore. kDefaults gives each setting's
 * name and default value in a fixed order, and Assign maps that same index to a Settings field, so
 * the two must stay in the same order. Loading first writes a default for each missing name, then
 * reopens the store and reads all five. Saving writes each value, with flags as 1 or 0. Any
 * exception from the store ends either operation quietly.
 */
#include "accounts/settings.h"

namespace vantle {
namespace {

struct Defaults {
    const char* name;
    int32_t value;
};

constexpr Defaults kDefaults[] = {
    {"StartupFolder", 0}, {"Interval", 15}, {"CheckOnStartup", 1}, {"MailNotification", 1}, {"StayOnTop", 0},
};

// An index outside 0..4 changes nothing. A nonzero value sets a flag, so for example 2 counts as
// true.
void Assign(Settings& s, int index, int32_t value) {
    switch (index) {
        case 0:
            s.StartupFolder = value;
            break;
        case 1:
            s.Interval = value;
            break;
        case 2:
            s.CheckOnStartup = value != 0;
            break;
        case 3:
            s.MailNotification = value != 0;
            break;
        case 4:
            s.StayOnTop = value != 0;
            break;
    }
}

}  // namespace

void LoadFromRegistry(SettingsStore& store, Settings& settings) {
    try {
        store.OpenOrCreate();
        // The loop bound of 5 matches the five entries in kDefaults.
        for (int i = 0; i < 5; ++i) {
            if (!store.Has(kDefaults[i].name)) {
                Assign(settings, i, kDefaults[i].value);
                store.Write(kDefaults[i].name, kDefaults[i].value);
            }
        }
        // The second pass reads every value back, including the defaults just written, so settings
        // reflects what the store now holds.
        store.OpenOrCreate();
        for (int i = 0; i < 5; ++i) {
            const std::optional<int32_t> value = store.Read(kDefaults[i].name);
            if (!value) {
                return;  // removed behind our back: stop as with any other read failure
            }
            Assign(settings, i, *value);
        }
    } catch (...) {
        // Settings problems never stop the program: what was read so far stays.
    }
}

void SaveToRegistry(SettingsStore& store, const Settings& settings) {
    try {
        store.OpenOrCreate();
        store.Write("StartupFolder", settings.StartupFolder);
        store.Write("Interval", settings.Interval);
        store.Write("CheckOnStartup", settings.CheckOnStartup ? 1 : 0);
        store.Write("MailNotification", settings.MailNotification ? 1 : 0);
        store.Write("StayOnTop", settings.StayOnTop ? 1 : 0);
    } catch (...) {
        // As with loading: values not yet written keep their old contents.
    }
}

// Minutes to milliseconds. For example, 15 gives 900000. The product is computed in 64 bits, and
// only its low 32 bits are kept and read as signed.
int32_t MailTimerPeriod(int32_t intervalMinutes) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(intervalMinutes) * 60000));
}

}  // namespace vantle
