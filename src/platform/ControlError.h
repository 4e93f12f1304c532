#pragma once
// The one way a platform operation reports that it could not be carried out.
#include <QString>
#include <stdexcept>

namespace platform {

// Failure numbers the program's handlers tell apart.
enum FailureNumber : int {
    kInvalidCall = 5,          // an argument out of range, e.g. a caret before the text
    kTypeMismatch = 13,
    kNotADocumentFile = 54,    // a device, pipe or socket where a file was asked for, or a file too large to read
    kDiskFull = 61,            // a save that ran out of room on the disk (or of the user's quota)
    kFileAccess = 75,
    kObjectNotSet = 91,
    kInvalidProperty = 380,
    kInvalidPicture = 481,     // a file that is no picture the control reads
    kPrinterError = 482,
    kCancelled = 32755,        // a common dialog the user cancelled
};

struct ControlError : std::runtime_error {
    ControlError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}
    int number;
    QString description;
};

// Runs one step of a handler whose rule is to skip a step that fails and
// go on with the next. True when the step ran through.
template <typename Step>
bool skipOnFailure(Step step)
{
    try {
        step();
        return true;
    } catch (const ControlError &) {
        return false;
    }
}

} // namespace platform
