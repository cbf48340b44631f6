/*
 * Draws the closed face of the picker and passes a left press to its owner, which toggles the
 * menu. The owner holds the selection and the hint; refresh() turns these into avatar children,
 * the pill text and the accessible name, and paintEvent() draws the rest around them. Avatars and
 * pill change only in refresh(), so it has to run after the owner's selection changes. setOpen()
 * drives an animation whose value, turn_, is the chevron's rotation in full turns.
 */
#include "common_widget/type_ahead/member_picker_trigger.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kMemberTriggerHeight = 40;
constexpr qreal kMemberTriggerPadding = 10;
constexpr qreal kMemberTriggerIcon = 18;
constexpr qreal kMemberTriggerGap = 10;
constexpr qreal kStackAvatar = 22;
// Smaller than the avatar size, so neighbours overlap by 6: with the left edge at 38, the avatars
// start at 38, 54 and 70.
constexpr qreal kStackStep = 16;
constexpr qreal kPillGap = 4;
constexpr qreal kPillPadding = 8;
constexpr QRgb kMemberTriggerOutline = 0xFF979DD6;

// Shared by measuring and drawing, so the pill's width fits its text.
QFont pillFont(const QWidget* context) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{11, 600, 1.0});
}

} // namespace

MemberPickerTrigger::MemberPickerTrigger(MemberMultiPicker* owner)
    : QWidget(owner), owner_(owner), turnAnimation_(new QVariantAnimation(this)),
      borderColor_(QColor::fromRgba(kMemberTriggerOutline)) {
    setFixedHeight(kMemberTriggerHeight);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    turnAnimation_->setDuration(150);
    connect(turnAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toReal();
        update();
    });
    // A repaint is enough for a new theme, because paintEvent() reads the theme's colours afresh
    // each time. With this widget as context, the connection ends when it is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void MemberPickerTrigger::setBorderColor(const QColor& color) {
    // An invalid colour brings back the default outline.
    borderColor_ = color.isValid() ? color : QColor::fromRgba(kMemberTriggerOutline);
    update();
}

void MemberPickerTrigger::setOpen(bool open) {
    turnAnimation_->stop();
    // Starts from the current turn, so closing halfway through opening swings back from there
    // without a jump. Open is half a turn, which makes the chevron point up.
    turnAnimation_->setStartValue(turn_);
    turnAnimation_->setEndValue(open ? 0.5 : 0.0);
    turnAnimation_->start();
}

// Zero or fewer others give an empty text, which paintEvent() takes as no pill. 4 gives "4+"; 99
// and everything from 100 up give "99+", which keeps the pill narrow.
QString MemberPickerTrigger::overflowText(int others) {
    if (others <= 0) {
        return {};
    }
    return others >= 100 ? QStringLiteral("99+") : QString::number(others) + u'+';
}

// An empty selection without a hint gives false, so the space after the icon then stays blank.
bool MemberPickerTrigger::showsHint() const {
    return owner_->selectedIds().isEmpty() && !owner_->hint().isEmpty();
}

// Throws away the old avatars and builds new ones rather than matching them to the selection. The
// pill and hint are painted, not children, so the closing update() is needed for them to appear.
void MemberPickerTrigger::refresh() {
    qDeleteAll(avatars_);
    avatars_.clear();
    pill_.clear();
    const QList<MemberChoice> chosen =
        showsHint() ? QList<MemberChoice>() : owner_->chosenMembers();
    // When fewer members are chosen than the stack may show, every one gets an avatar and the
    // overflow below is 0, so there is no pill.
    const int shown = std::min<int>(int(chosen.size()), MemberMultiPicker::kShownAvatars);
    const qreal left = kMemberTriggerPadding + kMemberTriggerIcon + kMemberTriggerGap;
    // Centres the avatar vertically: (40 - 22) / 2 = 9. paintEvent() works out the same left edge,
    // 10 + 18 + 10 = 38, so both must change together.
    const int top = int(std::lround((kMemberTriggerHeight - kStackAvatar) / 2));
    for (int i = 0; i < shown; ++i) {
        const MemberChoice& member = chosen.at(i);
        auto* avatar = new CommonCachedAvatar(owner_->container(), member.profile, kStackAvatar / 2,
                                              member.name, this);
        // Presses on an avatar go through to the trigger, so the stack opens the menu too.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setGeometry(int(std::lround(left + i * kStackStep)), top, int(kStackAvatar),
                            int(kStackAvatar));
        // A child created after its parent is on screen stays hidden until it is shown explicitly.
        avatar->show();
        avatars_.append(avatar);
    }
    pill_ = overflowText(int(chosen.size()) - shown);
    QStringList names;
    // The accessible name lists all chosen members, including those the pill merely counts. With
    // none it falls back to the hint, then to the localized text.
    for (const MemberChoice& member : chosen) {
        names << member.name;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    setAccessibleName(!names.isEmpty()            ? names.join(QStringLiteral(", "))
                      : !owner_->hint().isEmpty() ? owner_->hint()
                                                  : texts.select_members());
    update();
}

