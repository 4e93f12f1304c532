#include "shell/files/RecentFiles.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace shell::files {

RecentFiles::RecentFiles(platform::SettingsStore &store) : store_(store)
{
    entries_[0].visible = true;
}

QString RecentFiles::key(int index)
{
    return QStringLiteral("MRU") + QString::number(index);
}

void RecentFiles::AddRecentFile(const QString &path)
{
    std::array<QString, kCount> listed;
    for (int i = 0; i < kCount; ++i) {
        listed[i] = store_.GetSetting(key(i));
        if (listed[i] == path)
            return;
    }
    // The list shifts by what is stored rather than by the captions on
    // screen: they agree after every load, but a second editor process may
    // have added a file since, and that entry must not be lost.
    store_.SaveSetting(key(0), path);
    for (int i = 1; i < kCount; ++i)
        store_.SaveSetting(key(i), listed[i - 1]);
    LoadRecentFiles();
}

void RecentFiles::LoadRecentFiles()
{
    for (int i = 0; i < kCount; ++i) {
        RecentEntry &entry = entries_[i];
        entry.caption = store_.GetSetting(key(i));
        if (!entry.caption.isEmpty()) {
            entry.visible = true;
            entry.enabled = true;
        } else {
            entry.enabled = false;
        }
    }
    submenuVisible_ = std::any_of(entries_.begin(), entries_.end(),
                                  [](const RecentEntry &e) { return e.visible; });
}

} // namespace shell::files
