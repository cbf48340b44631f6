#include "features/member/presentation/widgets/member_status_pill.h"

#include "features/member/domain/entities/company_member.h"
#include "shared/theme/app_fonts.h"

#include <QEvent>

MemberStatusPill::MemberStatusPill(const CompanyMember& member, QWidget* parent)
    : QLabel(parent), active_(member.active) {
    setObjectName(QStringLiteral("memberStatusPill"));
    const QString status = member.status.value_or(QString());
    setText(status.isEmpty() ? QStringLiteral("-") : status.left(1).toUpper() + status.mid(1));
    AppFonts::apply(*this, 12, QFont::Medium);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyColors();
}

QColor MemberStatusPill::foreground() const {
    return active_ ? palette().color(QPalette::WindowText) : QColor::fromRgba(inactiveText);
}

void MemberStatusPill::applyColors() {
    background_ = QColor::fromRgba(active_ ? activeBackground : inactiveBackground);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; "
                                 "padding: 2px 10px; }")
                      .arg(background_.name(QColor::HexArgb),
                           active_ ? QStringLiteral("palette(window-text)")
                                   : QColor::fromRgba(inactiveText).name()));
}

void MemberStatusPill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && active_) {
        update();
    }
    QLabel::changeEvent(event);
}
