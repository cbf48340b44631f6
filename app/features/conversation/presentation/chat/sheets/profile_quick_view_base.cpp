/*
 * Ties the profile card request to visibility. Showing the widget starts a subscription, each
 * state it delivers updates card_ and runs refresh(), which derives the facts before it calls the
 * subclass's rebuild(), and hiding closes the subscription. The constructor derives only the
 * fallback facts, because a virtual rebuild() cannot reach the subclass from there.
 */
#include "features/conversation/presentation/chat/sheets/profile_quick_view_base.h"

#include "features/member/presentation/profile_card_providers.h"
#include "l10n/app_localizations.h"

#include "framework/state/provider_container.h"

#include <QEvent>

ProfileQuickViewBase::ProfileQuickViewBase(ProviderContainer* container, ProfileQuickViewArgs args,
                                           bool fullSizePhoto, QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)),
      fullSizePhoto_(fullSizePhoto) {
    facts_ = ProfileQuickViewFacts::of(args_, nullptr, fullSizePhoto_);
}

void ProfileQuickViewBase::refresh() {
    facts_ = ProfileQuickViewFacts::of(args_, loadedCard(), fullSizePhoto_);
    built_ = true;
    rebuild();
}

void ProfileQuickViewBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!container_ || cardSubscription_.isActive() || args_.userId.isEmpty()) {
        if (!built_) {
            refresh();
        }
        return;
    }
    // The card of an earlier showing survives hideEvent() and is dropped here, before the new
    // subscription can report.
    card_.reset();
    cardSubscription_ = container_->listen(
        profileCardProvider(ProfileCardKey{args_.slug, args_.userId}),
        [this](const AsyncValue<ProfileCard>& state) {
            // A failed card gives the fallbacks again, even after an earlier success.
            if (state.hasError()) {
                card_.reset();
            } else if (const ProfileCard* loaded = state.valueOrNull()) {
                // A state with neither error nor value leaves card_ as it was, but the view is
                // still rebuilt.
                card_ = *loaded;
            }
            refresh();
        },
        true);
}

void ProfileQuickViewBase::hideEvent(QHideEvent* event) {
    cardSubscription_.close();
    QWidget::hideEvent(event);
}

void ProfileQuickViewBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && built_) {
        refresh();
    }
    QWidget::changeEvent(event);
}
