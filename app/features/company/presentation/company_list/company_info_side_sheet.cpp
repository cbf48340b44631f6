#include "features/company/presentation/company_list/company_info_side_sheet.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/scaffold/right_side_sheet_route.h"
#include "features/company/presentation/company_list/company_edit_side_sheet.h"
#include "features/company/presentation/company_list/company_role_badge.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_fonts.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent,
              const QColor& color = QColor()) {
    auto* l = new QLabel(text, parent);
    AppFonts::apply(*l, pixelSize, weight);
    if (color.isValid()) {
        l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    }
    return l;
}

QToolButton* closeButton(QWidget* parent) {
    auto* close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/icons/lucide/x.svg"), {20, 20},
                                           parent->devicePixelRatioF(), QColor(0xEF, 0x44, 0x44))));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    return close;
}

QCoro::Task<void> openInfo(ProviderContainer& container, QPointer<QWidget> context,
                           Company company) {
    auto editRequested = std::make_shared<bool>(false);
    auto* sheet =
        new CompanyInfoSideSheet(container, company, [editRequested] { *editRequested = true; });
    // The edit action pops the sheet itself; the edit sheet opens once it is gone.
    auto shown = showRightSideSheet(sheet, context);
    co_await std::move(shown);
    if (*editRequested && context) {
        auto edit = CompanyEditSideSheet::show(container, context, company);
        co_await std::move(edit);
    }
}

} // namespace

CompanyInfoSideSheet::CompanyInfoSideSheet(ProviderContainer& container, Company company,
                                           std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), company_(std::move(company)) {
    setObjectName(QStringLiteral("companyInfoSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout();
    top->addStretch();
    QToolButton* close = closeButton(this);
    connect(close, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    top->addWidget(close);
    layout->addLayout(top);

    const QColor brand = QColor::fromRgba(kBrandColor);

    auto* avatar = new CommonCachedAvatar(container, company_.profile.value_or(QString()), 22,
                                          QStringLiteral("?"), this);
    avatar->setBackgroundColor(QColor(Qt::transparent));
    avatar->setFallback(
        new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 24, 24, brand));
    auto* logoAndName = new QWidget(this);
    auto* logoLayout = new QHBoxLayout(logoAndName);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->setSpacing(12);
    logoLayout->addWidget(avatar);
    QLabel* name = label(company_.name.value_or(QStringLiteral("-")), 16, QFont::DemiBold, this);
    name->setObjectName(QStringLiteral("companyName"));
    logoLayout->addWidget(name, 1);
    layout->addWidget(buildInfoRow(logoAndName, nullptr));

    auto* members = new QWidget(this);
    auto* membersLayout = new QHBoxLayout(members);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* count =
        label(QString::number(company_.memberCount.value_or(0)), 18, QFont::Bold, this, brand);
    count->setObjectName(QStringLiteral("memberCount"));
    membersLayout->addWidget(count);
    membersLayout->addWidget(label(QStringLiteral("Members"), 14, QFont::Normal, this));
    layout->addWidget(buildInfoRow(
        new CommonSvg(QStringLiteral("assets/icons/lucide/users.svg"), 22, 22, brand), members));

    QLabel* owner =
        label(company_.ownerName.value_or(QStringLiteral("-")), 14, QFont::Medium, this);
    owner->setObjectName(QStringLiteral("ownerName"));
    layout->addWidget(
        buildInfoRow(label(QStringLiteral("Owner Name"), 14, QFont::Normal, this), owner));

    const std::optional<QString> roleName =
        company_.role && company_.role->name ? company_.role->name : company_.roleName;
    QLabel* role = label(formatCompanyRoleName(roleName), 14, QFont::Medium, this);
    role->setObjectName(QStringLiteral("myRole"));
    layout->addWidget(
        buildInfoRow(label(QStringLiteral("My Role"), 14, QFont::Normal, this), role));
    layout->addStretch();

    auto* gate = new PermissionGate(
        container, QStringLiteral("edit_company"),
        [this, onEdit = std::move(onEdit)]() -> QWidget* {
            auto* edit = new CommonButton(QStringLiteral("Edit"));
            edit->setObjectName(QStringLiteral("editButton"));
            edit->setButtonHeight(50);
            edit->setBgColor(QColor::fromRgba(kBrandColor));
            edit->setOnPressed([this, onEdit] {
                if (onEdit) {
                    onEdit();
                }
                if (Navigator* navigator = Navigator::of(this)) {
                    navigator->pop();
                }
            });
            return edit;
        },
        {}, this);
    layout->addWidget(gate);
}

QWidget* CompanyInfoSideSheet::buildInfoRow(QWidget* left, QWidget* right) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("infoRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral(
        "QWidget#infoRow { background: rgba(29, 42, 166, 0.05); border-radius: 8px; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(left, right ? 0 : 1);
    if (right) {
        layout->addStretch();
        layout->addWidget(right);
    }
    return row;
}

QSize CompanyInfoSideSheet::sizeHint() const {
    const QWidget* host = parentWidget();
    return {kWidth, host ? host->height() : 720};
}

void CompanyInfoSideSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().window());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 5, 0), 5, 5);
}

void showCompanyInfoSideSheet(ProviderContainer& container, QWidget* context,
                              const Company& company) {
    openInfo(container, context, company);
}
