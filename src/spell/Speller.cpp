#include "spell/Speller.h"

#include <aspell.h>

#include <map>
#include <mutex>

namespace spell {
namespace {
// libaspell shares state between its spellers (loaded dictionaries,
// conversion buffers) without locking it: two threads inside it at once,
// even with spellers of their own, corrupt the heap. Every call takes this.
std::mutex &aspellLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

Speller::Speller(const QString &language)
{
    const std::lock_guard<std::mutex> hold(aspellLock());
    AspellConfig *config = new_aspell_config();
    aspell_config_replace(config, "lang", language.toUtf8().constData());
    aspell_config_replace(config, "encoding", "utf-8");
    AspellCanHaveError *made = new_aspell_speller(config);
    delete_aspell_config(config);
    if (aspell_error_number(made) != 0) {
        error_ = QString::fromUtf8(aspell_error_message(made));
        delete_aspell_can_have_error(made);
        return;
    }
    speller_ = to_aspell_speller(made);
}

std::shared_ptr<const Speller> Speller::shared(const QString &language)
{
    static std::mutex lock;
    // Never destroyed: unloading at exit would race the library's own
    // statics for nothing.
    static auto *loaded = new std::map<QString, std::shared_ptr<const Speller>>;
    const std::lock_guard<std::mutex> hold(lock);
    std::shared_ptr<const Speller> &speller = (*loaded)[language];
    if (!speller || !speller->usable())
        speller = std::make_shared<const Speller>(language);
    return speller;
}

Speller::~Speller()
{
    const std::lock_guard<std::mutex> hold(aspellLock());
    if (speller_)
        delete_aspell_speller(speller_);
}

bool Speller::check(const QString &word) const
{
    if (!speller_ || word.isEmpty())
        return true;
    const QByteArray utf8 = word.toUtf8();
    const std::lock_guard<std::mutex> hold(aspellLock());
    // -1 is the dictionary failing on the word (too long, say): not a misspelling.
    return aspell_speller_check(speller_, utf8.constData(), int(utf8.size())) != 0;
}

QStringList Speller::suggest(const QString &word) const
{
    QStringList out;
    if (!speller_ || word.isEmpty())
        return out;
    const QByteArray utf8 = word.toUtf8();
    const std::lock_guard<std::mutex> hold(aspellLock());
    const AspellWordList *list = aspell_speller_suggest(speller_, utf8.constData(), int(utf8.size()));
    if (!list)
        return out;
    AspellStringEnumeration *each = aspell_word_list_elements(list);
    while (const char *suggestion = aspell_string_enumeration_next(each))
        out.append(QString::fromUtf8(suggestion));
    delete_aspell_string_enumeration(each);
    return out;
}

} // namespace spell
