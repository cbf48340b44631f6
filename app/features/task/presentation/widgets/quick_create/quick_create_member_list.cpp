/*
 * Draws a roster of members as equal 40 px rows inside one widget and turns mouse positions back
 * into members by dividing y by the row height. Painting, hover, taps and rowRect all rest on that
 * arithmetic, so the index in the member list is the row number everywhere. setMembers replaces
 * the rows and resizes the widget, while setTicked changes the ticks and repaints. Avatars are
 * hidden child widgets, made when their row is first painted and drawn through the list's own
 * painter.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_member_list.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/images/common_cached_avatar.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kListPadX = 4;
constexpr int kListGap = 8;
constexpr int kListCheck = 24;

} // namespace

QuickCreateMemberList::QuickCreateMemberList(ProviderContainer& container, qreal avatarRadius,
                                             bool checkFirst,
                                             std::function<void(const CompanyMember&)> onTap,
                                             QWidget* parent)
    : QWidget(parent), container_(container), avatarRadius_(avatarRadius), checkFirst_(checkFirst),
      onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("quickCreateMemberList"));
    // Without tracking, Qt sends move events only while a button is held, and the hover tint would
    // not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void QuickCreateMemberList::setMembers(QList<CompanyMember> members, QSet<QString> ticked) {
    members_ = std::move(members);
    ticked_ = std::move(ticked);
    // The hovered index points into the old members, so it is dropped until the next mouse move.
    hovered_ = -1;
    // The height has to match the row arithmetic: 5 members make 200 px, and an empty list
    // collapses to 0.
    setFixedHeight(int(members_.size()) * kRowHeight);
    updateGeometry();
    update();
}

void QuickCreateMemberList::setTicked(QSet<QString> ticked) {
    if (ticked != ticked_) {
        ticked_ = std::move(ticked);
        update();
    }
}

QRect QuickCreateMemberList::rowRect(const QString& memberId) const {
    for (qsizetype i = 0; i < members_.size(); ++i) {
        if (members_.at(i).id == memberId) {
            return QRect(0, int(i) * kRowHeight, width(), kRowHeight);
        }
    }
    return {};
}

QSize QuickCreateMemberList::sizeHint() const {
    return {200, int(members_.size()) * kRowHeight};
}

CommonCachedAvatar* QuickCreateMemberList::avatarFor(const CompanyMember& member) {
    // The lookup inserts a null pointer for an unknown id, and the reference lets the new avatar
    // fill that same entry. Entries are keyed by id and survive setMembers, so filtering back and
    // forth reuses them.
    QPointer<CommonCachedAvatar>& avatar = avatars_[member.id];
    if (!avatar) {
        avatar = new CommonCachedAvatar(container_, member.profile.value_or(QString()),
                                        avatarRadius_, member.name, this);
        avatar->setBackgroundColor(senderAvatarColor(member.name));
        avatar->hide();
        // A hidden avatar does not repaint itself when its picture arrives; the list does.
        connect(avatar, &CommonCachedAvatar::pictureChanged, this, [this] { update(); });
    }
    return avatar;
}

void QuickCreateMemberList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QFont nameFont = withTextStyle(font(), AppTextStyle{12, 400});
    const QFontMetrics metrics(nameFont);
    // Only rows touching the dirty area are painted, which also limits the avatars that get
    // created. A dirty area from y 90 to 130 covers rows 2 and 3.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(int(members_.size()) - 1, event->rect().bottom() / kRowHeight);
    const int side = int(2 * avatarRadius_);
    for (int i = first; i <= last; ++i) {
        const CompanyMember& member = members_.at(i);
        const QRect row(0, i * kRowHeight, width(), kRowHeight);
        if (i == hovered_) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme.colors.brandTintBg);
            p.drawRoundedRect(QRectF(row).adjusted(0, 1, 0, -1), 6, 6);
        }
        int x = kListPadX;
        // In a 260 px wide list with the check box last, the box starts at 260 - 4 - 24 = 232 and
        // the name must end at 224. With the check box first, the avatar starts at 4 + 24 + 8 = 36
        // instead.
        const int checkX = checkFirst_ ? x : width() - kListPadX - kListCheck;
        if (checkFirst_) {
            x += kListCheck + kListGap;
        }
        CommonCheckBox::paintMark(
            p, QRectF(checkX, row.top() + (kRowHeight - kListCheck) / 2.0, kListCheck, kListCheck),
            ticked_.contains(member.id), theme.colors.accent, theme.colors.fieldBorder);
        CommonCachedAvatar* avatar = avatarFor(member);
        // No layout manages the hidden avatar, so it gets its size here before it paints.
        avatar->resize(side, side);
        p.save();
        p.translate(x, row.top() + (kRowHeight - side) / 2);
        avatar->paint(p);
        p.restore();
        x += side + kListGap;
        const int right = checkFirst_ ? width() - kListPadX : checkX - kListGap;
        p.setFont(nameFont);
        p.setPen(theme.colorScheme.onSurface);
        // In a very narrow list the space for the name would turn negative, so it is held at 0.
        p.drawText(QRect(x, row.top(), std::max(0, right - x), kRowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(member.name, Qt::ElideRight, std::max(0, right - x)));
    }
}

void QuickCreateMemberList::mouseMoveEvent(QMouseEvent* event) {
    const int row = int(event->position().y()) / kRowHeight;
    // Positions outside the rows map to -1, the same value that means no hover.
    const int next = row >= 0 && row < members_.size() ? row : -1;
    if (next != hovered_) {
        hovered_ = next;
        update();
    }
}

void QuickCreateMemberList::leaveEvent(QEvent*) {
    if (hovered_ != -1) {
        hovered_ = -1;
        update();
    }
}

void QuickCreateMemberList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = int(event->position().y()) / kRowHeight;
    if (row < 0 || row >= members_.size() || !onTap_) {
        return;
    }
    // Copied: the tap may refill the list.
    const CompanyMember member = members_.at(row);
    // The callback is copied too, so the call does not depend on this widget's field while the tap
    // runs.
    const auto tap = onTap_;
    tap(member);
}
