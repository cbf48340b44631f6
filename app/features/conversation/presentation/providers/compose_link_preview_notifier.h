#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <memory>
#include <optional>

class Debouncer;

// Which link's card a composer shows: the first previewable address in the text, once
// typing has paused for 450 ms, unless the user closed that card.
class ComposeLinkPreviewNotifier : public Notifier<std::optional<QString>> {
public:
    static constexpr int debounceMs = 450;

    explicit ComposeLinkPreviewNotifier(const ComposerKey& key);
    ~ComposeLinkPreviewNotifier() override;

    // Called on every change of the composer's text.
    void onTextChanged(const QString& text);
    // The card's close control: that address shows no card again until clear().
    void dismiss();
    // After sending.
    void clear();

    // Whether the address's host ends in a dot and at least two characters, with
    // something before that dot: a link still being typed gets no card yet.
    static bool looksComplete(const QString& url);

protected:
    std::optional<QString> build(Ref& ref) override;

private:
    std::unique_ptr<Debouncer> debouncer_;
    std::optional<QString> dismissed_;
    std::optional<QString> lastCandidate_;
};

// Auto-disposed with its composer.
extern const NotifierProviderFamily<ComposeLinkPreviewNotifier, ComposerKey>
    composeLinkPreviewProvider;
