/*
 * Provides the pieces shared by the role pages: a guard against nested rebuilds, the texts for a
 * system type, the error and no-company states, and the opening of the role form. The state
 * builders return widgets without a parent, so the caller has to place them in a layout or own
 * them. The functions keep no state; only SerialRebuild does, so a page needs one instance that
 * outlives its rebuilds.
 */
#include "features/role_permission/presentation/widgets/role_list_parts.h"

#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/list_error_view.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "features/role_permission/presentation/offered/role_form_page.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/role_permission_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "utils/common/string_utils.h"
#include "utils/layout/page_pusher.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace role_list_parts {

void SerialRebuild::run(const std::function<void()>& build) {
    if (running_) {
        // A nested call only leaves a note and returns at once, so its caller must not expect the
        // content to be rebuilt yet.
        again_ = true;
        return;
    }
    running_ = true;
    do {
        // Cleared before each pass so that only calls made during that pass count. Three nested
        // calls in the first pass give one more pass, not three; a build that calls run on every
        // pass would never end.
        again_ = false;
        build();
    } while (again_);
    running_ = false;
}

namespace {

QWidget* roleListFramedBox(const QString& iconPath, const QString& heading, const QString& text) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("roleListStateBox"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    auto* icon = new CommonSvg(iconPath, 48, 48);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(heading);
    title->setObjectName(QStringLiteral("roleListStateHeading"));
    applyTextStyle(title, appTextTheme(title).bodyLargeBold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* body = new QLabel(text);
    body->setObjectName(QStringLiteral("roleListStateText"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
    // The stretches above and below keep the frame at its own height in the middle; the outer
    // holder takes up the rest of the page.
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    centre->addStretch();
    centre->addWidget(frame, 0, Qt::AlignHCenter);
    centre->addStretch();
    return holder;
}

} // namespace

QString desktopSystemTypeText(const std::optional<QString>& key) {
    // The empty key is caught here because the mobile version lets "" through to capitalize; from
    // here on both pages give the same text.
    if (!key || key->isEmpty()) {
        return QStringLiteral("-");
    }
    return mobileSystemTypeText(key);
}

QString mobileSystemTypeText(const std::optional<QString>& key) {
    if (!key) {
        return QStringLiteral("-");
    }
    if (const std::optional<SystemRoleType> type = SystemRoleType::fromKey(key)) {
        return type->name;
    }
    return StringExtensions::capitalize(*key);
}

QWidget* errorState(const AsyncError& error, const QString& message,
                    std::function<void()> onRetry) {
    if (DisconnectedView::matches(error)) {
        return new DisconnectedView(std::move(onRetry));
    }
    // A failed read is never left without a way to read again.
    return new ListErrorView(message, std::move(onRetry));
}

QWidget* noCompanyState(QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    return roleListFramedBox(QStringLiteral("assets/svgs/apartment_icon.svg"),
                             texts.role_no_company(),
                             texts.rolePermissionTexts().role_no_company_hint());
}

void openRoleForm(QWidget* context, ProviderContainer& container,
                  const std::optional<QString>& roleId) {
    pagePusher(context, new RoleFormPage(container, roleId, false));
    // Read again in the background while the form is open.
    container.invalidate(roleListProvider);
}

} // namespace role_list_parts
