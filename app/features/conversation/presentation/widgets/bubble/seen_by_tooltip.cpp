#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"

#include "l10n/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* seenByCard(const SeenByTooltip::Facts& facts) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("seenByCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    const auto section = [&](const QString& title, int count, const QStringList& names) {
        auto* heading = new QLabel(QStringLiteral("%1 (%2)").arg(title).arg(count), card);
        heading->setStyleSheet(QStringLiteral("font-weight:600;"));
        column->addWidget(heading);
        if (!names.isEmpty()) {
            auto* list = new QLabel(names.join(QStringLiteral(", ")), card);
            list->setWordWrap(true);
            column->addWidget(list);
        }
    };
    QStringList seen;
    for (const SeenBy& member : facts.seenBy) {
        seen << member.name;
    }
    QStringList unseen;
    for (const SeenBy& member : facts.unseenBy) {
        unseen << member.name;
    }
    QStringList reactions;
    for (const MessageReaction& reaction : facts.reactions) {
        reactions << QStringLiteral("%1 %2").arg(reaction.type,
                                                 reaction.name.value_or(reaction.userId));
    }
    section(texts.bubble_seen_by(), facts.seenCount, seen);
    section(texts.bubble_not_seen_by(), facts.unseenCount, unseen);
    if (facts.reactsCount > 0 || !reactions.isEmpty()) {
        section(texts.bubble_reactions(), facts.reactsCount, reactions);
    }
    return card;
}

HoverPopoverOptions seenByOptions() {
    HoverPopoverOptions options;
    options.maxWidth = 520;
    options.maxHeight = 360;
    return options;
}

} // namespace

SeenByTooltip::SeenByTooltip(Facts facts, QWidget* child, QWidget* parent)
    : CommonRichTooltip(seenByCard(facts), child, seenByOptions(), parent),
      facts_(std::move(facts)) {
    setObjectName(QStringLiteral("seenByTooltip"));
}
