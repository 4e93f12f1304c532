#pragma once
// The four most recently opened files: kept in the settings store under
// "MRU0" (newest) to "MRU3", and shown as the File menu's "Recent Files"
// submenu. This class holds the submenu's state so that the editor can
// mirror it onto real menu entries after every change.
#include <QString>
#include <array>

namespace platform {
class SettingsStore;
}

namespace shell::files {

struct RecentEntry {
    QString caption; // the path itself
    bool visible = false;
    bool enabled = true;
};

class RecentFiles {
public:
    static constexpr int kCount = 4;

    // As designed: entry 0 visible, entries 1 to 3 hidden, nothing read yet.
    explicit RecentFiles(platform::SettingsStore &store);

    // Puts `path` at the head of the list unless it is already listed (an
    // exact comparison, letter case included); the former fourth is dropped.
    void AddRecentFile(const QString &path);

    // Refreshes the entries from the store. Entries are never hidden again
    // once shown: an empty one is only disabled.
    void LoadRecentFiles();

    const std::array<RecentEntry, kCount> &entries() const { return entries_; }
    bool submenuVisible() const { return submenuVisible_; }

    static QString key(int index);

private:
    platform::SettingsStore &store_;
    std::array<RecentEntry, kCount> entries_;
    bool submenuVisible_ = true;
};

} // namespace shell::files
