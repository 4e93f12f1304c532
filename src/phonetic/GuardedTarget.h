/*
 * Forwards each edit call to another target and catches ControlError around that single call, so
 * one failed step does not stop those after it. Other exceptions still pass through.
 */
#pragma once
// An edit target that skips every operation that fails, for routines whose
// rule is to go on with the next step whatever happens.
#include "platform/EditTarget.h"

namespace phonetic {

class GuardedTarget : public platform::EditTarget {
public:
    explicit GuardedTarget(platform::EditTarget &inner) : inner_(inner) {}

    // A failed read yields 0, an empty string or a null character, so callers cannot tell a
    // failure here from a caret at the very start.
    int SelStart() const override { return read([&] { return inner_.SelStart(); }, 0); }
    void SetSelStart(int p) override { run([&] { inner_.SetSelStart(p); }); }
    int SelLength() const override { return read([&] { return inner_.SelLength(); }, 0); }
    void SetSelLength(int n) override { run([&] { inner_.SetSelLength(n); }); }
    QString SelText() const override { return read([&] { return inner_.SelText(); }, QString()); }
    void SetSelText(const QString &t) override { run([&] { inner_.SetSelText(t); }); }
    QString Text() const override { return read([&] { return inner_.Text(); }, QString()); }
    QChar charAt(int p) const override { return read([&] { return inner_.charAt(p); }, QChar()); }
    int textLength() const override { return read([&] { return inner_.textLength(); }, 0); }

private:
    template <typename F>
    static void run(F f)
    {
        try {
            f();
        } catch (const platform::ControlError &) {
        }
    }
    // T comes from the fallback, so its type sets what the call returns.
    template <typename F, typename T>
    static T read(F f, T fallback)
    {
        try {
            return f();
        } catch (const platform::ControlError &) {
            return fallback;
        }
    }

    // Held by reference, not owned: the wrapped target must outlive this object.
    platform::EditTarget &inner_;
};

} // namespace phonetic
