#pragma once
#include <QStringList>

// quillora convert INPUT OUTPUT [--unicode | --legacy]: reads an .rtf, .txt,
// .htm or .html file and writes it in the format OUTPUT's extension names
// (.rtf, .txt, .htm, .html, .odt, .pdf). Returns the process's exit code.
int runConvertCommand(const QStringList &arguments);
