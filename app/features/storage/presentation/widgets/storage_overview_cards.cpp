/*
 * Fills three storage cards: totals with a bar, usage as a pie, and a report as grouped bars. The
 * first two build their content once from the overview passed in, and a newer overview needs a new
 * card. The report card instead follows storageUsageReportProvider: its listener calls render(),
 * which reads the provider's state and hands it to the async body together with a builder for the
 * loaded points.
 */
#include "features/storage/presentation/widgets/storage_overview_cards.h"

#include "common_widget/views/async_value_widget.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "features/storage/presentation/widgets/storage_donut_chart.h"
#include "features/storage/presentation/widgets/storage_legend_chips.h"
#include "features/storage/presentation/widgets/storage_report_bar_chart.h"
#include "features/storage/presentation/widgets/storage_segmented_bar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

QLabel* overviewText(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    return label;
}

// Runs while the card's base class is still being constructed, so texts and theme are looked up
// through the future parent, passed as context. The content starts without a parent and is handed
// to StorageCard.
QWidget* totalStorageContent(const StorageOverview& overview, QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const AppThemeData& theme = ThemeController::themeOf(context);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    // replace() edits in place, so the text is first copied into a QString. The named placeholders
    // let a translation put the two figures in either order.
    QLabel* figures = overviewText(
        QString(texts.storageTexts().storage_used_of_total())
            .replace(QStringLiteral("{used}"), UtilFileSizeFormatter::format(overview.usedBytes))
            .replace(QStringLiteral("{total}"), UtilFileSizeFormatter::format(overview.totalBytes)),
        14, QFont::Normal, content);
    figures->setObjectName(QStringLiteral("totalStorageFigures"));
    // The stretch gives the figures all spare width and pushes the percentage to the far edge.
    line->addWidget(figures, 1);
    QLabel* percent =
        overviewText(storagePercentLabel(texts, overview.usedFraction()), 16, QFont::Bold, content);
    percent->setObjectName(QStringLiteral("totalStoragePercent"));
    applyTextColor(percent, AppTextColorRole::brandText);
    line->addWidget(percent);
    column->addLayout(line);
    column->addWidget(
        new StorageSegmentedBar(overview.byDataType, overview.totalBytes, 10, content));
    // The wrapping legend lists the bar's types and then "Available", coloured with the same track
    // colour that an empty donut shows.
    column->addWidget(new StorageLegendChips(
        overview.byDataType, false,
        {StorageLegendExtra{storageTrackColor(theme), texts.storageTexts().storage_available()}},
        false, content));
    return content;
}

QWidget* storageUsageContent(const StorageOverview& overview, QWidget* context) {
    // Read once, while the content is built: the pie stands beside the legend on a desktop size
    // and above it otherwise. A later change of size does not switch the direction.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* content = new QWidget();
    // The casts give both branches one type, which the conditional operator needs.
    QBoxLayout* layout = desktop ? static_cast<QBoxLayout*>(new QHBoxLayout(content))
                                 : static_cast<QBoxLayout*>(new QVBoxLayout(content));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(desktop ? 24 : 16);
    // A hole ratio of 0 makes this a pie, with white percentages on its slices.
    layout->addWidget(new StorageDonutChart(overview.byDataType, 170, 0, nullptr, content), 0,
                      desktop ? Qt::AlignVCenter : Qt::AlignHCenter);
    layout->addWidget(new StorageLegendChips(overview.byDataType, true, {}, false, content), 1);
    return content;
}

} // namespace

TotalStorageCard::TotalStorageCard(StorageOverview overview, QWidget* parent)
    : StorageCard(AppLocalizations::orEnglish(parent).storageTexts().storage_total_storage(),
                  totalStorageContent(overview, parent), parent) {
    setObjectName(QStringLiteral("storageCard"));
    setProperty("storageCardKind", QStringLiteral("total"));
}

StorageUsageCard::StorageUsageCard(StorageOverview overview, QWidget* parent)
    : StorageCard(AppLocalizations::orEnglish(parent).storageTexts().storage_usage_title(),
                  storageUsageContent(overview, parent), parent) {
    setProperty("storageCardKind", QStringLiteral("usage"));
}

// The async widget is created in the call to the base constructor and fetched back through
// child(). The cast is unchecked, so the base must be given exactly this widget type.
StorageReportCard::StorageReportCard(ProviderContainer& container, QWidget* parent)
    : StorageCard(AppLocalizations::orEnglish(parent).storageTexts().storage_usage_report_title(),
                  new AsyncValueWidget(), parent),
      container_(container), body_(static_cast<AsyncValueWidget*>(child())) {
    setProperty("storageCardKind", QStringLiteral("report"));
    // The body is fully configured before the first render() at the end of the constructor, so the
    // first state is already shown under these settings.
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    // Retry does not load anything itself: it invalidates the provider, and the listener below
    // brings the outcome to render().
    body_->setOnRetry([this] { container_.invalidate(storageUsageReportProvider); });
    // The listener covers later changes; the direct call after it shows the state that exists now.
    container_.listen(storageUsageReportProvider, this, [this] { render(); });
    render();
}

void StorageReportCard::render() {
    const auto& value = container_.read(storageUsageReportProvider).state();
    // The builder makes a new widget tree from the points at each call, so nothing should keep
    // pointers into the earlier content.
    body_->setValue<QList<StorageUsagePoint>>(
        value, [this](const QList<StorageUsagePoint>& points) -> QWidget* {
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            // Must come before the legend below, since first() requires a list with at least one
            // point.
            if (points.isEmpty()) {
                QLabel* empty = overviewText(texts.storageTexts().storage_no_data(), 13,
                                             QFont::Normal, nullptr);
                empty->setObjectName(QStringLiteral("storageReportEmpty"));
                empty->setAlignment(Qt::AlignCenter);
                // The same 260 that is passed to the chart, so the card need not change height
                // much between no data and data.
                empty->setFixedHeight(260);
                applyTextColor(empty, AppTextColorRole::mutedText);
                return empty;
            }
            auto* content = new QWidget();
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(16);
            column->addWidget(new StorageReportBarChart(points, 260, content));
            // The legend takes its types from the first point alone, so its entries stand for the
            // whole report as long as the points share the same types. It uses square markers,
            // unlike the legends of the other two cards.
            column->addWidget(
                new StorageLegendChips(points.first().byDataType, false, {}, true, content));
            return content;
        });
}
