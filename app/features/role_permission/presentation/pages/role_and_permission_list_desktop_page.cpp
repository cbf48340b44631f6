#include "features/role_permission/presentation/pages/role_and_permission_list_desktop_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/tables/reusable_table.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/role_permission/presentation/widgets/role_empty_state.h"
#include "features/role_permission/presentation/widgets/role_list_parts.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/role_permission_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A card of the desktop page below desktop size: name, type, and the edit icon on the right.
QWidget* desktopPageRoleCard(const RoleListItem& role, QWidget* editEntry) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("roleCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(role.name);
    applyTextStyle(name, appTextTheme(name).bodyMediumBold);
    texts->addWidget(name);
    texts->addWidget(new QLabel(role_list_parts::desktopSystemTypeText(role.systemType)));
    row->addLayout(texts, 1);
    row->addWidget(editEntry, 0, Qt::AlignVCenter);
    return card;
}

} // namespace

RoleAndPermissionListDesktopPage::RoleAndPermissionListDesktopPage(ProviderContainer& container,
                                                                   QWidget* parent)
    : QWidget(parent), container_(container),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] { rebuild(); })),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("roleAndPermissionListDesktopPage"));
    container_.listen(auth::currentCompanyProvider, this, [this] { rebuild(); });
    container_.listen(roleListProvider, this, [this] { rebuild(); });
    rebuild();
}

RoleAndPermissionListDesktopPage::~RoleAndPermissionListDesktopPage() = default;

void RoleAndPermissionListDesktopPage::rebuild() {
    serialRebuild_.run([this] { rebuildContent(); });
}

void RoleAndPermissionListDesktopPage::rebuildContent() {
    delete content_;
    content_ = nullptr;
    table_ = nullptr;
    createEntry_ = nullptr;
    showsList_ = false;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<std::optional<Company>> company =
        container_.read(auth::currentCompanyProvider);
    if (company.isLoading()) {
        content_ = AppLoadingIndicator::centered();
    } else if (company.hasError()) {
        content_ = role_list_parts::errorState(
            company.error(),
            texts.rolePermissionTexts().role_company_error() + company.error().message,
            [this] { container_.invalidate(auth::currentCompanyProvider); });
    } else if (!company.value() || !company.value()->id || company.value()->id->isEmpty()) {
        content_ = role_list_parts::noCompanyState(this);
    } else {
        builtDesktop_ = ScreenSizeUtil::isDesktopSize(this);
        showsList_ = true;
        content_ = builtDesktop_ ? buildDesktopView() : buildMobileView();
    }
    layout_->addWidget(content_);
}

QWidget* RoleAndPermissionListDesktopPage::buildDesktopView() {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QHBoxLayout;
    filters->addStretch();
    createEntry_ = new PermissionGate(container_, QStringLiteral("create_roles"), [this] {
        CommonButton* button = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/user_plus_icon.svg"), 18, 18, Qt::white),
            [this] { role_list_parts::openRoleForm(this, container_, std::nullopt); });
        button->setObjectName(QStringLiteral("createRoleEntry"));
        button->setToolTip(
            AppLocalizations::orEnglish(this).rolePermissionTexts().role_create_role());
        return button;
    });
    filters->addWidget(createEntry_);
    column->addLayout(filters);
    column->addWidget(buildList(true), 1);
    return view;
}

QWidget* RoleAndPermissionListDesktopPage::buildMobileView() {
    return buildList(false);
}

QWidget* RoleAndPermissionListDesktopPage::buildList(bool desktop) {
    const AsyncValue<QList<RoleListItem>>& list = container_.read(roleListProvider).state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (list.isLoading()) {
        return AppLoadingIndicator::centered();
    }
    if (list.hasError()) {
        return role_list_parts::errorState(
            list.error(),
            list.error().exception
                ? AppLocalizationsExt::resolve_error(texts, list.error().exception)
                : list.error().message,
            [this] { container_.invalidate(roleListProvider); });
    }
    const QList<RoleListItem> roles = list.value();
    if (roles.isEmpty()) {
        return new RoleEmptyState(container_);
    }
    const bool canEdit = permissions_->hasPermission(QStringLiteral("edit_roles"));
    if (desktop) {
        table_ = new ReusableTable(
            {{texts.rolePermissionTexts().role_created_date(), 200,
              Qt::AlignLeft | Qt::AlignVCenter, true},
             {texts.rolePermissionTexts().role_position_name(), 200,
              Qt::AlignLeft | Qt::AlignVCenter, true},
             {texts.role_and_permission(), 200, Qt::AlignLeft | Qt::AlignVCenter, true},
             {texts.company_column_action(), 120}},
            [this, roles, canEdit](int row) {
                const RoleListItem& role = roles.at(row);
                QList<TableIconAction> actions;
                if (canEdit) {
                    const QString id = role.id;
                    TableIconAction edit;
                    edit.iconPath = QStringLiteral("assets/svgs/edit.svg");
                    edit.tooltip = AppLocalizations::orEnglish(this).edit_item();
                    edit.onTap = [this, id] {
                        role_list_parts::openRoleForm(this, container_, id);
                    };
                    actions.append(edit);
                }
                return QList<TableCell>{
                    TableCell::ofText(UtilDateTimeParser::formatDate(role.createdAt)),
                    TableCell::ofText(role.name),
                    TableCell::ofText(role_list_parts::desktopSystemTypeText(role.systemType)),
                    TableCell::ofActions(actions)};
            },
            int(roles.size()));
        table_->setShowRowNumber(true);
        table_->setScrollable(false);
        return table_;
    }
    auto* cards = new QWidget;
    auto* column = new QVBoxLayout(cards);
    for (const RoleListItem& role : roles) {
        const QString id = role.id;
        auto* edit = new PermissionGate(container_, QStringLiteral("edit_roles"), [this, id] {
            CommonButton* button = CommonButton::square(
                new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16, Qt::white),
                [this, id] { role_list_parts::openRoleForm(this, container_, id); }, nullptr, 32);
            button->setObjectName(QStringLiteral("editRoleEntry"));
            button->setAccessibleName(AppLocalizations::orEnglish(this).edit_item());
            return button;
        });
        column->addWidget(desktopPageRoleCard(role, edit));
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(cards);
    return scroll;
}

void RoleAndPermissionListDesktopPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (showsList_ && ScreenSizeUtil::isDesktopSize(this) != builtDesktop_) {
        rebuild();
    }
}

void RoleAndPermissionListDesktopPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
