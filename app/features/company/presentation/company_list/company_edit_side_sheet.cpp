#include "features/company/presentation/company_list/company_edit_side_sheet.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/overlays/snack_bar.h"
#include "features/company/presentation/company_list/company_list_page_providers.h"
#include "features/company/presentation/company_list/company_role_badge.h"
#include "features/company/presentation/company_list/company_update_controller.h"
#include "features/company/presentation/current_company_providers.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

CommonTextField* readOnlyField(const QString& label, const QString& text, QWidget* parent) {
    auto* field = new CommonTextField(parent);
    field->setLabel(label);
    field->setText(text);
    field->setEnabled(false);
    field->setFillColor(parent->palette().color(QPalette::AlternateBase));
    return field;
}

} // namespace

CompanyEditSideSheet::CompanyEditSideSheet(ProviderContainer& container, Company company,
                                           QWidget* parent)
    : QWidget(parent), container_(container), company_(std::move(company)) {
    setObjectName(QStringLiteral("companyEditSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto* top = new QHBoxLayout();
    auto* heading = new QLabel(QStringLiteral("Edit Company Information"), this);
    applyTextStyle(heading, appTextTheme(heading).sheetHeadline);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kBrandColor).name()));
    top->addWidget(heading, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/icons/lucide/x.svg"), {20, 20},
                                           devicePixelRatioF(), QColor(0xEF, 0x44, 0x44))));
    connect(close, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    top->addWidget(close);
    layout->addLayout(top);

    name_ = new CommonTextField(this);
    name_->setLabel(QStringLiteral("Name"));
    name_->setHintText(QStringLiteral("Enter company name"));
    name_->setText(company_.name.value_or(QString()));
    layout->addWidget(name_);

    email_ = readOnlyField(QStringLiteral("Email"), company_.ownerEmail.value_or(QString()), this);
    layout->addWidget(email_);
    const std::optional<QString> roleName =
        company_.role && company_.role->name ? company_.role->name : company_.roleName;
    role_ = readOnlyField(QStringLiteral("Role"), formatCompanyRoleName(roleName), this);
    layout->addWidget(role_);
    layout->addStretch();

    update_ = new CommonButton(QStringLiteral("Update"), this);
    update_->setObjectName(QStringLiteral("updateButton"));
    update_->setButtonHeight(50);
    update_->setBgColor(QColor::fromRgba(kBrandColor));
    layout->addWidget(update_);

    container_.listen(companyUpdateProvider, this, [this] { applyState(); });
    applyState();
}

CompanyEditSideSheet::~CompanyEditSideSheet() = default;

void CompanyEditSideSheet::applyState() {
    const bool updating = container_.read(companyUpdateProvider).state().isUpdating;
    bindSubmitButton(*update_, true, updating, [this] { return handleUpdate(); });
}

QCoro::Task<void> CompanyEditSideSheet::handleUpdate() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        showMessage(QString::fromLatin1(CompanyUpdateController::kEmptyNameMessage));
        co_return;
    }
    QPointer<CompanyEditSideSheet> self(this);
    ProviderContainer& container = container_;
    auto task =
        container.read(companyUpdateProvider).updateCompany(company_.id.value_or(QString()), name);
    const bool updated = co_await std::move(task);
    if (!self) {
        co_return;
    }
    if (updated) {
        container.invalidate(filteredCompanyListProvider);
        container.invalidate(companyListProvider);
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
        co_return;
    }
    const std::optional<QString> error = container.read(companyUpdateProvider).state().error;
    showMessage(error.value_or(QString::fromLatin1(kUpdateFailedMessage)));
}

void CompanyEditSideSheet::showMessage(const QString& message) {
    SnackBar::show(this, message, container_.timeSource());
}

QCoro::Task<void> CompanyEditSideSheet::show(ProviderContainer& container, QWidget* context,
                                             Company company) {
    auto* sheet = new CompanyEditSideSheet(container, std::move(company));
    auto shown = AppSideSheet::right(context, sheet, kWidth, {.sheetBorderRadius = 5});
    co_await std::move(shown);
}
