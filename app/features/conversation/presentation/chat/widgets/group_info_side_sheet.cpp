/*
 * Shows a group's avatar letter, name and member count in a sheet that opens from the right. All
 * but the count comes from the arguments and is set once; the count follows the conversation's
 * members through a listener and appears when they are available. The static show function builds
 * the sheet, picks its width and finishes when the sheet closes.
 */
#include "features/conversation/presentation/chat/widgets/group_info_side_sheet.h"

#include "features/member/presentation/conversation_member_providers.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGroupInfoDesktopWidth = 420;

// A 390 pixel wide phone gets a sheet of 390, while a desktop size gets the constant whatever its
// width.
double groupInfoSheetWidth(QWidget* context) {
    return ScreenSizeUtil::isDesktopSize(context) ? kGroupInfoDesktopWidth
                                                  : ScreenSizeUtil::getScreenWidth(context);
}
} // namespace

// The arguments are moved into args_, so the body must read them from there; args itself is left
// emptied. The count label is created here so that it exists before the listener writes to it.
GroupInfoSideSheet::GroupInfoSideSheet(ProviderContainer& container, Args args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), count_(new QLabel(this)) {
    setObjectName(QStringLiteral("groupInfoSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto* heading = new QLabel(texts.group_info_title(), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto* avatar = new QLabel(args_.avatarLetter, this);
    avatar->setObjectName(QStringLiteral("groupAvatar"));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(72, 72);
    // The radius is half of the fixed side of 72, which makes the square a circle; change both
    // together.
    avatar->setStyleSheet(QStringLiteral("border-radius: 36px; background: palette(midlight);"));
    if (args_.photo && !args_.photo->isEmpty()) {
        avatar->setToolTip(*args_.photo);
    }
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = new QLabel(args_.name, this);
    name->setObjectName(QStringLiteral("groupName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    count_->setObjectName(QStringLiteral("groupMemberCount"));
    count_->setAlignment(Qt::AlignCenter);
    layout->addWidget(count_);
    layout->addStretch();
    container.listen(
        conversationMembersProvider(ConversationMembersKey{args_.slug, std::nullopt}), this,
        [this](const AsyncValue<QList<ConversationMember>>& members) {
            // A state without a value, such as a first load, leaves the label as it is. An empty
            // list is a value and gives a count of 0.
            if (members.hasValue()) {
                count_->setText(AppLocalizations::orEnglish(this).group_member_count(
                    QString::number(members.value().size())));
            }
        },
        true);
}

// Empty until the members have arrived for the first time.
QString GroupInfoSideSheet::memberCountText() const {
    return count_->text();
}

QCoro::Task<void> GroupInfoSideSheet::show(QWidget* context, ProviderContainer& container,
                                           Args args) {
    auto* sheet = new GroupInfoSideSheet(container, std::move(args));
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, groupInfoSheetWidth(context));
    co_await shown;
}
