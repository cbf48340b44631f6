/*
 * Lays out the photo header, the identity row and an optional e-mail row, and paints a decorative
 * footer in the space left below them. rebuild() replaces the whole widget tree from the base
 * class's facts and card, and ends it with a marker widget. paintEvent() maps that marker into
 * page coordinates to find where the footer starts, so the two methods must agree on it, and each
 * rebuild asks for a repaint.
 */
#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"

#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/chat/sheets/profile_chat_button.h"
#include "features/conversation/presentation/chat/sheets/profile_presence_indicator.h"
#include "features/conversation/presentation/chat/sheets/profile_role_badge.h"
#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/navigation/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb kProfileBrand = 0xFF1D2AA6;
constexpr QRgb kProfileFooterLight = 0xFFF3EEFF;
constexpr int kProfileBackSide = 36;
// The footer pattern is drawn wider than the page and shifted left, as designed.
constexpr double kProfileFooterScale = 1.16875;
// Scale and shift are fractions of the page width. On a page 400 px wide the pattern is 467.5 px
// wide and starts at -63.75, so it ends at 403.75 and covers both edges.
constexpr double kProfileFooterShift = 0.159375;
// Height over width of the pattern: a width of 467.5 px gives a height of 275 px.
constexpr double kProfileFooterAspect = 220.0 / 374.0;

// Makes a label for text from member data. The plain format keeps a value that contains tags from
// being rendered as rich text.
QLabel* profilePageLabel(const QString& text, int pixels, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    AppFonts::apply(*label, pixels, weight);
    return label;
}
} // namespace

ProfileQuickViewPage::ProfileQuickViewPage(ProfileQuickViewArgs args, QWidget* parent)
    : ProfileQuickViewPage(currentSessionContainer(), std::move(args), parent) {
}

ProfileQuickViewPage::ProfileQuickViewPage(ProviderContainer* container, ProfileQuickViewArgs args,
                                           QWidget* parent)
    : ProfileQuickViewBase(container, std::move(args), true, parent) {
    setObjectName(QStringLiteral("profileQuickViewPage"));
    // Qt fills the page with the palette's window colour before paintEvent() runs, and the
    // translucent part of the footer blends over that.
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

// email_ is null before the first build and after any build whose facts hold no e-mail.
QString ProfileQuickViewPage::emailText() const {
    return email_ ? email_->text() : QString();
}

void ProfileQuickViewPage::rebuild() {
    // The pointers reset below all refer into the deleted tree. footerStart_ is also read by
    // paintEvent(), which treats null as no marker. back_ needs no reset, as every build assigns
    // it again further down.
    delete content_;
    chatButton_ = nullptr;
    presence_ = nullptr;
    email_ = nullptr;
    footerStart_ = nullptr;
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ProfileQuickViewFacts& shown = facts();

    QWidget* header =
        buildProfilePhoto(container_, shown.photo, shown.name, 0, kHeaderHeight, content_);
    column->addWidget(header);
    // The button is a child of the header and in no layout, so move() places it over the photo and
    // it is deleted together with the header.
    back_ = new QToolButton(header);
    back_->setObjectName(QStringLiteral("profileBack"));
    back_->setFixedSize(kProfileBackSide, kProfileBackSide);
    back_->move(16, 12);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"), QSize(20, 20),
                                devicePixelRatioF(), QColor::fromRgba(kProfileBrand))));
    back_->setToolTip(AppLocalizations::orEnglish(this).back());
    // Half the side as radius, 18 px for 36, makes the button a circle.
    back_->setStyleSheet(QStringLiteral("QToolButton { background: white; border: none; "
                                        "border-radius: %1px; }")
                             .arg(kProfileBackSide / 2));
    // The navigator is looked up at the click, from where the page then sits in the widget tree.
    // When none is found the click does nothing.
    connect(back_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    column->addSpacing(16);

    auto* identityRow = new QHBoxLayout();
    identityRow->setContentsMargins(16, 0, 16, 0);
    auto* identity = new QVBoxLayout();
    identity->setSpacing(0);
    QLabel* name = profilePageLabel(shown.name, 16, QFont::DemiBold, content_);
    name->setObjectName(QStringLiteral("profileName"));
    identity->addWidget(name);
    // Position and presence share one line here, so either of them is enough to create it.
    const bool withPresence = shown.presenceShown && loadedCard();
    if (!shown.position.isEmpty() || withPresence) {
        identity->addSpacing(4);
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        if (!shown.position.isEmpty()) {
            QLabel* position = profilePageLabel(shown.position, 12, QFont::Normal, content_);
            position->setObjectName(QStringLiteral("profilePosition"));
            position->setStyleSheet(
                QStringLiteral("color: %1;").arg(appColors(this).mutedText.name()));
            line->addWidget(position);
        }
        if (withPresence) {
            presence_ = new ProfilePresenceIndicator(*loadedCard(), content_);
            line->addWidget(presence_);
        }
        line->addStretch();
        identity->addLayout(line);
    }
    if (!shown.roleLabel.isEmpty()) {
        identity->addSpacing(10);
        identity->addWidget(new ProfileRoleBadge(shown.roleLabel, content_), 0, Qt::AlignLeft);
    }
    identityRow->addLayout(identity, 1);
    // As the tree is rebuilt when the card arrives, the button first gets nullopt as role and is
    // later replaced by one with the card's systemRole.
    if (container_) {
        const ProfileCard* card = loadedCard();
        chatButton_ =
            new ProfileChatButton(*container_, args().slug, args().isExternal, args().userId,
                                  card ? card->systemRole : std::nullopt, true, content_);
        identityRow->addWidget(chatButton_, 0, Qt::AlignTop);
    }
    column->addLayout(identityRow);
    column->addSpacing(16);

    // The e-mail comes only from the card, so this row and its divider are absent while the
    // fallbacks are shown.
    if (!shown.email.isEmpty()) {
        auto* divider = new QFrame(content_);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(appColors(this).divider.name()));
        column->addWidget(divider);
        auto* emailRow = new QHBoxLayout();
        emailRow->setContentsMargins(16, 14, 16, 14);
        emailRow->setSpacing(8);
        auto* icon = new QLabel(content_);
        icon->setPixmap(SvgPixmap::render(QStringLiteral("assets/svgs/email_icon.svg"),
                                          QSize(24, 24), devicePixelRatioF(),
                                          appColors(this).accent));
        emailRow->addWidget(icon);
        email_ = profilePageLabel(shown.email, 14, QFont::Normal, content_);
        email_->setObjectName(QStringLiteral("profileEmail"));
        emailRow->addWidget(email_, 1);
        column->addLayout(emailRow);
    }
    // Where the decorative footer begins.
    footerStart_ = new QWidget(content_);
    // With no height the marker takes no room, and its y position is the bottom edge of the
    // content.
    footerStart_->setFixedHeight(0);
    column->addWidget(footerStart_);
    // The stretch takes the spare height, which keeps the rows at the top and leaves the area
    // under the marker free for the footer.
    column->addStretch(1);
    column_->addWidget(content_);
    // The footer is painted by the page and not by content_, so the page itself must be repainted
    // for the new marker.
    update();
}

void ProfileQuickViewPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The footer: the free height under the content, the pattern washed from the footer
    // colour at the top to nothing at the bottom.
    const int top = footerStart_ ? footerStart_->mapTo(this, QPoint()).y() : 0;
    // Content that reaches the bottom leaves nothing to paint. Before the first build there is no
    // marker, top is 0 and the footer spans the whole page.
    if (top >= height()) {
        return;
    }
    QPainter painter(this);
    const QRect footerRect(0, top, width(), height() - top);
    // The pattern is anchored to the bottom edge and can be taller than the free area. If it is
    // 275 px high and 150 px are free, the clip cuts off its upper 125 px, which would otherwise
    // show behind the content.
    painter.setClipRect(footerRect);
    // Lightness runs from 0 to 255, so a window colour in the lower half counts as a dark theme.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QSizeF pattern(width() * kProfileFooterScale,
                         width() * kProfileFooterScale * kProfileFooterAspect);
    const QPointF patternTop(-width() * kProfileFooterShift, height() - pattern.height());
    painter.drawPixmap(patternTop,
                       SvgPixmap::render(QStringLiteral("assets/svgs/profile_footer_pattern.svg"),
                                         pattern.toSize(), devicePixelRatioF(),
                                         dark ? palette().color(QPalette::WindowText) : QColor()));
    QColor footer =
        dark ? palette().color(QPalette::AlternateBase) : QColor::fromRgba(kProfileFooterLight);
    // The wash goes over the pattern, hiding it most at the top and least at the bottom.
    // setColorAt() copies the colour, so footer can be reused for the second stop; that keeps its
    // red, green and blue and drops only the alpha, so the fade does not shift in hue.
    QLinearGradient wash(0, top, 0, height());
    wash.setColorAt(0, footer);
    footer.setAlpha(0);
    wash.setColorAt(1, footer);
    painter.fillRect(footerRect, wash);
}
