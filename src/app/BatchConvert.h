#pragma once
#include <QStringList>

// quillora convert --to txt|rtf|htm|odt|pdf [--unicode | --legacy] IN... OUTDIR
//
// Converts every IN into OUTDIR (made if missing) as <name>.<format>, in one
// process on all cores. A file that fails is reported on standard error and
// the rest go on; the exit code is 1 when any failed, 2 for a usage error.
// No input is ever written over: an output that would land on an input, or
// on the output of another input, takes a name of its own. Progress shows on
// standard error when it is a terminal.

// Whether the arguments ask for the batch form (they name --to).
bool isBatchConvert(const QStringList &arguments);
int runBatchConvert(const QStringList &arguments);
