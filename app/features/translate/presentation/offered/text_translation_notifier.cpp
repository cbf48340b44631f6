/*
 * Keeps translations by key and publishes a new state for each step of a request. A translate call
 * marks its key as pending, waits for the use case, then merges the outcome into whatever the
 * state is by then. Entries remember the source text they were made from, and viewFor uses that to
 * hide a translation whose source has changed. The "show original" toggles live in a separate set,
 * so flipping one leaves the stored translation untouched.
 */
#include "features/translate/presentation/offered/text_translation_notifier.h"

#include "core/logging/dev_log.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/translate_providers.h"

// Covers the same three fields that the defaulted operator== compares, so equal entries hash
// alike. A field added to the entry may be left out here, but one that equality ignores must not
// be put in.
size_t qHash(const TextTranslationEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.translation.languageCode, entry.translation.text,
                      entry.sourceText);
}

QHash<QString, TextTranslationEntry>& TextTranslationEntries::shardOf(const QString& key) {
    // The remainder picks the shard: a hash of 130 gives 130 % 64 = 2. The const overload must use
    // the same formula, or find would look in a different shard from the one insert wrote to.
    return shards_[qHash(key) % shardCount];
}

const QHash<QString, TextTranslationEntry>&
TextTranslationEntries::shardOf(const QString& key) const {
    return shards_[qHash(key) % shardCount];
}

const TextTranslationEntry* TextTranslationEntries::find(const QString& key) const {
    const QHash<QString, TextTranslationEntry>& shard = shardOf(key);
    const auto found = shard.constFind(key);
    // Points into the shard itself, so the pointer is good only until that shard is changed or the
    // store goes away.
    return found == shard.constEnd() ? nullptr : &*found;
}

// The non-const lookup touches one QHash, so only that shard detaches from the copies held by
// older states.
void TextTranslationEntries::insert(const QString& key, TextTranslationEntry entry) {
    shardOf(key).insert(key, std::move(entry));
}

// Adds up all 64 shards on each call, and isEmpty goes through here too.
qsizetype TextTranslationEntries::size() const {
    qsizetype count = 0;
    for (const QHash<QString, TextTranslationEntry>& shard : shards_) {
        count += shard.size();
    }
    return count;
}

TextTranslationState
TextTranslationState::copyWith(std::optional<TextTranslationEntries> nextEntries,
                               std::optional<QSet<QString>> nextPendingKeys,
                               std::optional<QSet<QString>> nextShowingOriginalKeys,
                               std::optional<QString> nextError, bool clearError) const {
    TextTranslationState next;
    next.entries = nextEntries ? std::move(*nextEntries) : entries;
    next.pendingKeys = nextPendingKeys ? std::move(*nextPendingKeys) : pendingKeys;
    next.showingOriginalKeys =
        nextShowingOriginalKeys ? std::move(*nextShowingOriginalKeys) : showingOriginalKeys;
    // `next` starts with no error, so skipping this block is what clears it. With neither a new
    // error nor clearError, the old message is carried over.
    if (!clearError) {
        next.error = nextError ? std::move(nextError) : error;
    }
    return next;
}

TextTranslationView TextTranslationState::viewFor(const QString& sourceText,
                                                  const QString& key) const {
    TextTranslationView view;
    const TextTranslationEntry* stored = entries.find(key);
    // The entry stays when the text changed: a text edited back shows its translation again.
    if (stored && stored->sourceText == sourceText) {
        view.translation = stored->translation;
    }
    // Both flags go by key alone, so they are reported even when the stored translation is left
    // out because the source text differs.
    view.showingOriginal = showingOriginalKeys.contains(key);
    view.pending = pendingKeys.contains(key);
    return view;
}

TextTranslationState TextTranslationNotifier::build(Ref&) {
    return TextTranslationState{};
}

QCoro::Task<bool> TextTranslationNotifier::translate(QString key, QString languageCode,
                                                     QString sourceText,
                                                     std::optional<QString> requestText) {
    // Nothing suspends between this check and the setState that marks the key, so a second call
    // for the same key made during the wait finds it pending and stops here.
    if (state().pendingKeys.contains(key)) {
        co_return false;
    }
    devLogAs<TextTranslationNotifier>(
        QStringLiteral("Translating %1 to %2").arg(key, languageCode));
    QSet<QString> pending = state().pendingKeys;
    pending.insert(key);
    // The last argument drops the message of an earlier failure as the new attempt starts.
    setState(state().copyWith({}, std::move(pending), {}, {}, true));

    // Taken before the wait: once the notifier is gone, its state may not be touched, and the
    // coroutine ends with false.
    const LifetimeToken alive = guard();
    // Read when first needed: a screen that only shows views builds no API client.
    const std::shared_ptr<TranslateTextUseCase> useCase = ref().read(translateTextUseCaseProvider);
    QCoro::Task<Result<TextTranslation>> translating =
        useCase->call(requestText.value_or(sourceText), languageCode);
    const Result<TextTranslation> reply = co_await translating;
    if (!alive) {
        co_return false;
    }
    // Merged into the state of now: other keys may have landed meanwhile.
    const TextTranslationState& current = state();
    QSet<QString> stillPending = current.pendingKeys;
    stillPending.remove(key);
    if (const Success<TextTranslation>* translated = reply.success()) {
        TextTranslationEntries entries = current.entries;
        // Stored with `sourceText` even when `requestText` was what went out, because viewFor
        // compares against the text the screen holds. Keeping the request text here would hide the
        // translation whenever the two differ.
        entries.insert(key, TextTranslationEntry{translated->data, sourceText});
        // A fresh translation is shown translated.
        QSet<QString> showingOriginal = current.showingOriginalKeys;
        showingOriginal.remove(key);
        setState(current.copyWith(std::move(entries), std::move(stillPending),
                                  std::move(showingOriginal), {}, true));
        co_return true;
    }
    const QString message = reply.error().value_or(QString());
    devLogAs<TextTranslationNotifier>(
        QStringLiteral("Failed to translate %1: %2").arg(key, message));
    // An earlier entry for the key and its toggle stay as they were; only the pending mark goes
    // and the message is set. A failure without a message still sets an error, an empty one.
    setState(current.copyWith({}, std::move(stillPending), {}, message));
    co_return false;
}

void TextTranslationNotifier::toggleOriginal(const QString& key) {
    QSet<QString> showingOriginal = state().showingOriginalKeys;
    // QSet::remove tells whether the key was there: if it was, removing it was the toggle,
    // otherwise the key is added.
    if (!showingOriginal.remove(key)) {
        showingOriginal.insert(key);
    }
    setState(state().copyWith({}, {}, std::move(showingOriginal)));
}

void TextTranslationNotifier::clearError() {
    // Without an error there is nothing to change, so watchers are spared a new state.
    if (!state().error) {
        return;
    }
    setState(state().copyWith({}, {}, {}, {}, true));
}

// Not auto-disposed: translations and toggles outlive every screen and go with the container.
const NotifierProvider<TextTranslationNotifier>
    textTranslationProvider({.name = "textTranslation"});
