/*
 * Shows one department in a sheet and builds it again whenever its data changes. Two providers
 * feed it: the organization index for the department itself and the members provider for the rows.
 * A change in either throws the whole content widget away and makes a new one, so no part is
 * updated in place. The rows end up as a loading view, a short notice or a list, depending on the
 * members' state. The static opener picks the sheet's form from the window size.
 */
#include "features/organization_chart/presentation/widgets/department_detail_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/widgets/department_initials_tile.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* departmentDetailText(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    return label;
}

// The members' loading rows: a spinner with a bar, then three avatar-and-bar rows.
class DepartmentMembersLoading : public QWidget {
public:
    explicit DepartmentMembersLoading(QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto* first = new QHBoxLayout();
        first->addWidget(new AppLoadingIndicator(16, 2, QColor(), this));
        auto* bar = new QWidget(this);
        bar->setFixedSize(120, 12);
        bar->setAttribute(Qt::WA_StyledBackground);
        // HexArgb keeps the alpha of the theme colour, which QColor's default name format drops.
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;")
                               .arg(appColors(this).placeholderBg.name(QColor::HexArgb)));
        first->addWidget(bar);
        first->addStretch(1);
        column->addLayout(first);
        // The three lower rows are painted, not laid out, so the layout reserves no room for them:
        // 16 + 3 * 44 = 148.
        setMinimumHeight(16 + 3 * (32 + 12));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = appColors(this).placeholderBg;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        for (int i = 0; i < 3; ++i) {
            // Tops fall at 28, 72 and 116, so the last 32 high avatar ends at 148, the minimum
            // height set above. Change the two sums together.
            const qreal top = 28 + i * (32 + 12);
            painter.drawEllipse(QRectF(0, top, 32, 32));
            QPainterPath bar;
            // Starts 12 right of the avatar (32 + 12 = 44); 10 above and below centres the 12 high
            // bar on the circle.
            bar.addRoundedRect(QRectF(44, top + 10, width() - 44, 12), 6, 6);
            painter.fillPath(bar, fill);
        }
    }
};

} // namespace

DepartmentDetailSideSheet::DepartmentDetailSideSheet(ProviderContainer& container,
                                                     QString departmentId, QWidget* parent)
    : QWidget(parent), container_(container), departmentId_(std::move(departmentId)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("departmentDetailSideSheet"));
    layout_->setContentsMargins(20, 20, 20, 20);
    container_.listen(organizationIndexProvider, this, [this] { rebuild(); });
    // Uses the member, as the parameter has been moved from by now.
    container_.listen(departmentMembersProvider(departmentId_), this, [this] { rebuild(); });
    rebuild();
}

