/*
 * Supplies small painted widgets for an event form: a date box that acts like a button, a guest
 * chip with a remove button, and a colour dot. They take their content from the owner and keep no
 * form data beyond what they show. The date box opens no picker itself; it runs the owner's
 * callback, and the owner passes the picked date back through setDate. The chip likewise only
 * reports a removal.
 */
#include "features/event_calendar/presentation/widgets/create_event_sheet_parts.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/pickers/common_time_picker.h"
#include "features/member/domain/entities/company_member.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr auto kCalendarIcon = "assets/icons/lucide/calendar.svg";
constexpr auto kRemoveIcon = "assets/icons/lucide/x.svg";
constexpr int kDateIcon = 18;
constexpr int kDatePadding = 10;
constexpr qreal kDateRadius = 6;

} // namespace

EventDateField::EventDateField(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The parent is preferred for working out the height, with the field itself standing in when
    // there is none.
    setFixedHeight(CommonTimePicker::responsiveFieldHeight(parent ? parent : this));
}

void EventDateField::setDate(const QDate& date) {
    // An unchanged date causes no repaint and no new accessible description.
    if (date == date_) {
        return;
    }
    date_ = date;
    // The text is painted and not held by a label, so assistive tools learn of the date only
    // through this description.
    setAccessibleDescription(shownText());
    update();
}

QString EventDateField::shownText() const {
    // An invalid date gives an empty text, so the box then shows just its icon. The formatter
    // takes a date and time, hence the midnight added here.
    return date_.isValid() ? UtilDateTimeParser::formatDateShort(QDateTime(date_, QTime(0, 0)))
                           : QString();
}

void EventDateField::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
}

QSize EventDateField::sizeHint() const {
    return {160, height()};
}

QSize EventDateField::minimumSizeHint() const {
    // Three paddings (left, between text and icon, right), the icon and 40 px of text: 30 + 18 +
    // 40 = 88.
    return {3 * kDatePadding + kDateIcon + 40, height()};
}

void EventDateField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the time pickers' height, which follows the window.
    const int wanted = CommonTimePicker::responsiveFieldHeight(this);
    // Setting the height triggers another resize event; the comparison ends that chain once the
    // height fits.
    if (height() != wanted) {
        setFixedHeight(wanted);
    }
}

void EventDateField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel inwards puts the 1-px outline on pixel centres, where it is sharp and not cut
    // off at the widget's edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDateRadius, kDateRadius);
    painter.fillPath(box, theme.colorScheme.surface);
    // The border colour is what shows keyboard focus on this field.
    painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colors.fieldBorder, 1));
    painter.drawPath(box);
    const QRect icon(width() - kDatePadding - kDateIcon, (height() - kDateIcon) / 2, kDateIcon,
                     kDateIcon);
    // Ends one padding before the icon: at a width of 160 the icon starts at 132, and the text
    // gets 112 px from x 10, up to 122.
    const QRect text(kDatePadding, 0, icon.left() - 2 * kDatePadding, height());
    painter.setFont(AppTheme::font(theme, theme.textTheme.bodyMedium));
    painter.setPen(theme.colorScheme.onSurface);
    // Elided to the same width it is drawn in, so a long date ends in an ellipsis and does not run
    // under the icon.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, text.width()));
    CommonSvg::paint(painter, icon, QString::fromLatin1(kCalendarIcon),
                     theme.colorScheme.onSurface);
}

void EventDateField::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box cancels the tap, as with an ordinary button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EventDateField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keys that usually press a button do the same as a click. When no callback is set they go
    // to the base class like other keys.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && onTap_) {
        onTap_();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The avatar, name and button are children of the chip, so they are destroyed with it. A member
// without a profile passes an empty string to the avatar.
EventGuestChip::EventGuestChip(ProviderContainer& container, const CompanyMember& member,
                               std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), avatar_(new CommonCachedAvatar(container, member.profile.value_or(QString()),
                                                      12, member.name, this)),
      name_(new ElidedLabel(member.name, this)),
      remove_(new InkIconButton(QString::fromLatin1(kRemoveIcon), this)) {
    setObjectName(QStringLiteral("eventGuestChip"));
    // Caps the name so that a long one is elided and cannot stretch the chip.
    name_->setMaximumWidth(maxNameWidth);
    applyTextStyle(name_, appTextTheme(this).bodySmall);
    remove_->setObjectName(QStringLiteral("eventGuestRemove"));
    // The button shows only an icon, so its purpose has to be given as text for screen readers.
    remove_->setAccessibleName(
        AppLocalizations::orEnglish(this).eventCalendarTexts().ec_remove_guest());
    remove_->setIconSize(14);
    remove_->setBoxSize({20, 20});
    remove_->setCircular(true);
    remove_->setFixedSize(20, 20);
    remove_->setOnTap(std::move(onRemove));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 6, 4);
    row->setSpacing(6);
    row->addWidget(avatar_);
    row->addWidget(name_);
    row->addWidget(remove_);
}

void EventGuestChip::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme.colors.fieldBorder, 1));
    painter.setBrush(theme.colors.brandTintBg);
    // A radius of half the height makes the ends full half circles at any chip height.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

EventColorDot::EventColorDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
}

void EventColorDot::setColor(const QColor& color) {
    // Setting the same colour again costs no repaint.
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void EventColorDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // Inset by one pixel, the dot is 14 px across in its 16-px widget, which leaves room for the
    // smoothed edge.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
