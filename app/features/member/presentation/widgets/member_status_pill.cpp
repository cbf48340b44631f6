/*
 * Shows a member's status as a pill in two forms: a label widget coloured through a style sheet,
 * and a static paint() that draws straight into a cell. Both take their words from textOf() and
 * their colours from the class constants. Padding and radius are written twice, once in the style
 * sheet and once as numbers in the painting code, so a change to one form needs the same change in
 * the other.
 */
#include "features/member/presentation/widgets/member_status_pill.h"

#include "features/member/domain/entities/company_member.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

MemberStatusPill::MemberStatusPill(const CompanyMember& member, QWidget* parent)
    : QLabel(parent), active_(member.active) {
    setObjectName(QStringLiteral("memberStatusPill"));
    setText(textOf(member));
    applyTextStyle(this, appTextTheme(this).labelMedium);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyColors();
}

bool MemberStatusPill::setMember(const CompanyMember& member) {
    bool changed = false;
    const QString shown = textOf(member);
    if (shown != text()) {
        setText(shown);
        changed = true;
    }
    // The colours are set again only when they change: a new style sheet costs a polish.
    if (member.active != active_) {
        active_ = member.active;
        applyColors();
        changed = true;
    }
    return changed;
}

QColor MemberStatusPill::foreground() const {
    return active_ ? palette().color(QPalette::WindowText) : QColor::fromRgba(inactiveText);
}

void MemberStatusPill::applyColors() {
    background_ = QColor::fromRgba(active_ ? activeBackground : inactiveBackground);
    // The active text colour is a palette reference and not a fixed value, so it follows the
    // theme; the inactive colour is fixed.
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; "
                                 "padding: 2px 10px; }")
                      .arg(background_.name(QColor::HexArgb),
                           active_ ? QStringLiteral("palette(window-text)")
                                   : QColor::fromRgba(inactiveText).name()));
}

void MemberStatusPill::changeEvent(QEvent* event) {
    // Only the active text colour comes from the palette, so an inactive pill has nothing to
    // repaint here.
    if (event->type() == QEvent::PaletteChange && active_) {
        update();
    }
    QLabel::changeEvent(event);
}

QString MemberStatusPill::textOf(const CompanyMember& member) {
    // "on leave" gives "On leave": only the first letter changes. A missing and an empty status
    // both give "-".
    const QString status = member.status.value_or(QString());
    return status.isEmpty() ? QStringLiteral("-") : status.left(1).toUpper() + status.mid(1);
}

namespace {

QFont pillFont(QFont font) {
    return withTextStyle(font, appTextTheme().labelMedium);
}

} // namespace

qreal MemberStatusPill::paintedWidth(const QFont& font, const CompanyMember& member) {
    // The 20 is the style sheet's 10px padding on both sides; the 4 added to the height in paint()
    // is its 2px above and below.
    return QFontMetricsF(pillFont(font)).horizontalAdvance(textOf(member)) + 20;
}

void MemberStatusPill::paint(QPainter& painter, const QRectF& cell, const CompanyMember& member,
                             const QColor& text) {
    const QString label = textOf(member);
    const QFont font = pillFont(painter.font());
    const QFontMetricsF metrics(font);
    // paintedWidth() styles the font itself, so it gets the painter's own font and not the one
    // styled above.
    const QSizeF size(paintedWidth(painter.font(), member), metrics.height() + 4);
    const QRectF pill(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2,
                      size.width(), size.height());
    // Restored at the end, so the caller's pen, brush, font and render hint stay as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(member.active ? activeBackground : inactiveBackground));
    painter.drawRoundedRect(pill, 10, 10);
    painter.setFont(font);
    painter.setPen(member.active ? text : QColor::fromRgba(inactiveText));
    painter.drawText(pill, Qt::AlignCenter, label);
    painter.restore();
}
