#pragma once
// One dictionary of the system's spell checker, for one language. Every
// call into the library is serialised, so one speller serves every thread.
#include <QString>
#include <QStringList>

#include <memory>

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

    // The speller of `language`, loaded on first use and kept while the
    // program runs: every document's checker and the suggestions share it,
    // and switching checking on again loads nothing. A missing dictionary is
    // looked for again on the next call.
    static std::shared_ptr<const Speller> shared(const QString &language);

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