void DepartmentDetailSideSheet::rebuild() {
    // deleteLater() leaves the old tree alive until control is back in the event loop, so it is
    // hidden at once to keep it from showing beside the new one. Clearing the pointer makes
    // content() null if the department is gone.
    if (content_) {
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    // Holding the shared pointer keeps this index alive for the whole method, even if a newer one
    // replaces it in the provider, so department stays usable.
    const std::shared_ptr<const OrganizationIndex> index =
        container_.read(organizationIndexProvider);
    const Department* department = index->find(departmentId_);
    if (!department) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppSemanticColors& colors = appColors(this);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* top = new QHBoxLayout();
    auto* badge = departmentDetailText(department->isTopLevel()
                                           ? texts.organizationChartTexts().org_top_level()
                                           : texts.organizationChartTexts().org_sub_department(),
                                       appTextTheme(content_).captionBold, content_);
    badge->setObjectName(QStringLiteral("departmentDetailBadge"));
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(QStringLiteral("background: #EBEDFF; color: #1D2AA6; border-radius: 10px; "
                                        "padding: 3px 10px;"));
    top->addWidget(badge, 0, Qt::AlignLeft);
    top->addStretch(1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), content_);
    cross->setObjectName(QStringLiteral("departmentDetailClose"));
    cross->setAccessibleName(texts.close());
    cross->setIconSize(18);
    // The navigator is looked up at the tap, not when the button is built; without one the tap
    // does nothing.
    cross->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    top->addWidget(cross);
    column->addLayout(top);

    auto* identity = new QHBoxLayout();
    identity->setSpacing(12);
    identity->addWidget(new DepartmentInitialsTile(department->name, department->initials(), 40,
                                                   DepartmentInitialsTile::Shape::roundedSquare, 14,
                                                   content_),
                        0, Qt::AlignTop);
    auto* naming = new QVBoxLayout();
    naming->setSpacing(4);
    auto* name =
        departmentDetailText(department->name, appTextTheme(content_).sheetTitleBold, content_);
    name->setObjectName(QStringLiteral("departmentDetailName"));
    name->setWordWrap(true);
    naming->addWidget(name);
    // The names are joined into one text, such as A › B. An empty path gets no label, so no blank
    // row is left under the name.
    const QString path = index->pathNames(departmentId_, false).join(u" › ");
    if (!path.isEmpty()) {
        auto* pathLabel = departmentDetailText(path, appTextTheme(content_).bodySmall, content_);
        pathLabel->setObjectName(QStringLiteral("departmentDetailPath"));
        pathLabel->setWordWrap(true);
        // Room for two lines of the label's font; a path that wraps further is cut off there, as
        // QLabel does not elide wrapped text.
        pathLabel->setMaximumHeight(pathLabel->fontMetrics().lineSpacing() * 2);
        naming->addWidget(pathLabel);
    }
    identity->addLayout(naming, 1);
    column->addLayout(identity);

    auto* divider = new QFrame(content_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colors.divider.name(QColor::HexArgb)));
    column->addWidget(divider);

    // Only what follows scrolls: the badge, close button, name and path stay put above the
    // divider. The resizable setting makes the body follow the viewport's width.
    auto* scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget();
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(14);
    // The member count is the department's own field, not the number of rows below. It can be
    // shown while the rows still load, as the two come from different providers.
    auto* counts = departmentDetailText(
        texts.organizationChartTexts().org_members_count().arg(department->memberCount) +
            QStringLiteral("   ") +
            texts.organizationChartTexts().org_sub_count().arg(index->childCount(departmentId_)),
        appTextTheme(body).bodyCompactSemiBold, body);
    counts->setObjectName(QStringLiteral("departmentDetailCounts"));
    bodyColumn->addWidget(counts);

    auto* share = new QHBoxLayout();
    share->addWidget(departmentDetailText(texts.action_share_information(),
                                          appTextTheme(body).bodyMedium, body));
    share->addStretch(1);
    auto* mark = department->membersShareReports
                     ? new CommonSvg(QStringLiteral("assets/icons/lucide/circle-check.svg"), 20, 20,
                                     QColor::fromRgba(0xFF10B981), body)
                     : new CommonSvg(QStringLiteral("assets/icons/lucide/circle-minus.svg"), 20, 20,
                                     colors.mutedText, body);
    mark->setObjectName(department->membersShareReports ? QStringLiteral("departmentSharesOn")
                                                        : QStringLiteral("departmentSharesOff"));
    share->addWidget(mark);
    bodyColumn->addLayout(share);

    auto* membersHeader =
        departmentDetailText(texts.organizationChartTexts().org_members_header().toUpper(),
                             appTextTheme(body).bodySmallBold, body);
    QFont headerFont = membersHeader->font();
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    membersHeader->setFont(headerFont);
    bodyColumn->addWidget(membersHeader);
    bodyColumn->addWidget(buildMembers(body));
    bodyColumn->addStretch(1);
    // Qt needs the body's layout in place before setWidget(), which also makes the scroll area the
    // body's owner. The body has no parent until then.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    layout_->addWidget(content_);
}

// Returns one widget for the current state of the members. rebuild() calls it afresh each time, so
// nothing here has to react to later changes.
QWidget* DepartmentDetailSideSheet::buildMembers(QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<QList<DepartmentMember>>& members =
        container_.read(departmentMembersProvider(departmentId_)).state();
    // Loading rows appear only when there is nothing to show yet. On a reload that still holds an
    // earlier value, the old rows stay up.
    if (members.isLoading() && !members.hasValue()) {
        auto* loading = new DepartmentMembersLoading(parent);
        loading->setObjectName(QStringLiteral("departmentMembersLoading"));
        return loading;
    }
    // Without a value this is reached only once loading has ended, so a missing result and an
    // empty list read the same. Testing it first would claim there are no members during the first
    // load.
    if (!members.hasValue() || members.value().isEmpty()) {
        auto* none = departmentDetailText(texts.organizationChartTexts().org_no_members(),
                                          appTextTheme(parent).bodyCompact, parent);
        none->setObjectName(QStringLiteral("departmentNoMembers"));
        none->setStyleSheet(
            QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
        return none;
    }
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("departmentMemberRows"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const DepartmentMember& member : members.value()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(new CommonCachedAvatar(container_, member.profile.value_or(QString()), 16,
                                              member.name, list));
        // An empty name is replaced by the member's initials in the label; the avatar above still
        // gets the name as it is.
        auto* name = new ElidedLabel(member.name.isEmpty() ? member.initials : member.name, list);
        name->setObjectName(QStringLiteral("departmentMemberName"));
        applyTextStyle(name, appTextTheme(name).bodyMedium);
        row->addWidget(name, 1);
        column->addLayout(row);
    }
    return list;
}

QCoro::Task<void> DepartmentDetailSideSheet::open(QWidget* context, ProviderContainer& container,
                                                  QString departmentId) {
    // Made without a parent and handed to AppSideSheet in either branch. The sheet keeps a
    // reference to container, which must therefore outlive it.
    auto* sheet = new DepartmentDetailSideSheet(container, std::move(departmentId));
    // Decided once, at opening: resizing the window later does not make this method choose again.
    if (ScreenSizeUtil::isDesktopSize(context)) {
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(context, sheet, kSheetWidth, {.sheetBorderRadius = 5});
        co_await shown;
    } else {
        QCoro::Task<QVariant> shown = AppSideSheet::bottom(context, sheet);
        co_await shown;
    }
}
