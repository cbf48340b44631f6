/*
 * Shows a member's storage per module as cards and swaps that grid for progress and success views
 * while a module clear runs. The page listens to the shared clear state; onClearState() filters
 * out clears of another scope, and showPhase() replaces the one widget inside host_ when the kind
 * of view changes. The grid listens to the module figures, builds its cards in render() and places
 * them by hand in relayout(), which runs again on a resize without rebuilding them. Finishing the
 * success view resets the clear state, and that leads back to a newly built grid.
 */
#include "features/storage/presentation/pages/module_storage_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/views/async_value_widget.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/widgets/module_storage_card.h"
#include "features/storage/presentation/widgets/storage_clear_views.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/storage_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kModuleGridPadding = 24;
constexpr double kModuleGridGap = 24;
constexpr double kModuleCardMinWidth = 420;

} // namespace

// The outer padding comes off first. A width of 1000 leaves 952, and 952 / 420 = 2.27 gives 2
// columns; 300 gives 0, raised to 1 so that moduleCardWidth() never divides by zero; 2000 gives 4,
// held at 3.
int moduleGridColumns(double width) {
    const int columns = int(std::floor((width - 2 * kModuleGridPadding) / kModuleCardMinWidth));
    return std::clamp(columns, 1, 3);
}

// Shares out what the padding and the gaps leave: at 1000 with 2 columns, (1000 - 48 - 24) / 2 =
// 464.
double moduleCardWidth(double width) {
    const int columns = moduleGridColumns(width);
    return (width - 2 * kModuleGridPadding - (columns - 1) * kModuleGridGap) / columns;
}

ModuleStorageGrid::ModuleStorageGrid(ProviderContainer& container, QString memberId,
                                     QWidget* parent)
    : QWidget(parent), container_(container), memberId_(std::move(memberId)),
      body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("moduleStorageGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    container_.listen(moduleStorageProvider(memberId_), this, [this] { render(); });
    render();
}

QList<ModuleStorageCard*> ModuleStorageGrid::cards() const {
    return flow_ ? flow_->findChildren<ModuleStorageCard*>() : QList<ModuleStorageCard*>{};
}

void ModuleStorageGrid::render() {
    const auto& value = container_.read(moduleStorageProvider(memberId_)).state();
    body_->setValue<QList<ModuleStorageUsage>>(
        value, [this](const QList<ModuleStorageUsage>& modules) -> QWidget* {
            auto* scroll = new QScrollArea();
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            auto* flow = new QWidget();
            flow->setObjectName(QStringLiteral("moduleStorageFlow"));
            for (const ModuleStorageUsage& module : modules) {
                new ModuleStorageCard(container_, module, memberId_, flow);
            }
            scroll->setWidget(flow);
            flow_ = flow;
            // Marks the new flow as not laid out yet. The queued call places the cards once
            // control is back in the event loop, after body_ has taken the returned widget; with
            // `this` as its context it is dropped if the grid is destroyed first.
            columns_ = 0;
            QMetaObject::invokeMethod(
                this, [this] { relayout(); }, Qt::QueuedConnection);
            return scroll;
        });
    relayout();
}

// Places the cards line by line without a layout. flow_ is a QPointer, so it turns null when the
// flow is destroyed, and there is then nothing to place.
void ModuleStorageGrid::relayout() {
    if (!flow_) {
        return;
    }
    const double width = body_->width();
    const int columns = moduleGridColumns(width);
    const double cardWidth = moduleCardWidth(width);
    columns_ = columns;
    double y = kModuleGridPadding;
    int index = 0;
    double lineHeight = 0;
    for (ModuleStorageCard* card : cards()) {
        const int column = index % columns;
        // A line ends when the column wraps to 0: with 2 columns, the card at index 2 starts the
        // second line, below the tallest card of the first.
        if (column == 0 && index > 0) {
            y += lineHeight + kModuleGridGap;
            lineHeight = 0;
        }
        card->setFixedWidth(std::max(1, int(cardWidth)));
        // heightForWidth() gives -1 for a widget whose height does not depend on its width, and
        // the size hint is used instead.
        const int height = card->heightForWidth(int(cardWidth)) > 0
                               ? card->heightForWidth(int(cardWidth))
                               : card->sizeHint().height();
        card->setGeometry(int(kModuleGridPadding + column * (cardWidth + kModuleGridGap)), int(y),
                          int(cardWidth), height);
        card->show();
        lineHeight = std::max<double>(lineHeight, height);
        ++index;
    }
    // The scroll area fits the flow to its view, but not below this height, and that is what makes
    // it scroll. Lines of 200 and 180 give 24 + 200 + 24 + 180 + 24 = 452.
    flow_->setMinimumHeight(int(y + lineHeight + kModuleGridPadding));
}

void ModuleStorageGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

ModuleStoragePage::ModuleStoragePage(ProviderContainer& container, QString memberId,
                                     TimeSource* timeSource, QWidget* parent)
    : QWidget(parent), container_(container), memberId_(std::move(memberId)),
      timeSource_(timeSource ? timeSource : &container.timeSource()), host_(new QWidget()) {
    setObjectName(QStringLiteral("moduleStoragePage"));
    auto* hostLayout = new QVBoxLayout(host_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new CommonScaffold(host_, this);
    auto* bar = new CommonAppBar(
        AppLocalizations::orEnglish(this).storageTexts().storage_management_title());
    bar->setContainer(&container_);
    scaffold->setAppBar(bar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    container_.listen(storageClearProvider, this, [this] { onClearState(); });
    onClearState();
}

ModuleStorageGrid* ModuleStoragePage::grid() const {
    return qobject_cast<ModuleStorageGrid*>(body_);
}

void ModuleStoragePage::onClearState() {
    const StorageClearState state = container_.read(storageClearProvider).state();
    // A member clear does not change this page.
    const StorageClearPhase phase =
        state.scope == StorageClearScope::module ? state.phase : StorageClearPhase::idle;
    if (state.scope == StorageClearScope::module && state.phase == StorageClearPhase::failure) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, state.message.value_or("")),
                       {.isError = true});
        // The failure is consumed here so that it is reported once. The body is left alone; the
        // state change from the reset brings the next call.
        container_.read(storageClearProvider).reset();
        return;
    }
    showPhase(phase);
}

void ModuleStoragePage::showPhase(StorageClearPhase phase) {
    const auto kind = [](StorageClearPhase p) {
        return p == StorageClearPhase::failure ? StorageClearPhase::idle : p;
    };
    // Keeps the widget when the kind of view stays the same. shown_ lets the first call through:
    // phase_ starts as idle, so a first idle would otherwise match and leave the page empty.
    if (shown_ && kind(phase) == kind(phase_)) {
        phase_ = phase;
        return;
    }
    shown_ = true;
    phase_ = phase;
    if (body_) {
        // The call may come from inside the old view's own callback, so the view is hidden now and
        // deleted later, when that callback has returned.
        body_->hide();
        body_->deleteLater();
    }
    switch (kind(phase)) {
    case StorageClearPhase::clearing:
        body_ = new StorageClearProgressView(host_);
        break;
    case StorageClearPhase::success: {
        QPointer<ModuleStoragePage> self(this);
        body_ = new StorageClearSuccessView(
            container_.read(storageClearProvider).state().freedBytes,
            [self] {
                if (!self) {
                    return;
                }
                self->container_.read(storageClearProvider).reset();
                self->container_.read(moduleSelectionProvider).clearTicks();
            },
            timeSource_, host_);
        break;
    }
    default:
        body_ = new ModuleStorageGrid(container_, memberId_, host_);
        break;
    }
    host_->layout()->addWidget(body_);
}

void ModuleStoragePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Changes the title in place, so the view on display is not replaced.
        if (auto* scaffold = findChild<CommonScaffold*>()) {
            if (auto* bar = qobject_cast<CommonAppBar*>(scaffold->appBar())) {
                bar->setTitle(
                    AppLocalizations::orEnglish(this).storageTexts().storage_management_title());
            }
        }
    }
    QWidget::changeEvent(event);
}
