/*
 * Builds the compact view as one disposable widget tree inside a permanent, fixed-width shell. The
 * base class decides when rebuild() runs; it then deletes the old tree, fills a new one from
 * facts() and loadedCard(), and puts it into the outer layout. Optional parts bring their own
 * spacing, so an absent part leaves no gap.
 */
#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"

#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/chat/sheets/profile_chat_button.h"
#include "features/conversation/presentation/chat/sheets/profile_presence_indicator.h"
#include "features/conversation/presentation/chat/sheets/profile_role_badge.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ProfileQuickViewCard::ProfileQuickViewCard(ProfileQuickViewArgs args, QWidget* parent)
    : ProfileQuickViewCard(currentSessionContainer(), std::move(args), parent) {
}

ProfileQuickViewCard::ProfileQuickViewCard(ProviderContainer* container, ProfileQuickViewArgs args,
                                           QWidget* parent)
    : ProfileQuickViewBase(container, std::move(args), false, parent) {
    setObjectName(QStringLiteral("profileQuickViewCard"));
    setFixedWidth(kWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

void ProfileQuickViewCard::rebuild() {
    // Deleting the content also destroys its children, the chat button and the presence line, so
    // both inherited pointers are cleared at once. On the first run content_ is null and the
    // delete does nothing.
    delete content_;
    chatButton_ = nullptr;
    presence_ = nullptr;
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ProfileQuickViewFacts& shown = facts();
    column->addWidget(
        buildProfilePhoto(container_, shown.photo, shown.name, kWidth, kWidth, content_));
    column->addSpacing(7);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* identity = new QVBoxLayout();
    identity->setSpacing(0);
    auto* name = new QLabel(shown.name, content_);
    name->setObjectName(QStringLiteral("profileName"));
    // Without this QLabel guesses the format and would render a name that contains tags as rich
    // text.
    name->setTextFormat(Qt::PlainText);
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    identity->addWidget(name);
    if (!shown.position.isEmpty() || !shown.roleLabel.isEmpty()) {
        identity->addSpacing(4);
        auto* line = new QHBoxLayout();
        line->setSpacing(4);
        if (!shown.position.isEmpty()) {
            auto* position = new QLabel(shown.position, content_);
            position->setObjectName(QStringLiteral("profilePosition"));
            position->setTextFormat(Qt::PlainText);
            applyTextStyle(position, appTextTheme(position).caption);
            position->setStyleSheet(
                QStringLiteral("color: %1;").arg(appColors(this).mutedText.name()));
            line->addWidget(position);
        }
        if (!shown.roleLabel.isEmpty()) {
            line->addWidget(new ProfileRoleBadge(shown.roleLabel, content_));
        }
        line->addStretch();
        identity->addLayout(line);
    }
    // presenceShown is set only from a loaded card; the second test guards the dereference below.
    if (shown.presenceShown && loadedCard()) {
        identity->addSpacing(4);
        presence_ = new ProfilePresenceIndicator(*loadedCard(), content_);
        identity->addWidget(presence_);
    }
    row->addLayout(identity, 1);
    // The button takes the container by reference, so it exists only when there is one. Until the
    // card loads its role argument is nullopt; the rebuild after loading makes a new button with
    // the card's systemRole.
    if (container_) {
        const ProfileCard* card = loadedCard();
        chatButton_ =
            new ProfileChatButton(*container_, args().slug, args().isExternal, args().userId,
                                  card ? card->systemRole : std::nullopt, false, content_);
        row->addWidget(chatButton_, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    column_->addWidget(content_);
}
