#include "platform/SettingsStore.h"
#include "platform/Messages.h"

namespace platform {
namespace {
const QString kSection = QStringLiteral("Settings");
}

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            appTitle(), appTitle()))
{
    settings_->beginGroup(kSection);
}

SettingsStore::SettingsStore(const QString &iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    settings_->beginGroup(kSection);
}

QString SettingsStore::storedKey(const QString &key) const
{
    if (settings_->contains(key))
        return key;
    const QStringList keys = settings_->childKeys();
    for (const QString &stored : keys) {
        if (stored.compare(key, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return key;
}

QString SettingsStore::GetSetting(const QString &key, const QString &defaultValue) const
{
    const QVariant value = settings_->value(storedKey(key));
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsStore::SaveSetting(const QString &key, const QString &value)
{
    settings_->setValue(storedKey(key), value);
}

void SettingsStore::DeleteSetting(const QString &key)
{
    settings_->remove(storedKey(key));
}

QString SettingsStore::fileName() const
{
    return settings_->fileName();
}

} // namespace platform
