/*
 * Builds a scrolling profile view from the state of fetchProfileProvider: header, detail cards,
 * action rows and logout. render() passes the current state to an AsyncValueWidget, whose data
 * callback makes a whole new widget tree with buildContent() and lets startEntrance() animate the
 * first one. A change of the provider and a change of language both come back through render(), so
 * no label is ever updated in place. The edit sheet fits into this loop by invalidating the
 * provider, which leads to a new read. Logging out runs as a coroutine that can outlive the page.
 */
#include "features/profile/presentation/pages/mobile_profile_page.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/blocking_progress_dialog.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/overlays/snack_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/offered/logout_confirm.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/mobile_profile_edit_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/profile_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// QColor ignores the alpha of a plain QRgb and makes these opaque; the header's gradient sets its
// own alpha while painting.
constexpr QRgb kProfileBrand = 0xFF1D2AA6;
constexpr QRgb kProfileGreen = 0xFF4CAF50;
constexpr QRgb kProfileRed = 0xFFB00020;

const ProfileTexts& pageTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

// A rounded card in the surface colour, or the header's faint brand gradient.
class ProfileCard : public QWidget {
public:
    ProfileCard(bool gradient, QWidget* parent) : QWidget(parent), gradient_(gradient) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Moved in by half a pixel because the 1 px outline is centred on the path: on the bare
        // rectangle its outer half would be cut off at the widget's edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        // Looked up at each paint, so the card keeps no colour that could go stale when the theme
        // changes.
        const AppThemeData& theme = ThemeController::themeOf(this);
        if (gradient_) {
            // Runs from the top left to the bottom right corner. The alpha falls from 10 % to 3 %
            // in a light theme and from 35 % to 15 % in a dark one, where a faint tint would
            // hardly show.
            QLinearGradient fill(0, 0, width(), height());
            QColor start(kProfileBrand);
            start.setAlphaF(theme.isDark() ? 0.35 : 0.10);
            QColor end(kProfileBrand);
            end.setAlphaF(theme.isDark() ? 0.15 : 0.03);
            fill.setColorAt(0, start);
            fill.setColorAt(1, end);
            painter.fillPath(shape, fill);
        } else {
            painter.fillPath(shape, theme.colorScheme.surfaceContainerLow());
        }
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.drawPath(shape);
    }

private:
    bool gradient_;
};

