/*
 * Holds unsent composer texts in the notifier's state and, beside it, private records of save
 * order, of which composers have attachments or audio retained, and of the listeners behind those
 * marks. Saving or removing a text updates recency_ in the same call, because eviction relies on
 * the two agreeing. The marks are set and released independently of the text, but evicting or
 * clearing a draft drops its marks too.
 */
#include "features/conversation/presentation/providers/chat_draft_notifier.h"

#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"

#include "framework/state/provider_container.h"

ChatDraftMap ChatDraftNotifier::build(Ref& ref) {
    ref.onDispose([this] {
        retainedAttachments_.clear();
        retainedAudio_.clear();
        holds_.clear();
    });
    return {};
}

void ChatDraftNotifier::saveText(const QString& scope, const QString& slug, const QString& text) {
    const QString key = draftKey(scope, slug);
    if (text.isEmpty()) {
        if (!state().texts.contains(key)) {
            return;
        }
        // The key must leave recency_ as well, or an entry without text would use up one of the
        // maxDrafts places.
        recency_.removeAll(key);
        ChatDraftMap next = state();
        next.keys.removeAll(key);
        next.texts.remove(key);
        // The retained marks stay: the composer may still hold attachments.
        setState(std::move(next));
        return;
    }
    ChatDraftMap next = state();
    if (!next.texts.contains(key)) {
        next.keys.append(key);
    }
    next.texts.insert(key, text);
    recency_.removeAll(key);
    recency_.append(key);
    // The key just saved sits at the end, so it is not the one evicted. With 20 drafts stored,
    // saving a 21st key makes the size 21, and one pass removes the key saved longest ago.
    while (recency_.size() > maxDrafts) {
        const QString oldest = recency_.takeFirst();
        next.keys.removeAll(oldest);
        next.texts.remove(oldest);
        retainedAttachments_.remove(oldest);
        retainedAudio_.remove(oldest);
    }
    setState(std::move(next));
}

// Reading does not touch recency_, so looking at a draft does not protect it from eviction.
std::optional<QString> ChatDraftNotifier::textFor(const QString& scope, const QString& slug) const {
    return state().textOf(draftKey(scope, slug));
}

void ChatDraftNotifier::clearAll(const QString& slug) {
    const QString key = draftKey(QString::fromLatin1(ComposerKey::desktopScope), slug);
    // The marks go before the early return below, since a composer can have retained attachments
    // without any stored text.
    retainedAttachments_.remove(key);
    retainedAudio_.remove(key);
    recency_.removeAll(key);
    if (!state().texts.contains(key)) {
        return;
    }
    ChatDraftMap next = state();
    next.keys.removeAll(key);
    next.texts.remove(key);
    setState(std::move(next));
}

void ChatDraftNotifier::retainAttachments(const ComposerKey& key) {
    const QString draft = draftKey(key.scope, key.slug);
    if (retainedAttachments_.contains(draft)) {
        return;
    }
    // The mark makes a repeated call return early, so it adds no second listener.
    retainedAttachments_.insert(draft);
    holds_.push_back(ref().container().listen(
        attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}), [] {}));
}

void ChatDraftNotifier::releaseAttachments(const ComposerKey& key) {
    retainedAttachments_.remove(draftKey(key.scope, key.slug));
}

void ChatDraftNotifier::retainAudio(const ComposerKey& key) {
    const QString draft = draftKey(key.scope, key.slug);
    if (retainedAudio_.contains(draft)) {
        return;
    }
    retainedAudio_.insert(draft);
    // A clip being recorded or uploaded outlives its composer.
    holds_.push_back(ref().container().listen(audioRecorderNotifierProvider(key), [] {}));
}

void ChatDraftNotifier::releaseAudio(const ComposerKey& key) {
    retainedAudio_.remove(draftKey(key.scope, key.slug));
}

bool ChatDraftNotifier::retainsAttachments(const ComposerKey& key) const {
    return retainedAttachments_.contains(draftKey(key.scope, key.slug));
}

bool ChatDraftNotifier::retainsAudio(const ComposerKey& key) const {
    return retainedAudio_.contains(draftKey(key.scope, key.slug));
}

const NotifierProvider<ChatDraftNotifier> chatDraftProvider({.name = "chatDraft"});
