#pragma once

#include <map>
#include <string>
#include <variant>

#include "accounts/settings.h"

namespace vantle::testing {

// Settings store in memory; a value may be stored as text to play a value of the wrong type,
// and operations can be made to fail.
class MemorySettingsStore : public SettingsStore {
public:
    void OpenOrCreate() override {
        ++opens;
        if (failOpen) {
            throw ESettingsError("cannot open");
        }
    }
    bool Has(const std::string& name) override { return values.count(name) != 0; }
    std::optional<int32_t> Read(const std::string& name) override {
        auto it = values.find(name);
        if (it == values.end()) {
            return std::nullopt;
        }
        if (const auto* number = std::get_if<int32_t>(&it->second)) {
            return *number;
        }
        throw ESettingsError("Invalid data type for '" + name + "'");
    }
    void Write(const std::string& name, int32_t value) override {
        if (name == failWriteOf) {
            throw ESettingsError("cannot write");
        }
        values[name] = value;
        writes.push_back(name);
    }

    std::map<std::string, std::variant<int32_t, std::string>> values;
    std::vector<std::string> writes;
    std::string failWriteOf;
    bool failOpen = false;
    int opens = 0;
};

}  // namespace vantle::testing
