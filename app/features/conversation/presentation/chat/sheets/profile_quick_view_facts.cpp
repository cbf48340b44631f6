/*
 * Merges the message's fallbacks with the loaded card into plain display values, and turns the
 * chosen photo into a widget. of() keeps no state and reads only its arguments, so it can run
 * again on every change. Its photo and name then go to buildProfilePhoto(), which shows painted
 * initials where no image can be shown.
 */
#include "features/conversation/presentation/chat/sheets/profile_quick_view_facts.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "features/member/domain/entities/conversation_role.h"
#include "shared/theme/app_text_scale.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/common/string_utils.h"

#include <QPainter>
#include <QWidget>

namespace {

// An empty string counts as missing, just like an unset one: {nullopt, "", "a.png"} gives "a.png".
// When nothing qualifies the result is an empty string.
QString firstNonEmpty(std::initializer_list<std::optional<QString>> texts) {
    for (const std::optional<QString>& text : texts) {
        if (text && !text->isEmpty()) {
            return *text;
        }
    }
    return {};
}

// The initials block that stands for a missing photo.
class ProfileInitialsBlock : public QWidget {
public:
    ProfileInitialsBlock(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
        setObjectName(QStringLiteral("profileInitials"));
    }

protected:
    // The name picks one colour for both layers: a 15% wash that lets the background through, and
    // the initials over it at full strength.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = senderAvatarColor(name_);
        QColor wash = color;
        wash.setAlphaF(0.15);
        painter.fillRect(rect(), wash);
        QFont big = font();
        big.setPixelSize(AppTextScale::scaled(48));
        big.setWeight(QFont::DemiBold);
        painter.setFont(big);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, nameInitials(name_));
    }

private:
    QString name_;
};

} // namespace

ProfileQuickViewFacts ProfileQuickViewFacts::of(const ProfileQuickViewArgs& args,
                                                const ProfileCard* card, bool fullSizePhoto) {
    ProfileQuickViewFacts facts;
    facts.name = card && !card->name.isEmpty() ? card->name : args.name;
    // Without a card only the name and photo are known. The other fields keep their defaults,
    // which hides the position, role pill, presence and e-mail.
    if (!card) {
        facts.photo = args.avatar.value_or(QString());
        return facts;
    }
    facts.position = card->applicationRole.value_or(QString());
    const QString chatRole = card->chatRole.value_or(QString());
    if (!chatRole.isEmpty()) {
        facts.roleLabel = ConversationRole::labelFor(chatRole);
    }
    // Away and busy need no time; any other status has a line to show only with a last-active
    // time.
    facts.presenceShown = card->presenceStatus == PresenceStatus::away ||
                          card->presenceStatus == PresenceStatus::busy ||
                          card->lastActiveAt.has_value();
    facts.photo = fullSizePhoto ? firstNonEmpty({card->profileOriginal, card->profile, args.avatar})
                                : firstNonEmpty({card->profile, args.avatar});
    facts.email = card->email.value_or(QString());
    return facts;
}

QWidget* buildProfilePhoto(ProviderContainer* container, const QString& photo, const QString& name,
                           int width, int height, QWidget* parent) {
    if (photo.isEmpty() || !container) {
        auto* block = new ProfileInitialsBlock(name, parent);
        block->setFixedHeight(height);
        // A width of 0 leaves the width to the layout: the page passes 0 by 200, the card 200 by
        // 200.
        if (width > 0) {
            block->setFixedWidth(width);
        }
        return block;
    }
    auto* image = new CommonCachedImage(*container, photo, parent);
    image->setObjectName(QStringLiteral("profilePhoto"));
    image->setFit(CommonSvgFit::cover);
    image->setHeight(height);
    if (width > 0) {
        image->setWidth(width);
    }
    // Loading and failure each get an initials block of their own, created without a parent and
    // handed to the image.
    image->setPlaceholder(new ProfileInitialsBlock(name, nullptr));
    image->setErrorWidget(new ProfileInitialsBlock(name, nullptr));
    return image;
}
