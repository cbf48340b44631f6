/*
 * Shows the signed-in user's photo and name in a clickable row. The constructor lays out the name
 * and chevron once; rebuild() then sets the name and puts a new avatar in front, at the start and
 * again whenever the session or the fetched profile changes.
 */
#include "shared/company_switcher/menu_user_row.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/auth/presentation/session_providers.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "shared/company_switcher/menu_elided_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>

namespace {

constexpr qreal kMenuUserAvatarRadius = 16;

} // namespace

// The public form is the untinted one; a subclass reaches the tinted background through the
// protected constructor.
MenuUserRow::MenuUserRow(ProviderContainer& container, std::function<void()> onTap, QWidget* parent)
    : MenuUserRow(container, std::move(onTap), false, parent) {
}

// The ink well starts without a child, and the finished content is handed over by setChild(). row_
// has no parent until content->setLayout() takes it. The first rebuild() runs last, as it needs
// row_ and name_ in place.
MenuUserRow::MenuUserRow(ProviderContainer& container, std::function<void()> onTap, bool tinted,
                         QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent), container_(container),
      row_(new QHBoxLayout), name_(new MenuElidedText) {
    setObjectName(QStringLiteral("menuUserRow"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* content = new QWidget;
    content->setMinimumHeight(48);
    content->setLayout(row_);
    row_->setContentsMargins(16, 8, 12, 8);
    row_->setSpacing(12);
    name_->setObjectName(QStringLiteral("userName"));
    name_->applyNameStyle(theme.colorScheme.onSurface);
    row_->addWidget(name_, 1);
    row_->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 18, 18,
                                  theme.colorScheme.onSurfaceVariant()));
    if (tinted) {
        setBackgroundColor(appColors(this).brandTintBg);
    }
    setChild(content);
    container_.listen(sessionProvider, this, [this] { rebuild(); });
    container_.listen(fetchProfileProvider, this, [this] { rebuild(); });
    rebuild();
}

QString MenuUserRow::userName() const {
    return name_->fullText();
}

void MenuUserRow::rebuild() {
    // The fetched profile (kept while it is read again), else the session's user.
    const std::optional<User>* fetched =
        container_.read(fetchProfileProvider).state().valueOrNull();
    std::optional<User> user;
    // Two checks: the pointer is null when the provider holds no value, and the optional it points
    // to may be empty. Either case falls back to the session's user.
    if (fetched && *fetched) {
        user = **fetched;
    } else {
        user = container_.read(sessionProvider).state().user;
    }
    const QString name = user ? user->name : QString();
    name_->setFullText(name);
    // Null on the first run, where delete does nothing. Later, deleting the old avatar also takes
    // it out of the layout, so index 0 is free again; appending the new one would put it behind
    // the chevron.
    delete avatar_;
    avatar_ = new CommonCachedAvatar(
        container_, user ? user->profilePhoto.value_or(QString()) : QString(),
        kMenuUserAvatarRadius, name.isEmpty() ? QStringLiteral("-") : name);
    avatar_->setObjectName(QStringLiteral("userAvatar"));
    row_->insertWidget(0, avatar_);
}
