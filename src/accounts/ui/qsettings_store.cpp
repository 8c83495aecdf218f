/*
 * Backs the settings store with QSettings, which each call opens lazily: the native per-user store
 * by default, or an INI file when a path was given. Values are read as trimmed text and must parse
 * as a 32-bit integer.
 */
#include "accounts/ui/qsettings_store.h"

#include <limits>

namespace vantle {

void QSettingsStore::OpenOrCreate() {
    // Pending writes of the previous object are flushed before it is replaced.
    if (m_settings) {
        m_settings->sync();
    }
    m_settings = m_iniPath.isEmpty() ? std::make_unique<QSettings>("Halvik", "Vantle")
                                     : std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
    if (m_settings->status() == QSettings::AccessError) {
        throw ESettingsError("Failed to open the settings key");
    }
}

bool QSettingsStore::Has(const std::string& name) {
    if (!m_settings) {
        OpenOrCreate();
    }
    return m_settings->contains(QString::fromStdString(name));
}

std::optional<int32_t> QSettingsStore::Read(const std::string& name) {
    if (!m_settings) {
        OpenOrCreate();
    }
    const QString key = QString::fromStdString(name);
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = m_settings->value(key).toString().trimmed().toLongLong(&ok);
    // A missing key gives nullopt, but text that does not parse or lies outside int32_t, such as
    // 3000000000, throws.
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw ESettingsError("Invalid data type for '" + name + "'");
    }
    return static_cast<int32_t>(value);
}

void QSettingsStore::Write(const std::string& name, int32_t value) {
    if (!m_settings) {
        OpenOrCreate();
    }
    m_settings->setValue(QString::fromStdString(name), value);
    // Syncing on every write makes a failure show up as a throw from this call.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        throw ESettingsError("Failed to write '" + name + "'");
    }
}

}  // namespace vantle
