/*
 * Opens a personal chat with one member and mirrors the state of that request. Two provider
 * listeners drive the look: one shows or hides the whole widget, the other swaps the button for a
 * spinner. openPersonalChat() only starts the request and reports a failure; it does not set the
 * busy flag itself, which comes back through the member actions state.
 */
#include "features/conversation/presentation/chat/sheets/profile_chat_button.h"

#include "common_widget/app_loading_indicator.h"
#include "features/member/presentation/profile_card_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {
// Button and spinner share the box, so swapping them does not shift the row; the icon leaves 6 px
// on each side.
constexpr int kChatButtonBox = 34;
constexpr int kChatButtonIcon = 22;
} // namespace

ProfileChatButton::ProfileChatButton(ProviderContainer& container, QString slug, bool isExternal,
                                     QString userId, std::optional<QString> systemRole, bool filled,
                                     QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), userId_(std::move(userId)) {
    setObjectName(QStringLiteral("profileChatButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("profileChatButtonTap"));
    button_->setFixedSize(kChatButtonBox, kChatButtonBox);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setAccessibleName(AppLocalizations::orEnglish(this).message());
    const QColor accent = appColors(this).accent;
    button_->setIcon(QIcon(
        SvgPixmap::render(QStringLiteral("assets/icons/lucide/message-circle.svg"),
                          QSize(kChatButtonIcon, kChatButtonIcon), devicePixelRatioF(), accent)));
    button_->setIconSize(QSize(kChatButtonIcon, kChatButtonIcon));
    QColor tint = accent;
    tint.setAlphaF(0.12);
    // HexArgb carries the 12 % alpha into the style sheet; the default name() format would drop it
    // and give a solid tile.
    button_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 10px; "
                       "background: %1; }")
            .arg(filled ? tint.name(QColor::HexArgb) : QStringLiteral("transparent")));
    spinner_ = new AppLoadingIndicator(18, 2, QColor(), this);
    spinner_->setFixedSize(kChatButtonBox, kChatButtonBox);
    spinner_->hide();
    row->addWidget(button_);
    row->addWidget(spinner_);
    connect(button_, &QToolButton::clicked, this, &ProfileChatButton::openPersonalChat);

    // Built from the members, since the slug and userId parameters were moved from above.
    const DirectChatGateKey gate{isExternal, userId_, systemRole.value_or(QString()), slug_};
    container_.listen(
        showDirectChatProvider(gate), this, [this](bool shown) { setVisible(shown); }, true);
    container_.listen(
        memberActionsProvider(slug_), this,
        [this](const MemberActionsState& state) {
            // The state names one member, so a chat being created with u2 leaves the button of u1
            // usable.
            applyBusy(state.creatingChatMemberId == userId_);
        },
        true);
}

void ProfileChatButton::applyBusy(bool busy) {
    busy_ = busy;
    button_->setVisible(!busy);
    spinner_->setVisible(busy);
}

void ProfileChatButton::openPersonalChat() {
    if (busy_) {
        return;
    }
    // This coroutine lambda must not capture: the lambda object dies when the method returns,
    // while the frame may still be suspended. Its parameters live in the frame instead; the
    // container stays a reference and has to outlive the request.
    auto run = [](QPointer<ProfileChatButton> self, ProviderContainer& container, QString slug,
                  QString userId) -> QCoro::Task<void> {
        QCoro::Task<bool> opening = openMemberDirectChat(self, container, slug, userId);
        const bool opened = co_await opening;
        // The widget may have been destroyed during the wait, which the QPointer shows as null;
        // nothing of it may be used before this test. A failure with no error in the state stays
        // silent.
        if (opened || !self) {
            co_return;
        }
        const std::optional<QString> error =
            container.read(memberActionsProvider(slug)).state().error;
        if (error) {
            const AppLocalizations& texts = AppLocalizations::orEnglish(self);
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *error),
                           AppToast::Options{.isError = true});
        }
    };
    QCoro::Task<void> task = run(QPointer<ProfileChatButton>(this), container_, slug_, userId_);
    Q_UNUSED(task);
}
