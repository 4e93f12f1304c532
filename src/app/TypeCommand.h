#pragma once
#include <QStringList>

// `quillora type [--layout phonetic|remington] [--format codes|unicode|bytes] [KEYFILE]`:
// types every byte of KEYFILE as a key press into an empty document with
// Tamil typing on, and prints the text. Returns the process exit code.
int runTypeCommand(const QStringList &arguments);