QLabel* styledLabel(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

QLabel* colouredLabel(const QString& text, const AppTextStyle& style, QColor color,
                      QWidget* parent) {
    QLabel* label = styledLabel(text, style, parent);
    // HexArgb writes the alpha as well, so a translucent colour would keep its transparency in the
    // style sheet.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

QString orDash(const QString& value) {
    // A null QString counts as empty too, so a missing value and a blank one both show "-".
    return value.isEmpty() ? QStringLiteral("-") : value;
}

// A titled card of rows: icon, label, value.
QWidget* detailCard(const QString& title, const QString& icon, QWidget* parent,
                    QVBoxLayout** rowsOut) {
    // Hands its column back through `rowsOut`, so that addDetailRow() can append below the
    // heading. The pointer is written without a check and must not be null.
    auto* card = new ProfileCard(false, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(8);
    heading->addWidget(new CommonSvg(icon, 18, 18, QColor(kProfileBrand), card));
    heading->addWidget(styledLabel(title, appTextTheme(parent).bodyLargeBold, card), 1);
    column->addLayout(heading);
    *rowsOut = column;
    return card;
}

void addDetailRow(QVBoxLayout* rows, const QString& icon, QColor tintColor, const QString& label,
                  const QString& value, QColor valueColor, QWidget* trailing = nullptr) {
    // The labels and the icon become children of the card on which this column is installed, so
    // `rows` must already belong to a widget, as the column from detailCard() does.
    QWidget* card = rows->parentWidget();
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    auto* badge = new CommonSvg(icon, 18, 18, tintColor, card);
    row->addWidget(badge);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* caption = styledLabel(label, appTextTheme(card).bodySmall, card);
    applyTextColor(caption, AppTextColorRole::onSurfaceVariant);
    texts->addWidget(caption);
    // An invalid `valueColor` means the text style's own colour; callers pass QColor() for that.
    QLabel* shown =
        valueColor.isValid()
            ? colouredLabel(value, appTextTheme(card).bodyMediumSemiBold, valueColor, card)
            : styledLabel(value, appTextTheme(card).bodyMediumSemiBold, card);
    // Lets a value such as the e-mail address be selected with the mouse and copied.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    if (trailing) {
        row->addWidget(trailing);
    }
    // `trailing` may come without a parent: it becomes a child of the card when its row joins the
    // card's layout.
    rows->addLayout(row);
}

} // namespace

MobileProfilePage::MobileProfilePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("mobileProfilePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Each new read of the profile shows the loading view, not the old profile.
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(false);
    column->addWidget(body_);
    container_.listen(fetchProfileProvider, this, [this] { render(); });
    // Shows the present state at once instead of waiting for the provider to report a change.
    render();
}

void MobileProfilePage::render() {
    const AsyncValue<std::optional<User>>& value = container_.read(fetchProfileProvider).state();
    // The callback is for a finished read, which may still hold no user; buildContent() copes with
    // an empty optional. Each call returns a new tree, so pointers into an earlier one must not be
    // kept.
    body_->setValue<std::optional<User>>(value, [this](const std::optional<User>& user) {
        QWidget* content = buildContent(user);
        startEntrance(content);
        return content;
    });
}

QWidget* MobileProfilePage::buildContent(const std::optional<User>& user) {
    // Without a user the header shows placeholder texts and the detail rows show "-", so the page
    // keeps the same layout.
    const ProfileTexts& texts = pageTextsOf(this);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mobileProfileContent"));
    // Makes the inner widget follow the width of the viewport, so that the word-wrapped labels
    // wrap instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(16);

    // Header: photo in a ring, name with the verified badge, e-mail, "Edit Profile".
    auto* header = new ProfileCard(true, inner);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 20, 16, 20);
    headerColumn->setSpacing(8);
    // Stays empty without a user: the placeholder goes only into the label, and the avatar gets
    // the empty name.
    const QString name = user ? user->name : QString();
    auto* avatar = new CommonCachedAvatar(
        container_, user ? user->profilePhoto.value_or(QString()) : QString(), 50, name, header);
    avatar->setObjectName(QStringLiteral("mobileProfileAvatar"));
    avatar->setBackgroundColor(QColor(0xFFE8EAFB));
    avatar->setFallback(new CommonSvg(QStringLiteral("assets/svgs/person_icon.svg"), 44, 44,
                                      QColor(kProfileBrand)));
    headerColumn->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* nameRow = new QHBoxLayout();
    // Stretches on both sides keep the name and its badge centred as a pair, whether or not the
    // badge is there.
    nameRow->addStretch(1);
    QLabel* nameLabel = styledLabel(name.isEmpty() ? texts.profile_user_name_placeholder() : name,
                                    appTextTheme(this).sheetHeadline, header);
    nameLabel->setObjectName(QStringLiteral("mobileProfileName"));
    nameRow->addWidget(nameLabel);
    // The badge follows the same `active` flag as the Account Status row further down, so the two
    // agree.
    if (user && user->active) {
        auto* verified = new CommonSvg(QStringLiteral("assets/icons/lucide/shield-check.svg"), 18,
                                       18, QColor(kProfileGreen), header);
        verified->setObjectName(QStringLiteral("mobileProfileVerified"));
        verified->setAccessibleName(texts.profile_verified());
        nameRow->addWidget(verified);
    }
    nameRow->addStretch(1);
    headerColumn->addLayout(nameRow);
    QLabel* email = styledLabel(user && !user->email.isEmpty() ? user->email
                                                               : texts.profile_email_placeholder(),
                                appTextTheme(this).bodyMedium, header);
    email->setAlignment(Qt::AlignHCenter);
    applyTextColor(email, AppTextColorRole::onSurfaceVariant);
    headerColumn->addWidget(email);
    auto* editContent = new QWidget;
    auto* editRow = new QHBoxLayout(editContent);
    editRow->setContentsMargins(14, 8, 14, 8);
    editRow->setSpacing(6);
    editRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16, Qt::white));
    editRow->addWidget(colouredLabel(texts.profile_edit_profile(),
                                     appTextTheme(this).bodyMediumSemiBold, Qt::white,
                                     editContent));
    auto* edit = new CommonInkWell(
        editContent, [this] { openEditSheet(); }, header);
    edit->setObjectName(QStringLiteral("mobileProfileEdit"));
    edit->setAccessibleName(texts.profile_edit_profile());
    edit->setBackgroundColor(QColor(kProfileBrand));
    edit->setBorderRadius(18);
    edit->setCursor(Qt::PointingHandCursor);
    headerColumn->addWidget(edit, 0, Qt::AlignHCenter);
    column->addWidget(header);

    // Personal Information.
    QVBoxLayout* rows = nullptr;
    column->addWidget(detailCard(texts.profile_personal_information(),
                                 QStringLiteral("assets/svgs/person_icon.svg"), inner, &rows));
    // detailCard() has just set `rows` to the column of the Personal Information card. It is null
    // before that call, so rows can be added only from here on.
    const QColor brand(kProfileBrand);
    addDetailRow(rows, QStringLiteral("assets/svgs/id_card_icon.svg"), brand,
                 texts.profile_full_name(), orDash(user ? user->name : QString()), QColor());
    // The copy mark has no action yet: drawn faint, it ignores taps.
    auto* copy = new CommonSvg(QStringLiteral("assets/svgs/copy_icon.svg"), 16, 16);
    auto* faint = new QGraphicsOpacityEffect(copy);
    faint->setOpacity(0.4);
    copy->setGraphicsEffect(faint);
    addDetailRow(rows, QStringLiteral("assets/svgs/email_icon.svg"), brand,
                 texts.profile_email_address(), orDash(user ? user->email : QString()), QColor(),
                 copy);
    addDetailRow(rows, QStringLiteral("assets/svgs/phone_icon.svg"), brand,
                 texts.profile_phone_number(),
                 orDash(user ? user->phone.value_or(QString()) : QString()), QColor());
    addDetailRow(rows, QStringLiteral("assets/svgs/briefcase_person_icon.svg"), brand,
                 texts.profile_role(), orDash(user ? user->role : QString()), QColor());

    // Account Statistics.
    column->addWidget(detailCard(texts.profile_account_statistics(),
                                 QStringLiteral("assets/icons/lucide/history.svg"), inner, &rows));
    // `rows` now points to the column of the statistics card. A row meant for Personal Information
    // has to be added before the second detailCard() call.
    addDetailRow(rows, QStringLiteral("assets/icons/lucide/history.svg"), brand,
                 texts.profile_member_since(), orDash(user ? user->memberSince : QString()),
                 QColor());
    // Stays "-" only when there is no user at all.
    QString lastLogin = QStringLiteral("-");
    if (user) {
        // A user without a last login shows an empty value rather than "-".
        const QString raw = user->lastLoginInfo ? user->lastLoginInfo->loggedAt : user->lastLogin;
        // The time in lastLoginInfo wins over the plain lastLogin field. A text that does not
        // parse as an ISO date is shown as it came. A valid one is turned into local time before
        // formatting, because the day itself can differ: 20:00 UTC is already 02:30 of the next
        // day at UTC+06:30.
        const QDateTime when = QDateTime::fromString(raw, Qt::ISODateWithMs);
        lastLogin = when.isValid() ? UtilDateTimeParser::formatDate(when.toLocalTime()) : raw;
    }
    addDetailRow(rows, QStringLiteral("assets/icons/lucide/log-in.svg"), QColor(kProfileGreen),
                 texts.profile_last_login(), lastLogin, QColor());
    // No user counts as inactive. The colour chosen from this tints both the icon and the value.
    const bool active = user && user->active;
    const QColor status(active ? kProfileGreen : kProfileRed);
    addDetailRow(rows, QStringLiteral("assets/icons/lucide/shield-check.svg"), status,
                 texts.profile_account_status(),
                 active ? texts.profile_active() : texts.profile_inactive(), status);

    // The three action rows.
    struct Action {
        QString title;
        QString subtitle;
        QString icon;
        // Shown in a snack bar on a tap. Empty marks a row without an action, which the loop below
        // dims and leaves without a tap handler.
        QString snack;
    };
    // The order here is the order on the page.
    const Action actions[] = {
        {texts.profile_change_password(), texts.profile_change_password_subtitle(),
         QStringLiteral("assets/icons/lucide/key-round.svg"), QString()},
        {texts.profile_help_support(), texts.profile_help_support_subtitle(),
         QStringLiteral("assets/icons/lucide/message-circle.svg"),
         texts.profile_help_support_coming_soon()},
        {texts.profile_privacy_policy(), texts.profile_privacy_policy_subtitle(),
         QStringLiteral("assets/icons/lucide/shield.svg"),
         texts.profile_privacy_policy_coming_soon()},
    };
    for (const Action& action : actions) {
        auto* rowContent = new ProfileCard(false, nullptr);
        auto* row = new QHBoxLayout(rowContent);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(new CommonSvg(action.icon, 20, 20, brand, rowContent));
        auto* lines = new QVBoxLayout();
        lines->setSpacing(2);
        lines->addWidget(
            styledLabel(action.title, appTextTheme(this).bodyMediumSemiBold, rowContent));
        QLabel* sub = styledLabel(action.subtitle, appTextTheme(this).bodySmall, rowContent);
        applyTextColor(sub, AppTextColorRole::onSurfaceVariant);
        lines->addWidget(sub);
        row->addLayout(lines, 1);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 16, 16,
                                     QColor(), rowContent));
        // Starts with an empty tap handler; only rows with a snack text get a real one below.
        auto* well = new CommonInkWell(rowContent, {}, inner);
        well->setBorderRadius(14);
        well->setAccessibleName(action.title);
        if (action.snack.isEmpty()) {
            // What "Change Password" should open is not settled: faint, and no reaction.
            auto* dim = new QGraphicsOpacityEffect(well);
            dim->setOpacity(0.4);
            well->setGraphicsEffect(dim);
        } else {
            // Copied for the handler, which runs long after this function has returned: `action`
            // refers to an entry of the local array and would dangle by then.
            const QString snack = action.snack;
            well->setCursor(Qt::PointingHandCursor);
            well->setOnTap([this, snack] { SnackBar::show(this, snack, container_.timeSource()); });
        }
        column->addWidget(well);
    }

    // Logout, outlined in red.
    auto* logoutContent = new QWidget;
    auto* logoutRow = new QHBoxLayout(logoutContent);
    logoutRow->setContentsMargins(14, 12, 14, 12);
    logoutRow->addStretch(1);
    logoutRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/logout_icon.svg"), 18, 18, QColor(kProfileRed)));
    logoutRow->addWidget(colouredLabel(AppLocalizations::orEnglish(this).logout(),
                                       appTextTheme(this).bodyLargeSemiBold, QColor(kProfileRed),
                                       logoutContent));
    logoutRow->addStretch(1);
    // The style sheet below picks the frame by this name. Without the selector the border would
    // also be drawn around the icon and the label inside it, since child widgets inherit a style
    // sheet.
    logoutContent->setObjectName(QStringLiteral("mobileProfileLogoutFrame"));
    logoutContent->setStyleSheet(
        QStringLiteral("#mobileProfileLogoutFrame { border: 1.5px solid %1; border-radius: 12px; }")
            .arg(QColor(kProfileRed).name()));
    auto* logout = new CommonInkWell(
        logoutContent,
        [this] {
            // The coroutine runs on after the Task object is gone. Passing the page as a QPointer
            // lets it notice that the page was destroyed while the question was open.
            QCoro::Task<void> leaving = handleLogout(this);
            Q_UNUSED(leaving);
        },
        inner);
    logout->setObjectName(QStringLiteral("mobileProfileLogout"));
    logout->setAccessibleName(AppLocalizations::orEnglish(this).logout());
    logout->setBorderRadius(12);
    logout->setCursor(Qt::PointingHandCursor);
    column->addWidget(logout);
    // The version line is a text of the catalogue, so it is changed there and not here.
    QLabel* version = styledLabel(texts.profile_app_version(), appTextTheme(this).bodySmall, inner);
    version->setAlignment(Qt::AlignHCenter);
    applyTextColor(version, AppTextColorRole::onSurfaceVariant);
    column->addWidget(version);
    // Takes up the spare height on a tall screen, so that the cards stay at the top instead of
    // spreading out.
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

