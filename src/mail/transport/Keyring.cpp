// libsecret first: its GLib headers use `signals` as a name, which Qt's
// headers would turn into a keyword.
#include <libsecret/secret.h>

#include "mail/transport/Keyring.h"

#include <QByteArray>
#include <atomic>

namespace mail::transport::keyring {

namespace {

// Atomic because the switch and the keyring calls may be on different threads. Each call reads it
// once at its start, so switching off does not stop one already running.
std::atomic<bool> enabled{true};

const SecretSchema *schema()
{
    // The attribute list ends at the null name. With SECRET_SCHEMA_NONE the schema name takes part
    // in matching, so renaming it or an attribute would leave passwords already kept unfound.
    static const SecretSchema mailSchema = {
        "org.quillora.MailPassword",
        SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &mailSchema;
}

} // namespace

void setEnabled(bool on)
{
    enabled = on;
}

std::optional<QString> lookup(const QString &server, const QString &user)
{
    if (!enabled)
        return std::nullopt;
    GError *error = nullptr;
    const QByteArray s = server.toUtf8(), u = user.toUtf8();
    // Blocks until the keyring answers, which can include a prompt to unlock it. The final null
    // ends the attribute list and must stay.
    gchar *password = secret_password_lookup_sync(schema(), nullptr, &error, "server", s.constData(), "user",
                                                  u.constData(), nullptr);
    if (error)
        g_error_free(error); // no keyring running: nothing kept
    // Covers both a failed call and a password that was never kept; the caller cannot tell them
    // apart.
    if (!password)
        return std::nullopt;
    QString found = QString::fromUtf8(password);
    // The password was copied into found first, since this call wipes and frees libsecret's
    // buffer.
    secret_password_free(password);
    return found;
}

bool store(const QString &server, const QString &user, const QString &password)
{
    if (!enabled)
        return false;
    GError *error = nullptr;
    const QByteArray s = server.toUtf8(), u = user.toUtf8(), p = password.toUtf8();
    const QByteArray label = "Quillora mail: " + u + "@" + s;
    // An entry with the same server and user is updated, not doubled. The label is only for
    // display; lookup() goes by the attributes.
    const gboolean kept = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                     p.constData(), nullptr, &error, "server", s.constData(),
                                                     "user", u.constData(), nullptr);
    if (error)
        g_error_free(error);
    return kept;
}

// Gives no result: a failure is dropped and the caller is not told.
void forget(const QString &server, const QString &user)
{
    if (!enabled)
        return;
    GError *error = nullptr;
    const QByteArray s = server.toUtf8(), u = user.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &error, "server", s.constData(), "user", u.constData(), nullptr);
    if (error)
        g_error_free(error);
}

} // namespace mail::transport::keyring
