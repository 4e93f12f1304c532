#pragma once
// The per-user settings store: text values by key in section "Settings" of the
// application "Quillora". Key names compare without regard to letter case.
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class SettingsStore {
public:
    // A larger settings file is no settings file of ours.
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    SettingsStore();
    // A store in a given INI file, for tests and tools.
    explicit SettingsStore(const QString &iniPath);

    QString GetSetting(const QString &key, const QString &defaultValue = {}) const;
    void SaveSetting(const QString &key, const QString &value);
    void DeleteSetting(const QString &key);

    QString fileName() const;
    // True when the file was not one to read or replace (see the .cpp).
    bool inMemoryOnly() const;
    // Where the store of the application keeps its file.
    static QString defaultFileName();

private:
    // The stored spelling of `key`, or `key` itself when nothing is stored.
    QString storedKey(const QString &key) const;

    QString path_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace platform
