/*
 * Builds a panel with one member's storage figures and a button that clears them. The constructor
 * watches two providers: the member's detail, whose changes go through render() to buildBody(),
 * and the shared clear state, whose changes touch the button alone. The detail is looked up under
 * a key of member id and quota, so those two values have to be the same wherever the key is made.
 * The widgets inside the body are replaced on a new build, which is why clearButton() searches for
 * its button and keeps no pointer.
 */
#include "features/storage/presentation/pages/member_storage_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/views/async_value_widget.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "features/storage/presentation/widgets/storage_clear_actions.h"
#include "features/storage/presentation/widgets/storage_donut_chart.h"
#include "features/storage/presentation/widgets/storage_segmented_bar.h"
#include "features/storage/presentation/widgets/storage_type_row.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* memberSheetText(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent,
                        bool elided = false) {
    QLabel* label = elided ? new ElidedLabel(text, parent) : new QLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    return label;
}

void tintLabel(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Sets up body_ and close_ before the first render(), which needs them. `container` is kept by
// reference and has to outlive the sheet.
MemberStorageSideSheet::MemberStorageSideSheet(ProviderContainer& container, QString memberId,
                                               qint64 quotaBytes, QWidget* parent)
    : QWidget(parent), container_(container), memberId_(std::move(memberId)),
      quotaBytes_(quotaBytes), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("memberStorageSideSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // The 56 at the top leaves a strip free for the close button, which is not in the layout and
    // is placed by resizeEvent().
    layout->setContentsMargins(20, 56, 20, 20);
    layout->addWidget(body_);
    // A refresh (after a clear) shows the spinner again; a reload keeps the figures.
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    const MemberStorageDetailKey key{memberId_, quotaBytes_};
    body_->setOnRetry([this, key] { container_.invalidate(memberStorageDetailProvider(key)); });

    auto* close = new AppFloatingCloseButton(
        [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        this);
    close->setObjectName(QStringLiteral("memberStorageClose"));
    close->adjustSize();
    close_ = close;

    container_.listen(memberStorageDetailProvider(key), this, [this] { render(); });
    // A change of the clear state leaves the figures as they are, so the body is not rebuilt and
    // its scroll position is kept.
    container_.listen(storageClearProvider, this, [this] { refreshClearButton(); });
    render();
}

// A coroutine that runs until the sheet has closed. The id is taken by value because the coroutine
// outlives the call, while `container` is a reference that has to stay valid for as long as the
// sheet lives.
QCoro::Task<void> MemberStorageSideSheet::open(QWidget* context, ProviderContainer& container,
                                               QString memberId, qint64 quotaBytes) {
    auto* sheet = new MemberStorageSideSheet(container, std::move(memberId), quotaBytes);
    auto shown = AppSideSheet::right(context, sheet, kWidth);
    co_await std::move(shown);
}

// Searches the content now on display by object name. The result goes stale at the next rebuild of
// the body, so fetch it afresh and do not store it.
CommonButton* MemberStorageSideSheet::clearButton() const {
    return body_->content() ? body_->content()->findChild<CommonButton*>(
                                  QStringLiteral("memberStorageClearButton"))
                            : nullptr;
}

// Reads the current state under the key the constructor listens on and lets body_ choose what to
// show for it; with a detail present, buildBody() makes a new widget tree.
void MemberStorageSideSheet::render() {
    const MemberStorageDetailKey key{memberId_, quotaBytes_};
    const auto& value = container_.read(memberStorageDetailProvider(key)).state();
    body_->setValue<MemberStorageDetail>(
        value, [this](const MemberStorageDetail& detail) { return buildBody(detail); });
    // A newly built button knows nothing of a clear already running, so its loading state is set
    // again after the build.
    refreshClearButton();
}

void MemberStorageSideSheet::refreshClearButton() {
    if (CommonButton* button = clearButton()) {
        const StorageClearState& clear = container_.read(storageClearProvider).state();
        button->setIsLoading(clear.phase == StorageClearPhase::clearing);
    }
}

QWidget* MemberStorageSideSheet::buildProfileHeader(const MemberStorageDetail& detail) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("memberStorageProfile"));
    // The object name in the selector keeps the background on the panel: QLabel derives from
    // QFrame, so a plain QFrame rule would also paint the labels inside. HexArgb writes the colour
    // as #AARRGGBB, which keeps its alpha; the default name() would drop it.
    panel->setStyleSheet(QStringLiteral("QFrame#memberStorageProfile { background: %1; "
                                        "border-radius: 8px; }")
                             .arg(theme.colors.brandTintBg.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(
        new CommonCachedAvatar(container_, detail.usage.profileUrl, 30, detail.usage.name, panel),
        0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    QLabel* name = memberSheetText(detail.usage.name, 18, QFont::Bold, panel, true);
    name->setObjectName(QStringLiteral("memberStorageName"));
    column->addWidget(name);
    column->addSpacing(6);
    auto* roleRow = new QHBoxLayout();
    roleRow->setSpacing(6);
    roleRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/id_card_icon.svg"), 14, 14,
                                     theme.colors.brandText, panel));
    roleRow->addWidget(memberSheetText(detail.usage.role, 13, QFont::Normal, panel, true), 1);
    column->addLayout(roleRow);
    // Both the company and its name may be absent. A missing company, a missing name and an empty
    // name all end as an empty string, and the chip is then left out together with its spacing.
    const std::optional<Company> company = container_.read(currentCompanyProvider);
    const QString companyName = company && company->name ? *company->name : QString();
    if (!companyName.isEmpty()) {
        column->addSpacing(8);
        auto* chip = new QFrame(panel);
        chip->setObjectName(QStringLiteral("memberStorageCompany"));
        const QColor border = theme.isDark() ? theme.colorScheme.outlineVariant()
                                             : QColor::fromRgba(kStorageCardBorder);
        chip->setStyleSheet(QStringLiteral("QFrame#memberStorageCompany { background: %1; border: "
                                           "1px solid %2; border-radius: 6px; }")
                                .arg(theme.colorScheme.surface.name(QColor::HexArgb),
                                     border.name(QColor::HexArgb)));
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 6, 10, 6);
        chipRow->setSpacing(6);
        chipRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/nav/loft_building_icon.svg"),
                                         14, 14, theme.colors.brandText, chip));
        chipRow->addWidget(memberSheetText(companyName, 12, QFont::Normal, chip, true));
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    return panel;
}

