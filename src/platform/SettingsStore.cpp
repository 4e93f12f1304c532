#include "platform/SettingsStore.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <QStandardPaths>
#include <cstdio>

namespace platform {
namespace {
const QString kSection = QStringLiteral("Settings");

// QSettings reads the whole file, and a save puts a new file in place of
// whatever the name leads to. So the file is used only when it is a regular
// file (or none yet) of a size settings can have; anything else (a pipe that
// would block the start for ever, a device a save would replace) leaves the
// settings in memory for the session, with a word on standard error.
bool usable(const QString &path)
{
    qint64 size = 0;
    switch (filesystem::kindOf(path, &size)) {
    case filesystem::Kind::Missing: return true;
    case filesystem::Kind::Regular: return size <= SettingsStore::kMaxFileBytes;
    default: return false;
    }
}

std::unique_ptr<QSettings> open(const QString &path, const std::function<QSettings *()> &make)
{
    if (usable(path))
        return std::unique_ptr<QSettings>(make());
    std::fprintf(stderr, "quillora: the settings file %s is not a regular file of at most %s; "
                         "settings are kept for this session only\n",
                 qPrintable(path), qPrintable(filesystem::sizeText(SettingsStore::kMaxFileBytes)));
    return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
}

} // namespace

QString SettingsStore::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + appTitle()
        + QLatin1Char('/') + appTitle() + QStringLiteral(".ini");
}

SettingsStore::SettingsStore()
    : path_(defaultFileName()),
      settings_(open(path_, [] { return new QSettings(QSettings::IniFormat, QSettings::UserScope, appTitle(), appTitle()); }))
{
    settings_->beginGroup(kSection);
}

SettingsStore::SettingsStore(const QString &iniPath)
    : path_(iniPath), settings_(open(path_, [&] { return new QSettings(iniPath, QSettings::IniFormat); }))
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
    return path_;
}

bool SettingsStore::inMemoryOnly() const
{
    return settings_->fileName().isEmpty();
}

} // namespace platform
