/*
 * Shows the shareable sources in a dialog and starts a share for the one picked. Three listeners
 * drive it: the source list fills the body, the selected source goes to select(), and the phone
 * state closes the dialog once the call cannot share. A tapped tile only writes the selection
 * provider, and the change returns through the listener, which marks the tile and arms the share
 * button. Cancel, a started share and a lost call all end in close().
 */
#include "features/call/presentation/widgets/screen_share_picker_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/views/async_value_widget.h"
#include "features/call/presentation/call_media_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/screen_source_grid.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kScreenShareBodyHeight = 320;

// Closes the dialog once the share has started, if the dialog is still there; a start that
// throws leaves it open (the button reports the error and takes taps again).
QCoro::Task<void> runScreenShare(QPointer<QWidget> dialog, ProviderContainer* container,
                                 QString sourceId, std::function<void()> close) {
    // The container is used only before the wait. After it the dialog may be gone, so the guarded
    // pointer is checked before close is called.
    QCoro::Task<void> starting = container->read(sipPhoneProvider).startScreenShare(sourceId);
    co_await starting;
    if (dialog) {
        close();
    }
}

} // namespace

ScreenSharePickerDialog::ScreenSharePickerDialog(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel), body_(new AsyncValueWidget),
      cancel_(new CommonOutlinedButton), share_(new CommonButton) {
    setFixedWidth(dialogWidth);
    setAutoFillBackground(true);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    setPalette(palette);

    QFont titleFont = AppTheme::font(theme, theme.textTheme.bodyLargeSemiBold);
    title_->setFont(titleFont);
    body_->setFixedHeight(kScreenShareBodyHeight);
    // Retry only invalidates the provider; what the body shows is decided in the listener below.
    body_->setOnRetry([this] { container_.invalidate(screenSourcesProvider); });

    cancel_->setFixedSize(120, 44);
    cancel_->setBorderWidth(1.5);
    cancel_->setOnPressed([this] { close(); });
    share_->setButtonWidth(120);
    share_->setButtonHeight(44);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    actions->addStretch();
    actions->addWidget(cancel_);
    actions->addWidget(share_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addSpacing(16);
    layout->addWidget(body_);
    layout->addSpacing(24);
    layout->addLayout(actions);
    retranslate();
    // Starts with no source chosen, so the share button has no action until a selection arrives.
    select(std::nullopt);

    container_.listen(
        screenSourcesProvider, body_,
        [this](const AsyncValue<QList<ScreenSource>>& value) {
            // Cleared before the body gets its new value, so select() cannot reach the grid of an
            // earlier one. Only the branch that lists sources sets it again, which leaves grid()
            // null while loading, after an error and for an empty list.
            grid_ = nullptr;
            body_->setValue<QList<ScreenSource>>(
                value, [this](const QList<ScreenSource>& sources) -> QWidget* {
                    if (sources.isEmpty()) {
                        auto* empty = new QLabel(AppLocalizations::orEnglish(this)
                                                     .callTexts()
                                                     .screen_share_no_sources());
                        empty->setAlignment(Qt::AlignCenter);
                        empty->setWordWrap(true);
                        applyTextStyle(empty, appTextTheme(empty).bodyCompact);
                        applyTextColor(empty, AppTextColorRole::mutedText);
                        return empty;
                    }
                    grid_ = new ScreenSourceGrid([this](const QString& id) {
                        container_.read(selectedScreenSourceProvider).set(id);
                    });
                    grid_->setSources(sources);
                    // A reloaded list gets a new grid that knows no selection, so the remembered
                    // one is handed to it.
                    grid_->setSelected(selected_);
                    auto* scroll = new QScrollArea;
                    scroll->setFrameShape(QFrame::NoFrame);
                    // The grid takes the width of the viewport and derives its height from it, so
                    // the tiles wrap and only vertical scrolling is needed.
                    scroll->setWidgetResizable(true);
                    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    scroll->setWidget(grid_);
                    return scroll;
                });
        },
        true);
    container_.listen(
        selectedScreenSourceProvider, this,
        [this](const std::optional<QString>& id) { select(id); }, true);
    // Runs for phone state changes while the dialog exists: a missing call counts the same as one
    // that is not ready to share.
    container_.listen(sipPhoneProvider, this, [this](const SipPhoneState& state) {
        if (!(state.call && state.call->isReadyToShareScreen())) {
            close();
        }
    });
}

ScreenSourceGrid* ScreenSharePickerDialog::grid() const {
    return grid_;
}

// The id is stored even when there is no grid yet, so a grid built later can pick it up. The share
// button's action is replaced on each call, because it carries the id it was made with.
void ScreenSharePickerDialog::select(const std::optional<QString>& id) {
    selected_ = id;
    if (grid_) {
        grid_->setSelected(id);
    }
    if (!id) {
        share_->clearOnPressed();
        return;
    }
    // The share may finish after the dialog was destroyed, so the closing step goes through a
    // guarded pointer. The id is copied, so choosing another tile does not alter a share already
    // started.
    QPointer<QWidget> self(this);
    setOnPressedTask(*share_, [this, self, id = *id] {
        return runScreenShare(self, &container_, id, [self] {
            if (self) {
                static_cast<ScreenSharePickerDialog*>(self.data())->close();
            }
        });
    });
}

// Does nothing when the dialog sits in no route or another route lies on top; in the second case
// the dialog stays open below it.
void ScreenSharePickerDialog::close() {
    // Only this dialog's own route: never one pushed above it.
    Route* route = Route::of(this);
    if (route && route->isCurrent()) {
        route->navigator()->pop();
    }
}

void ScreenSharePickerDialog::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.callTexts().screen_share_choose());
    cancel_->setText(texts.cancel());
    share_->setText(texts.share());
}

void ScreenSharePickerDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> ScreenSharePickerDialog::show(QWidget* context, ProviderContainer& container) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // Without a navigator there is nowhere to show the dialog, so the task completes at once.
        co_return;
    }
    auto* dialog = new ScreenSharePickerDialog(container);
    auto* route = new DialogRoute(dialog, QStringLiteral("screen_share_picker"));
    route->setDismissible(true);
    navigator->push(route);
    // The route's result is awaited only to learn that the dialog has closed; its value is
    // dropped.
    QCoro::Task<QVariant> pending = route->result();
    co_await pending;
}
