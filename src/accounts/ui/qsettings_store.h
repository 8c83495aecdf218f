#pragma once

#include <QSettings>
#include <memory>

#include "accounts/settings.h"

namespace vantle {

// The five settings in the user's configuration folder (organisation "Halvik", application
// "Vantle": ~/.config/Halvik/Vantle.conf).
class QSettingsStore : public SettingsStore {
public:
    QSettingsStore() = default;
    // For tests: an INI file of their own.
    explicit QSettingsStore(const QString& iniPath) : m_iniPath(iniPath) {}

    void OpenOrCreate() override;
    bool Has(const std::string& name) override;
    std::optional<int32_t> Read(const std::string& name) override;
    void Write(const std::string& name, int32_t value) override;

private:
    QString m_iniPath;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace vantle