void MobileProfilePage::startEntrance(QWidget* content) {
    // Played once per page: later reads of the profile show at once.
    if (entranceStarted_) {
        return;
    }
    entranceStarted_ = true;
    // Made fully transparent before the content is shown, so that it does not flash at full
    // opacity before the first step of the animation.
    auto* fade = new QGraphicsOpacityEffect(content);
    fade->setOpacity(0);
    content->setGraphicsEffect(fade);
    // Owned by the content: if a new render replaces it halfway, the animation goes with it and
    // cannot touch deleted widgets.
    entrance_ = new QVariantAnimation(content);
    entrance_->setDuration(kEntranceMs);
    entrance_->setStartValue(0.0);
    entrance_->setEndValue(1.0);
    // Fades in while sliding up from a tenth of its height below its place.
    auto* scroll = static_cast<QScrollArea*>(content);
    // The cast above relies on buildContent() returning a QScrollArea, and this line on its inner
    // widget having a layout. Change them together.
    QLayout* layout = scroll->widget()->layout();
    // The slide works through the top margin, because a scroll area positions its inner widget
    // itself. The resting margins are kept so that each step is worked out from them and not from
    // the step before.
    const QMargins rest = layout->contentsMargins();
    connect(entrance_, &QVariantAnimation::valueChanged, content,
            [fade, layout, rest, content](const QVariant& v) {
                // With a height of 800 and a resting top of 20, the top margin starts at 20 + 80 =
                // 100. Halfway, OutCubic gives 0.875, so 10 px are left and the margin is 30,
                // while OutQuad has the opacity at 0.75. At the end the margin is back at 20.
                const qreal t = v.toReal();
                fade->setOpacity(QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t));
                const qreal slide = 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
                layout->setContentsMargins(rest.left(),
                                           rest.top() + int(content->height() * 0.1 * slide),
                                           rest.right(), rest.bottom());
            });
    // Removing the effect also deletes it, and the content is painted directly again instead of
    // through an off-screen image. This is done only at the end because each animation step uses
    // the effect.
    connect(entrance_, &QVariantAnimation::finished, content,
            [content] { content->setGraphicsEffect(nullptr); });
    entrance_->start(QAbstractAnimation::DeleteWhenStopped);
}

