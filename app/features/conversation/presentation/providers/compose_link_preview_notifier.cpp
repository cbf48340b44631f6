/*
 * Turns the composer's text into at most one address to preview. Each text change is reduced to a
 * candidate; a new candidate restarts the delay and becomes the state when it runs out, while
 * losing the candidate clears the state at once. dismiss() remembers an address that the delayed
 * step then skips, and clear() forgets both remembered values. build() has to run first, because
 * the other methods use the debouncer it creates.
 */
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"

#include "utils/common/debouncer.h"
#include "utils/text/previewable_url.h"

#include "framework/state/ref.h"

#include <QUrl>

#include <chrono>

ComposeLinkPreviewNotifier::ComposeLinkPreviewNotifier(const ComposerKey&) {
}

ComposeLinkPreviewNotifier::~ComposeLinkPreviewNotifier() = default;

std::optional<QString> ComposeLinkPreviewNotifier::build(Ref& ref) {
    debouncer_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(debounceMs), ref.timeSource());
    ref.onDispose([this] {
        if (debouncer_) {
            debouncer_->dispose();
        }
    });
    return std::nullopt;
}

bool ComposeLinkPreviewNotifier::looksComplete(const QString& url) {
    const QUrl parsed(url);
    const QString host = parsed.isValid() ? parsed.host() : QString();
    const qsizetype dot = host.lastIndexOf(QLatin1Char('.'));
    // A missing dot gives -1 and a leading dot gives 0, and both fail the first test. "a.c" has
    // one character after its dot and fails the second; "a.co" has two and passes.
    return dot >= 1 && host.size() - dot - 1 >= 2;
}

void ComposeLinkPreviewNotifier::onTextChanged(const QString& text) {
    std::optional<QString> candidate;
    const QString found = extractPreviewableUrl(text);
    if (!found.isEmpty() && looksComplete(found)) {
        candidate = found;
    }
    // Edits elsewhere in the text leave the candidate equal, so they neither restart the delay nor
    // bring back a closed card.
    if (candidate == lastCandidate_) {
        return;
    }
    lastCandidate_ = candidate;
    debouncer_->dispose();
    if (candidate) {
        const QString url = *candidate;
        debouncer_->run([this, url] {
            if (url != dismissed_) {
                setState(url);
            }
        });
        return;
    }
    if (state()) {
        setState(std::nullopt);
    }
}

void ComposeLinkPreviewNotifier::dismiss() {
    debouncer_->dispose();
    // Before the delay has run out there may be no state yet, so the waiting candidate is
    // remembered instead.
    dismissed_ = state() ? state() : lastCandidate_;
    setState(std::nullopt);
}

void ComposeLinkPreviewNotifier::clear() {
    debouncer_->dispose();
    dismissed_.reset();
    lastCandidate_.reset();
    if (state()) {
        setState(std::nullopt);
    }
}

const NotifierProviderFamily<ComposeLinkPreviewNotifier, ComposerKey>
    composeLinkPreviewProvider({.name = "composeLinkPreview", .autoDispose = true});
