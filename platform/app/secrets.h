#pragma once
// Secrets (device passwords, map service keys): in the desktop keyring when a keyring
// service answers, otherwise in a file readable by the user alone (mode 0600) in the
// program's configuration folder. Never in the settings file, never in a log.
// QLR_SECRETS=file skips the keyring (tests, machines without a desktop session).

#include <QString>

namespace secrets {

// Stores the secret under its name; an empty value removes it. False when neither the
// keyring nor the file took it.
bool Store(const QString& name, const QString& value);

// The stored secret, or an empty text when there is none.
QString Read(const QString& name);

// Removes the secret from the keyring and from the file.
bool Remove(const QString& name);

// The file used when no keyring answers.
QString fallbackFile();

}  // namespace secrets