QSize MemberPickerTrigger::sizeHint() const {
    return {int(MemberMultiPicker::kDefaultWidth), kMemberTriggerHeight};
}

void MemberPickerTrigger::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so the one-pixel outline, centred on the path, stays inside the
    // widget instead of being cut at its edges.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, 5, 5);
    p.fillPath(path, theme.colorScheme.surface);
    p.setPen(QPen(borderColor_, 1));
    p.drawPath(path);

    const qreal midY = height() / 2.0;
    CommonSvg::paint(p,
                     QRectF(kMemberTriggerPadding, midY - kMemberTriggerIcon / 2,
                            kMemberTriggerIcon, kMemberTriggerIcon),
                     QStringLiteral("assets/svgs/custom_icon.svg"), theme.colorScheme.onSurface);
    const qreal left = kMemberTriggerPadding + kMemberTriggerIcon + kMemberTriggerGap;
    const qreal chevronLeft = width() - kMemberTriggerPadding - kMemberTriggerIcon;
    if (showsHint()) {
        const QFont font = AppTheme::font(theme, AppTextStyle{14, 400, 1.0});
        p.setFont(font);
        p.setPen(theme.colorScheme.onSurfaceVariant());
        // Ends 4 before the chevron. On a very narrow trigger the width is held at 0 rather than
        // going negative.
        const QRectF textRect(left, 0, std::max<qreal>(0, chevronLeft - 4 - left), height());
        p.drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(owner_->hint(), Qt::ElideRight, textRect.width()));
    } else if (!pill_.isEmpty()) {
        // Width of the overlapping stack: three avatars take 22 + 16 * 2 = 54, so the pill starts
        // at 38 + 54 + 4 = 96.
        const qreal stack = kStackAvatar + kStackStep * (avatars_.size() - 1);
        const QFont font = pillFont(this);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(pill_);
        const QRectF pill(left + stack + kPillGap, midY - kStackAvatar / 2,
                          textWidth + 2 * kPillPadding, kStackAvatar);
        QColor tint = appColors(this).brandText;
        tint.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(pill, kStackAvatar / 2, kStackAvatar / 2);
        p.setFont(font);
        p.setPen(appColors(this).brandText);
        p.drawText(pill, Qt::AlignCenter, pill_);
    }
    const QRectF chevron(chevronLeft, midY - kMemberTriggerIcon / 2, kMemberTriggerIcon,
                         kMemberTriggerIcon);
    // Rotates about the chevron's own centre: the origin moves there, turns and moves back. At a
    // turn_ of 0.5 this is 180 degrees.
    p.save();
    p.translate(chevron.center());
    p.rotate(turn_ * 360);
    p.translate(-chevron.center());
    CommonSvg::paint(p, chevron, QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                     theme.colorScheme.onSurface);
    p.restore();
}

void MemberPickerTrigger::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        owner_->toggleMenu();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MemberPickerTrigger::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The accessible name may hold localized text, so it is built again in the new language.
        refresh();
    }
    QWidget::changeEvent(event);
}
