/*
 * Builds a bot member's card once, in the constructor, from a picture, the name over a fixed
 * label, a status pill and optional actions. No part is updated afterwards, so a changed bot or
 * member needs a new card. The frame is painted by MemberListCard's own helper, which gives both
 * cards the same one.
 */
#include "features/member/presentation/widgets/bot_list_card.h"

#include "features/member/presentation/widgets/bot_avatar.h"
#include "features/member/presentation/widgets/member_list_card.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

std::optional<QString> botCardPicture(const std::optional<CompanyBot>& bot,
                                      const CompanyMember& member) {
    // The member's picture serves two cases: no bot was passed, or the bot has none. A picture
    // that is set but empty is still returned, and BotAvatar then draws its glyph.
    if (bot && bot->profile) {
        return bot->profile;
    }
    return member.profile;
}

} // namespace

BotListCard::BotListCard(ProviderContainer& container, const std::optional<CompanyBot>& bot,
                         const CompanyMember& member, QWidget* actions, QWidget* parent)
    : QWidget(parent),
      avatar_(new BotAvatar(container, botCardPicture(bot, member), std::nullopt, 40, this)) {
    setObjectName(QStringLiteral("botListCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    header->addWidget(avatar_);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    auto* name = new QLabel(member.name, this);
    name->setObjectName(QStringLiteral("botCardName"));
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    names->addWidget(name);
    auto* kind = new QLabel(AppLocalizations::orEnglish(this).memberTexts().bot_label(), this);
    applyTextColor(kind, AppTextColorRole::mutedText);
    names->addWidget(kind);
    // The stretch gives the names all spare width, which keeps the pill at the right edge.
    header->addLayout(names, 1);
    header->addWidget(new MemberStatusPill(member, this), 0, Qt::AlignTop);
    column->addLayout(header);
    if (actions) {
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        column->addWidget(rule);
        // From here the card owns the actions and deletes them with itself.
        actions->setParent(this);
        column->addWidget(actions, 0, Qt::AlignRight);
    }
}

void BotListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    MemberListCard::paintFrame(painter, *this);
}
