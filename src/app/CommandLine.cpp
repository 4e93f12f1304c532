/*
 * Prints the usage text to standard output and error messages to standard error. The two error
 * functions do not end the program: they hand back the exit code, 2 or 1, which the caller must
 * return.
 */
#include "app/CommandLine.h"
#include <cstdio>

void printUsage()
{
    std::fputs("usage:\n"
               "  quillora [FILE...]                 start the editor\n"
               "  quillora type [--layout phonetic|remington] [--format codes|unicode|bytes] [KEYFILE]\n"
               "  quillora convert INPUT OUTPUT [--unicode | --legacy]\n"
               "  quillora convert --to txt|rtf|htm|odt|pdf [--unicode | --legacy] IN... OUTDIR\n"
               "  quillora --help | --version\n",
               stdout);
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "quillora: %s\n", qPrintable(message));
    return 2;
}

int inputError(const QString &message)
{
    std::fprintf(stderr, "quillora: %s\n", qPrintable(message));
    return 1;
}
