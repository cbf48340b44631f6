#pragma once

#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/company_member.h"

#include <QWidget>

#include <optional>

class BotAvatar;
class ProviderContainer;

// A bot member's card in the narrow member list: the bot's picture (the member's own before
// the bot list has loaded), its name over "Bot", the status pill, then the actions when given.
class BotListCard : public QWidget {
    Q_OBJECT
public:
    BotListCard(ProviderContainer& container, const std::optional<CompanyBot>& bot,
                const CompanyMember& member, QWidget* actions = nullptr, QWidget* parent = nullptr);

    BotAvatar* avatar() const { return avatar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BotAvatar* avatar_;
};