void MobileProfilePage::openEditSheet() {
    const std::optional<User>* fetched =
        container_.read(fetchProfileProvider).state().valueOrNull();
    // Two cases end here: a null pointer, when the provider has no value to give, and an empty
    // optional, when the read brought no user. The sheet needs a user's fields to start from.
    if (!fetched || !*fetched) {
        return;
    }
    const User& user = **fetched;
    // The callback takes the container and not the page, so it does not depend on the page still
    // being there when it is called. The invalidated profile is read again, and the listener set
    // up in the constructor renders the result.
    ProviderContainer& container = container_;
    showMobileProfileEditSheet(
        this, container_,
        {user.name, user.email, user.phone.value_or(QString()), user.role, user.profilePhoto},
        [&container] { container.invalidate(fetchProfileProvider); });
}

QCoro::Task<void> MobileProfilePage::handleLogout(QPointer<MobileProfilePage> page) {
    // Taken before the first co_await, while the page is certain to exist: the caller must pass a
    // live page, but after any wait `page` may be null.
    ProviderContainer& container = page->container_;
    QCoro::Task<bool> asking = showLogoutConfirm(page, container);
    const bool confirmed = co_await asking;
    // Declining leaves the session and the page as they are.
    if (!confirmed) {
        co_return;
    }
    // Only the dialog needs the page. If that has gone in the meantime, the confirmed logout still
    // goes ahead.
    if (page) {
        showBlockingProgressDialog(page);
    }
    QCoro::Task<void> logout = container.read(authControllerProvider).logout();
    co_await logout;
    // The scope is reset after the next frame: the container is still the session's.
    if (!container.isDisposed()) {
        // Drops the cached token, sign-in state, user and company, so that nothing read from this
        // container afterwards still gets the old session's values. The check above is needed
        // because the container may have been disposed during the wait for the logout.
        container.invalidate(tokenProvider);
        container.invalidate(isAuthenticatedProvider);
        container.invalidate(hasCompanyProvider);
        container.invalidate(currentUserProvider);
        container.invalidate(companyProvider);
    }
}

void MobileProfilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts are set only while the content is built, so a new language needs a new tree. The
        // entrance does not play again, because entranceStarted_ is kept across renders.
        render();
    }
}