// Lays out three parts from top to bottom: the profile and heading, a scrolling middle with ring,
// figures, bar and type rows, and the clear button. The first and last stay outside the scroll
// area, so a long list of types does not push the button out of view.
QWidget* MemberStorageSideSheet::buildBody(const MemberStorageDetail& detail) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString used = UtilFileSizeFormatter::format(detail.usage.usedBytes);
    auto* body = new QWidget();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildProfileHeader(detail));
    layout->addSpacing(20);
    layout->addWidget(
        memberSheetText(texts.storageTexts().storage_total_usage(), 15, QFont::DemiBold, body));

    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget();
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    QLabel* centre = memberSheetText(used, 16, QFont::DemiBold, nullptr);
    centre->setObjectName(QStringLiteral("memberStorageRingCentre"));
    centre->setAlignment(Qt::AlignCenter);
    column->addWidget(new StorageDonutChart(detail.byDataType, 190, 0.56, centre, inner), 0,
                      Qt::AlignHCenter);
    column->addSpacing(20);
    auto* figures = new QHBoxLayout();
    figures->setSpacing(8);
    // Named placeholders let a translation put the two amounts in either order. The text is copied
    // into a QString first because replace() edits in place.
    QLabel* usedOfTotal = memberSheetText(
        QString(texts.storageTexts().storage_used_of_total())
            .replace(QStringLiteral("{used}"), used)
            .replace(QStringLiteral("{total}"), UtilFileSizeFormatter::format(quotaBytes_)),
        13, QFont::Normal, inner);
    usedOfTotal->setObjectName(QStringLiteral("memberStorageUsedOfTotal"));
    tintLabel(usedOfTotal, theme.colors.mutedText);
    figures->addWidget(usedOfTotal, 1);
    QLabel* percent = memberSheetText(storagePercentLabel(texts, detail.usage.usedFraction()), 15,
                                      QFont::Bold, inner);
    percent->setObjectName(QStringLiteral("memberStoragePercent"));
    tintLabel(percent, theme.colors.brandText);
    figures->addWidget(percent);
    column->addLayout(figures);
    column->addSpacing(10);
    column->addWidget(new StorageSegmentedBar(detail.byDataType, quotaBytes_, 10, inner));
    column->addSpacing(16);
    for (const StorageTypeUsage& usage : detail.byDataType) {
        column->addWidget(new StorageTypeRow(usage, nullptr, inner));
    }
    column->addStretch();
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
    layout->addSpacing(16);

    auto* content = new QWidget();
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(12);
    contentRow->addStretch();
    QLabel* label =
        memberSheetText(texts.storageTexts().storage_clear_data(), 14, QFont::DemiBold, content);
    tintLabel(label, Qt::white);
    contentRow->addWidget(label);
    QLabel* size = memberSheetText(used, 12, QFont::Normal, content);
    // White at 204 of 255, which is 80 percent opacity, sets the size back from the label beside
    // it.
    tintLabel(size, QColor(255, 255, 255, 204));
    contentRow->addWidget(size);
    contentRow->addStretch();
    // Mouse events skip this widget and its labels and reach the button below, which then reacts
    // over its whole face.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* button = new CommonButton(QString(), body);
    button->setObjectName(QStringLiteral("memberStorageClearButton"));
    button->setChild(content);
    button->setButtonWidth(265);
    button->setButtonHeight(50);
    // A copy, because `detail` is a reference and the press comes after this build has returned.
    const MemberStorageUsage member = detail.usage;
    // With 0 bytes used no handler is attached, so a press starts no clear from here.
    if (member.usedBytes > 0) {
        QPointer<MemberStorageSideSheet> self(this);
        button->setOnPressed([self, member] {
            if (self) {
                // The dashboard's listener reports the outcome; nothing waits here.
                confirmAndClearMember(self, member, self->container_);
            }
        });
    }
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return body;
}

void MemberStorageSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Floats over the content, 8 from the top and right edges.
    close_->move(width() - close_->width() - 8, 8);
    // The button and body_ are siblings, and raising it keeps it in front of the body. With a
    // sheet 520 wide and a button of 40, the move above puts it at x = 520 - 40 - 8 = 472.
    close_->raise();
}

void MemberStorageSideSheet::changeEvent(QEvent* event) {
    // Labels hold the text they were built with, so a language change needs a new body.
    if (event->type() == QEvent::LanguageChange) {
        render();
    }
    QWidget::changeEvent(event);
}
