/*
 * Puts a title, a search field and a range dropdown above the dashboard and connects the two
 * controls to storageDashboardFilterProvider. Typed text reaches the provider through a debouncer,
 * while a chosen range is set at once. The range also flows back: the provider's listener calls
 * showRange, so the dropdown follows changes made elsewhere. arrange() places the same three
 * widgets in a row or a column, depending on desktop_.
 */
#include "features/storage/presentation/widgets/storage_dashboard_header.h"

#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "utils/common/debouncer.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

StorageDashboardHeader::StorageDashboardHeader(ProviderContainer& container, TimeSource* timeSource,
                                               QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchDebounceMs),
                                             timeSource ? *timeSource : container.timeSource())),
      title_(new QLabel(this)), search_(new CommonSearchField(this)),
      range_(new CommonSelectDropdown(this)) {
    setObjectName(QStringLiteral("storageDashboardHeader"));
    applyTextStyle(title_, appTextTheme(title_).bodyLargeSemiBold);
    search_->setObjectName(QStringLiteral("storageSearchField"));
    search_->setOnChanged([this](const QString& text) { onSearchChanged(text); });
    range_->setObjectName(QStringLiteral("storageRangeDropdown"));
    range_->setOnChanged([this](const CommonSelectOption& option) {
        // Options are matched by id, which does not depend on the language. Any id other than the
        // monthly one counts as daily.
        const StorageRange range = option.id == storageRangeName(StorageRange::monthly)
                                       ? StorageRange::monthly
                                       : StorageRange::daily;
        container_.read(storageDashboardFilterProvider).setRange(range);
    });
    // The options have to be filled in before showRange() selects one of them by its label.
    retranslate();
    container_.listen(storageDashboardFilterProvider, this, [this] { showRange(); });
    showRange();
    // The first arrangement is made explicitly, because resizeEvent lays out again only when the
    // desktop state changes.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    arrange();
}

StorageDashboardHeader::~StorageDashboardHeader() {
    debouncer_->dispose();
}

void StorageDashboardHeader::onSearchChanged(const QString& text) {
    // The debounced call runs later, so it checks that the header still exists before touching it.
    // The text is captured by value for the same delay.
    QPointer<StorageDashboardHeader> self(this);
    debouncer_->run([self, text] {
        if (self) {
            // As typed: the request trims it.
            self->container_.read(storageDashboardFilterProvider).setSearch(text);
        }
    });
}

void StorageDashboardHeader::showRange() {
    // The dropdown knows a choice by its label; screen readers hear the range chosen.
    const QString label =
        storageRangeLabel(AppLocalizations::orEnglish(this),
                          container_.read(storageDashboardFilterProvider).state().range);
    range_->setValue(label);
    range_->trigger()->setAccessibleName(label);
}

void StorageDashboardHeader::arrange() {
    // Deleting the layout leaves the three widgets alive, as they are children of the header, not
    // of the layout. The old one must go first because a widget holds only one layout at a time.
    delete layout();
    if (desktop_) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(title_);
        row->addStretch(1);
        // The fixed width set here outlasts the layout, so the column branch has to lift it again.
        search_->setFieldWidth(280);
        search_->setFixedWidth(280);
        row->addWidget(search_);
        row->addSpacing(12);
        range_->setFieldWidth(150);
        range_->setFixedWidth(150);
        row->addWidget(range_);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(title_);
        search_->setFieldWidth(std::nullopt);
        // Lifts the fixed 280 of the row layout by resetting both limits, so that the field can
        // fill the column's width.
        search_->setMinimumWidth(0);
        search_->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(search_);
        range_->setMinimumWidth(0);
        range_->setMaximumWidth(QWIDGETSIZE_MAX);
        range_->setFieldWidth(150);
        range_->setFixedWidth(150);
        column->addWidget(range_, 0, Qt::AlignLeft);
    }
}

void StorageDashboardHeader::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.storageTexts().storage_welcome());
    search_->setHintText(texts.search());
    // Each option pairs a fixed id with a translated label, so a new language changes only what is
    // displayed.
    range_->setOptions(
        {{storageRangeName(StorageRange::daily), storageRangeLabel(texts, StorageRange::daily), {}},
         {storageRangeName(StorageRange::monthly),
          storageRangeLabel(texts, StorageRange::monthly),
          {}}});
}

void StorageDashboardHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Laying out again only when the threshold is crossed spares the work on ordinary resizes.
    if (desktop != desktop_) {
        desktop_ = desktop;
        arrange();
    }
}

void StorageDashboardHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The dropdown's value is a label in the old language until this call sets it from the
        // provider's range again.
        showRange();
    }
    QWidget::changeEvent(event);
}
