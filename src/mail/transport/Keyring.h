#pragma once
// Mail passwords in the desktop's keyring (the Secret Service, through
// libsecret), never in the settings file. Without a keyring every call
// answers "nothing kept" and the password is asked for at each sign-on.
#include <QString>
#include <optional>

namespace mail::transport::keyring {

// The password kept for `user` at `server`, when a keyring runs and has one.
std::optional<QString> lookup(const QString &server, const QString &user);
// Keeps the password; false when no keyring took it.
bool store(const QString &server, const QString &user, const QString &password);
// Forgets the password, after the server refused it.
void forget(const QString &server, const QString &user);

// Tests switch the keyring off so that no test reads or writes a real one.
void setEnabled(bool enabled);

} // namespace mail::transport::keyring
