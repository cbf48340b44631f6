/*
 * Builds and refills one member's card. The constructor lays out the header, a divider and two
 * caption-and-value rows with empty labels, then has retranslate fill the captions and setMember
 * and setActions fill the rest, so a new card and a refilled one go through the same code. A
 * refill compares texts first and announces a new size only when something changed. The background
 * is painted from a pixmap in Qt's application-wide cache, keyed by size, pixel ratio and colours.
 */
#include "features/member/presentation/widgets/member_list_card.h"

#include "common_widget/decor/common_divider.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_fonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <QtMath>

namespace {

QLabel* memberCardLabel(int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(parent);
    AppFonts::apply(*label, pixelSize, weight);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString memberOrDash(const QString& value) {
    return value.isEmpty() ? QStringLiteral("-") : value;
}

// Joins only the parts that are present and not empty, so a login with just an address gives that
// address and no separator. Without a login, or with both parts empty, the result is "-".
QString memberDeviceLine(const CompanyMember& member) {
    QStringList parts;
    if (member.lastLogin) {
        for (const std::optional<QString>& part :
             {member.lastLogin->device, member.lastLogin->ipAddress}) {
            if (part && !part->isEmpty()) {
                parts << *part;
            }
        }
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" · "));
}

// A label left as it is lays nothing out again.
bool setMemberCardText(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return false;
    }
    label->setText(text);
    return true;
}

} // namespace

MemberListCard::MemberListCard(ProviderContainer& container, const CompanyMember& member,
                               QWidget* actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("memberListCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(14, 12, 14, 12);
    column_->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    avatar_ = new CommonCachedAvatar(container, member.profile.value_or(QString()), 20,
                                     member.initials(), this);
    header->addWidget(avatar_);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    name_ = memberCardLabel(14, QFont::DemiBold, this);
    name_->setObjectName(QStringLiteral("memberCardName"));
    names->addWidget(name_);
    email_ = memberCardLabel(12, QFont::Normal, this);
    email_->setObjectName(QStringLiteral("memberCardEmail"));
    names->addWidget(email_);
    header->addLayout(names, 1);
    pill_ = new MemberStatusPill(member, this);
    header->addWidget(pill_, 0, Qt::AlignTop);
    column_->addLayout(header);
    column_->addWidget(new CommonDivider(this));

    // Puts the caption at the left and the value at the right with a stretch between them. The
    // caption goes out through the reference and the value label is returned, so one call fills
    // two fields.
    const auto addFact = [&](QLabel*& label) {
        auto* row = new QHBoxLayout();
        label = memberCardLabel(12, QFont::Normal, this);
        row->addWidget(label);
        row->addStretch();
        auto* shown = memberCardLabel(12, QFont::Medium, this);
        row->addWidget(shown);
        column_->addLayout(row);
        return shown;
    };
    role_ = addFact(roleLabel_);
    device_ = addFact(deviceLabel_);
    // These calls come last because they write through the label, avatar and pill pointers without
    // checking them.
    retranslate();
    setMember(member);
    setActions(actions);
}

void MemberListCard::setMember(const CompanyMember& member) {
    avatar_->setPicture(member.profile.value_or(QString()), member.initials());
    bool changed = setMemberCardText(name_, member.name);
    // The call stands left of || so that it runs even when changed is already true; the other way
    // round, a new name would leave the old e-mail, pill, role and device on the card.
    changed = setMemberCardText(email_, memberOrDash(member.email.value_or(QString()))) || changed;
    changed = pill_->setMember(member) || changed;
    changed = setMemberCardText(role_, memberOrDash(member.role ? member.role->name : QString())) ||
              changed;
    changed = setMemberCardText(device_, memberDeviceLine(member)) || changed;
    if (changed) {
        // The list measures a refilled card at once, before the labels' own layout
        // requests arrive.
        updateGeometry();
    }
}

void MemberListCard::setActions(QWidget* actions) {
    // The row already shown has to return here, or the delete below would destroy the very widget
    // being installed.
    if (actions == actions_) {
        return;
    }
    // Deleting the old row also takes it out of column_; on the first call the pointer is null and
    // nothing happens.
    delete actions_;
    actions_ = actions;
    if (actions_) {
        actions_->setParent(this);
        column_->addWidget(actions_, 0, Qt::AlignRight);
        // A widget moved under a visible parent starts out hidden, so the row is shown here at
        // once. The attribute marks a row that was hidden on purpose, such as one without buttons,
        // and that one stays hidden.
        if (isVisible() && !actions_->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            actions_->show();
        }
    }
    updateGeometry();
}

QString MemberListCard::nameText() const {
    return name_->text();
}

QString MemberListCard::emailText() const {
    return email_->text();
}

QString MemberListCard::roleText() const {
    return role_->text();
}

QString MemberListCard::deviceText() const {
    return device_->text();
}

void MemberListCard::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    roleLabel_->setText(texts.role());
    deviceLabel_->setText(texts.memberTexts().member_device());
}

void MemberListCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MemberListCard::paintFrame(QPainter& painter, const QWidget& card) {
    QColor border = card.palette().color(QPalette::WindowText);
    border.setAlphaF(0.12);
    const QColor base = card.palette().color(QPalette::Base);
    const qreal ratio = card.devicePixelRatioF();
    const QString key = QStringLiteral("member-card-frame:%1x%2@%3:%4:%5")
                            .arg(card.width())
                            .arg(card.height())
                            .arg(ratio)
                            .arg(border.rgba(), 0, 16)
                            .arg(base.rgba(), 0, 16);
    QPixmap frame;
    if (!QPixmapCache::find(key, &frame)) {
        // Rounded up so the picture covers the card at a fractional ratio: a width of 301 at 1.5
        // is 451.5 device pixels and becomes 452. With the ratio set, the drawing below uses the
        // card's logical coordinates.
        frame = QPixmap(QSize(qCeil(card.width() * ratio), qCeil(card.height() * ratio)));
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter surface(&frame);
        surface.setRenderHint(QPainter::Antialiasing);
        surface.setPen(QPen(border, 1));
        surface.setBrush(base);
        // The 1 px pen is centred on the path, so the half-pixel inset keeps the line whole: at
        // width 300 the path runs from 0.5 to 299.5 and the line covers 0 to 300.
        surface.drawRoundedRect(QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        surface.end();
        // The cache may drop the picture later, and the next paint then draws it again; this paint
        // uses the local copy either way.
        QPixmapCache::insert(key, frame);
    }
    painter.drawPixmap(QPointF(0, 0), frame);
}

void MemberListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter, *this);
}
