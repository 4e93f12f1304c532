#pragma once
#include <QString>

// Exit codes of the command line: 0 success, 1 bad or unreadable input, 2 usage.
int usageError(const QString &message);
int inputError(const QString &message);
void printUsage();
