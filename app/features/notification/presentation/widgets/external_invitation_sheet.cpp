/*
 * Shows an external invitation as a side sheet with a text and a join button that opens the
 * invitation's link. The constructor lays out the widgets and fills them through retranslate,
 * which runs again on a language change. The text is rich text built from the item's names, which
 * are escaped before they go in. A click starts a coroutine that opens the link and shows an error
 * toast if that fails.
 */
#include "features/notification/presentation/widgets/external_invitation_sheet.h"

#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kJoinGradientStart = 0xFF1D2AA6;
constexpr QRgb kJoinGradientEnd = 0xFF7B00E6;
// Share of the screen width: a width of 1600 gives a sheet 560 wide.
constexpr double kInvitationWidthFactor = 0.35;
constexpr double kInvitationHeightFactor = 0.55;

// A missing name and one of spaces alone both become empty, which the body text reads as "leave
// this part out". Any other name is returned as it is, with its outer spaces.
QString invitationName(const std::optional<QString>& name) {
    return name.value_or(QString()).trimmed().isEmpty() ? QString() : *name;
}

// `templ` with the name in bold where the text group puts it.
QString invitationWithBoldName(const QString& templ, const QString& name) {
    // This must be the same character that bodyHtml passes to the texts in place of the name.
    // Escaping leaves it untouched, so the template can be escaped first and the bold tags put in
    // afterwards; the other way round the tags would show as text. The name is escaped by itself,
    // so one like "R&D" appears as typed.
    const QString mark = QStringLiteral("\u0001");
    QString html = templ.toHtmlEscaped();
    const QString bold = QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped());
    return html.replace(mark, bold);
}

} // namespace

InvitationJoinButton::InvitationJoinButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setAccessibleName(QString());
}

void InvitationJoinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The half pixel on each side keeps the smoothed edge inside the widget: 200 by 40 becomes 199
    // by 39.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isEnabled()) {
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, QColor::fromRgba(kJoinGradientStart));
        fill.setColorAt(1, QColor::fromRgba(kJoinGradientEnd));
        painter.setBrush(fill);
    } else {
        painter.setBrush(theme.colorScheme.surfaceContainerHigh());
    }
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, 5, 5);
    QFont font = AppTheme::font(theme, AppTextStyle{15, 600, 1.0});
    // Set after the theme's font is made, so the scaled size is the one that counts.
    font.setPixelSize(AppTextScale::scaled(15));
    painter.setFont(font);
    painter.setPen(isEnabled() ? QColor(Qt::white) : appColors(this).mutedText);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ExternalInvitationSheet::ExternalInvitationSheet(NotificationItem item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), body_(new QLabel), join_(new InvitationJoinButton) {
    setObjectName(QStringLiteral("externalInvitationSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The label follows the width of the scroll area, so its words wrap and a long text scrolls
    // vertically. The button sits outside the scroll area and stays in view.
    scroll->setWidgetResizable(true);
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::RichText);
    body_->setTextInteractionFlags(Qt::NoTextInteraction);
    body_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(body_);
    column->addWidget(scroll, 1);
    column->addWidget(join_);
    // Decided once, here: a missing or blank link leaves the button disabled, and it is then
    // painted in the muted colours.
    const bool hasLink = !item_.actionUrl.value_or(QString()).trimmed().isEmpty();
    join_->setEnabled(hasLink);
    // The returned task is dropped on purpose of the call: a QCoro task starts at once and runs on
    // without its handle.
    connect(join_, &QAbstractButton::clicked, this, [this] { openInvitationLink(); });
    retranslate();
}

bool ExternalInvitationSheet::isDirect(const NotificationItem& item) {
    return item.type == NotificationType::directChatExternalInvitation;
}

QString ExternalInvitationSheet::bodyHtml(const NotificationItem& item,
                                          const NotificationTexts& texts) {
    // A direct invitation welcomes to the company and names the inviter. A conversation invitation
    // uses the conversation's name for both, so its two paragraphs appear or drop out together.
    const bool direct = isDirect(item);
    const QString welcome = invitationName(direct ? item.companyName : item.conversationName);
    const QString invitation = invitationName(direct ? item.inviterName : item.conversationName);
    const QString mark = QStringLiteral("\u0001");
    QString html;
    if (!welcome.isEmpty()) {
        html += QStringLiteral("<p style=\"margin:0\">%1</p>")
                    .arg(invitationWithBoldName(texts.noti_invitation_welcome(mark), welcome));
    }
    // The spacer stands between two paragraphs, so it is left out when a direct invitation has
    // only one of its names.
    if (!welcome.isEmpty() && !invitation.isEmpty()) {
        html += QStringLiteral("<div style=\"font-size:20px; line-height:20px\">&nbsp;</div>");
    }
    if (!invitation.isEmpty()) {
        const QString templ = direct ? texts.noti_invitation_direct_body(mark)
                                     : texts.noti_invitation_conversation_body(mark);
        html += QStringLiteral("<p style=\"margin:0\">%1</p>")
                    .arg(invitationWithBoldName(templ, invitation));
    }
    // With no name at all the item's subtitle stands in, or its title when the subtitle is empty.
    if (welcome.isEmpty() && invitation.isEmpty()) {
        const QString fallback = item.subtitle.isEmpty() ? item.title : item.subtitle;
        html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(fallback.toHtmlEscaped());
    }
    // Only %1 is a place marker here; the percent sign after 160 has no digit behind it. Text put
    // in by arg is not scanned again in the same call, so a "%1" inside a name stays as it is.
    return QStringLiteral("<div style=\"font-size:15pt; line-height:160%\">%1</div>").arg(html);
}

void ExternalInvitationSheet::retranslate() {
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    body_->setText(bodyHtml(item_, texts));
    const QString label =
        isDirect(item_) ? texts.noti_join_direct_chat() : texts.noti_join_chat_room();
    join_->setText(label);
    // Follows the visible label, so screen readers get the new language too.
    join_->setAccessibleName(label);
}

void ExternalInvitationSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> ExternalInvitationSheet::openInvitationLink() {
    const QString link = item_.actionUrl.value_or(QString()).trimmed();
    if (link.isEmpty()) {
        co_return;
    }
    // Read before the wait: the sheet may close meanwhile.
    const QString failed =
        AppLocalizations::orEnglish(this).notificationTexts().noti_no_app_to_open();
    // The code below the wait uses only local values and static calls. It has to stay that way,
    // since the sheet and its members may be gone by then.
    const bool opened = co_await ExternalLinkUtil::openSafe(link);
    if (!opened) {
        devLogAs<ExternalInvitationSheet>(
            QStringLiteral("Failed to launch external invitation link"));
        AppToast::show(failed, AppToast::Options{.isError = true});
    }
}

// The item is taken by value because a coroutine keeps its own parameters, while a reference could
// outlive the caller's object.
QCoro::Task<void> ExternalInvitationSheet::show(QWidget* context, NotificationItem item) {
    auto* sheet = new ExternalInvitationSheet(std::move(item));
    AdaptiveSheetOptions options;
    options.desktopWidth = kInvitationWidthFactor * ScreenSizeUtil::getScreenWidth(context);
    options.mobileHeightFactor = kInvitationHeightFactor;
    co_await AppSideSheet::adaptive(context, sheet, options);
}
