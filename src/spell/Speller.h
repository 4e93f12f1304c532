#pragma once
// One dictionary of the system's spell checker, for one language. Not
// thread-safe: each thread that checks words keeps its own, and calls into
// the library from different spellers are serialised.
#include <QString>
#include <QStringList>

struct AspellSpeller;

namespace spell {

class Speller {
public:
    // `language` is the dictionary's code ("en", "ta"). A missing dictionary
    // leaves the speller unusable; error() then says why.
    explicit Speller(const QString &language);
    ~Speller();
    Speller(const Speller &) = delete;
    Speller &operator=(const Speller &) = delete;

    bool usable() const { return speller_ != nullptr; }
    QString error() const { return error_; }

    // Whether the dictionary knows `word`. An unusable speller knows every
    // word, so that nothing is underlined for want of a dictionary.
    bool check(const QString &word) const;
    // The dictionary's suggestions, best first.
    QStringList suggest(const QString &word) const;

private:
    AspellSpeller *speller_ = nullptr;
    QString error_;
};

} // namespace spell
