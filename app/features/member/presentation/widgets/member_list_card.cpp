#include "features/member/presentation/widgets/member_list_card.h"

#include "common_widget/decor/common_divider.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_fonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* memberCardLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    label->setTextFormat(Qt::PlainText);
    return label;
}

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

} // namespace

MemberListCard::MemberListCard(ProviderContainer& container, const CompanyMember& member,
                               QWidget* actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("memberListCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    header->addWidget(new CommonCachedAvatar(container, member.profile.value_or(QString()), 20,
                                             member.initials(), this));
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    auto* name = memberCardLabel(member.name, 14, QFont::DemiBold, this);
    name->setObjectName(QStringLiteral("memberCardName"));
    names->addWidget(name);
    const QString email = member.email.value_or(QString());
    names->addWidget(
        memberCardLabel(email.isEmpty() ? QStringLiteral("-") : email, 12, QFont::Normal, this));
    header->addLayout(names, 1);
    header->addWidget(new MemberStatusPill(member, this), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(new CommonDivider(this));

    const auto addFact = [&](QLabel*& label, const QString& value) {
        auto* row = new QHBoxLayout();
        label = memberCardLabel(QString(), 12, QFont::Normal, this);
        row->addWidget(label);
        row->addStretch();
        auto* shown = memberCardLabel(value, 12, QFont::Medium, this);
        row->addWidget(shown);
        column->addLayout(row);
        return shown;
    };
    const QString roleName = member.role ? member.role->name : QString();
    role_ = addFact(roleLabel_, roleName.isEmpty() ? QStringLiteral("-") : roleName);
    device_ = addFact(deviceLabel_, memberDeviceLine(member));
    retranslate();
    if (actions) {
        auto* row = new QHBoxLayout();
        row->addStretch();
        row->addWidget(actions);
        column->addLayout(row);
    }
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
    deviceLabel_->setText(texts.member_device());
}

void MemberListCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MemberListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
