#pragma once

#include "features/conversation/presentation/chat/sheets/profile_quick_view_facts.h"

#include "framework/state/provider_subscription.h"

#include <QWidget>

class ProfilePresenceIndicator;
class ProfileChatButton;
class ProviderContainer;
class QLabel;

// What the card and the page share: the message's fallbacks, and the profile card, asked
// for while the view is shown and dropped when it hides, so every opening fetches it again.
class ProfileQuickViewBase : public QWidget {
    Q_OBJECT
public:
    const ProfileQuickViewArgs& args() const { return args_; }
    const ProfileQuickViewFacts& facts() const { return facts_; }
    QString nameText() const { return facts_.name; }
    // None until the card has loaded; the last loaded card while shown.
    const ProfileCard* loadedCard() const { return card_ ? &*card_ : nullptr; }
    ProfileChatButton* chatButton() const { return chatButton_; }
    ProfilePresenceIndicator* presence() const { return presence_; }

protected:
    // `container`: none gives the fallbacks alone.
    ProfileQuickViewBase(ProviderContainer* container, ProfileQuickViewArgs args,
                         bool fullSizePhoto, QWidget* parent);

    // Lays the view out again from facts() and loadedCard().
    virtual void rebuild() = 0;
    // Derives the facts and calls rebuild(). The widgets are built at the first show only:
    // every message bubble with an avatar holds a card for its hover pop-over.
    void refresh();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    ProviderContainer* container_;
    ProfileChatButton* chatButton_ = nullptr;
    ProfilePresenceIndicator* presence_ = nullptr;

private:
    ProfileQuickViewArgs args_;
    bool fullSizePhoto_;
    bool built_ = false;
    ProfileQuickViewFacts facts_;
    std::optional<ProfileCard> card_;
    ProviderSubscription cardSubscription_;
};
