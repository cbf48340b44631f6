/*
 * Shows the image editor as a route and gives its caller the edited images, or an empty result
 * when the user leaves without them. push() opens the page and waits; the page loads the batch
 * after its first paint, and from then on one listener on the edit state drives everything: it
 * builds the body, swaps the rails, shows the sticker picker and reacts to export, failure and an
 * emptied batch. The widgets get the same container and key, so they meet in that shared state.
 * Every way out goes through finish(), which closes the route once.
 */
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/decor/markup_background_pattern.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/image_edit_preview.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_color_rail.h"
#include "features/image_markup/presentation/widgets/markup_composer_bar.h"
#include "features/image_markup/presentation/widgets/markup_crop_rail.h"
#include "features/image_markup/presentation/widgets/markup_expiry_rail.h"
#include "features/image_markup/presentation/widgets/markup_history_controls.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "features/image_markup/presentation/widgets/markup_size_slider.h"
#include "features/image_markup/presentation/widgets/markup_sticker_picker.h"
#include "features/image_markup/presentation/widgets/markup_tool_rail.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

// The scroll area becomes the content's parent. It resizes the content with itself, which matters
// because the rails inside are replaced while it is on screen, and it is transparent so that the
// page's background shows through.
QScrollArea* verticalScroller(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// Completes when the route closes. An empty list, a context without a navigator and a route that
// ends without an ImageMarkupResult all give the same empty result as a cancel, so the caller has
// one case to handle.
QCoro::Task<ImageMarkupResult>
ImageMarkupEditorPage::push(ProviderContainer& container, QList<ImageEditItem> items,
                            QWidget* context, ImageMarkupEditorKey key, int maxItems,
                            MarkupPickMore onPickMore, bool opensToolRail, bool allowsExpiry) {
    if (items.isEmpty()) {
        co_return ImageMarkupResult{};
    }
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return ImageMarkupResult{};
    }
    auto* page =
        new ImageMarkupEditorPage(container, std::move(key), std::move(items),
                                  std::move(onPickMore), maxItems, opensToolRail, allowsExpiry);
    auto* route = new PageRoute(page, QStringLiteral("/image_markup_editor"));
    // The pop guard belongs to the route and may be called when the page is already gone, hence
    // the weak pointer.
    const QPointer<ImageMarkupEditorPage> guarded(page);
    // The route never leaves on its own request: the close path decides.
    route->setPopGuard([guarded] {
        if (guarded) {
            guarded->handleClose();
        }
        return false;
    });
    QCoro::Task<QVariant> closing = navigator->push(route)->result();
    const QVariant result = co_await closing;
    // An empty or foreign QVariant does not convert, which covers a route closed by something
    // other than finish().
    if (!result.canConvert<ImageMarkupResult>()) {
        co_return ImageMarkupResult{};
    }
    co_return result.value<ImageMarkupResult>();
}

QCoro::Task<ImageMarkupResult> ImageMarkupEditorPage::push(ProviderContainer& container,
                                                           QWidget* context,
                                                           ImageMarkupRequest request) {
    // The request was taken by value, so its members can be moved into the other overload.
    QCoro::Task<ImageMarkupResult> editing =
        push(container, std::move(request.items), context, std::move(request.key), request.maxItems,
             std::move(request.onPickMore), request.opensToolRail, request.allowsExpiry);
    co_return co_await editing;
}

ImageMarkupEditorPage::ImageMarkupEditorPage(ProviderContainer& container, ImageMarkupEditorKey key,
                                             QList<ImageEditItem> items, MarkupPickMore onPickMore,
                                             int maxItems, bool opensToolRail, bool allowsExpiry,
                                             QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), items_(std::move(items)),
      onPickMore_(std::move(onPickMore)), maxItems_(maxItems), opensToolRail_(opensToolRail),
      allowsExpiry_(allowsExpiry) {
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Image markup editor"));
    // The reactions: an export closes with its images, each failure toasts, an emptied
    // batch cancels. The whole state is watched, which also keeps the editor alive.
    container_.listenWithPrevious(
        imageEditNotifierProvider(key_), this,
        [this](const ImageEditState& previous, const ImageEditState& state) {
            // The state can still change after finish() while the route is leaving; nothing may be
            // rebuilt or reported then.
            if (closed_) {
                return;
            }
            // Comparing with the previous state makes this react to a new export only, not to each
            // later change that still carries it.
            if (state.exported && state.exported != previous.exported) {
                finish({state.expiry, *state.exported});
                return;
            }
            // A failure stays in the state, so without the comparison each further change would
            // show the toast again. There is no return: the page stays open and the rails are
            // still updated below.
            if (state.failure && state.failure != previous.failure) {
                AppToast::Options options;
                options.isError = true;
                AppToast::show(
                    AppLocalizations::orEnglish(this).imageMarkupTexts().im_failed_to_edit_image() +
                        state.failure->message,
                    options);
            }
            // Asks for a step from some items to none, so a state that is empty because nothing
            // has loaded yet does not close the page.
            if (!previous.items.isEmpty() && state.items.isEmpty()) {
                cancel();
                return;
            }
            RailShape shape;
            bool stickers = false;
            // Without a current item the shape keeps its defaults: no body is built, and the rails
            // and picker count as not wanted.
            if (const ImageEditItem* item = state.current()) {
                stickers = state.isStickerPickerOpen && item->isEditable();
                const bool editable = item->isEditable();
                shape.loaded = true;
                shape.cropping = state.tool == MarkupTool::crop;
                shape.toolRailOpen = state.isToolRailOpen;
                shape.slider = state.tool == MarkupTool::draw && editable;
                shape.colors =
                    (state.tool == MarkupTool::draw || state.tool == MarkupTool::text) && editable;
            }
            // The first loaded item replaces the spinner with the editor.
            if (shape.loaded && !body_) {
                build();
            }
            // build() resets railShape_, so right after it this comparison differs and fills the
            // new, empty slots. Later changes that leave the shape alone, such as a new stroke,
            // keep the existing rails.
            if (body_ && shape != railShape_) {
                rebuildRailSlot(shape);
            }
            if (bar_) {
                // Hidden while cropping, keeping its place.
                bar_->setVisible(!shape.cropping);
            }
            if (body_) {
                // Comes after build(), which settles desktop_; the picker's form and place depend
                // on it.
                showStickerPicker(stickers);
            }
        },
        true);
    // The chosen sticker pack lives as long as the editor, not as the picker.
    container_.listen(markupStickerPackProvider(key_), this, [](int) {});
    loading_ = AppLoadingIndicator::centered(35, this);
}

ImageMarkupEditorPage::~ImageMarkupEditorPage() = default;

void ImageMarkupEditorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page can be shown more than once, but the batch is requested only the first time.
    if (loadRequested_) {
        return;
    }
    loadRequested_ = true;
    // After the first frame (the spinner's), so the route shows before the batch is read; a
    // page that never paints still loads.
    if (loading_) {
        // Two triggers race: the spinner's first paint and the 100 ms timer. Whichever comes
        // second finds loaded_ set and does nothing.
        loading_->installEventFilter(this);
    }
    QTimer::singleShot(100, this, [this] { loadBatch(); });
}

bool ImageMarkupEditorPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == loading_ && event->type() == QEvent::Paint) {
        // The filter goes first so that later paints do not queue more loads. The paint itself is
        // passed on, and the zero timer lets it finish before loading starts.
        loading_->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { loadBatch(); });
    }
    return QWidget::eventFilter(watched, event);
}

void ImageMarkupEditorPage::loadBatch() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    container_.read(imageEditNotifierProvider(key_)).load(items_, maxItems_, opensToolRail_);
}

void ImageMarkupEditorPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page has no layout of its own, so spinner, background, picker and body are all sized by
    // hand here; each may be absent, depending on the stage and form.
    if (loading_) {
        loading_->setGeometry(rect());
    }
    if (background_) {
        background_->setGeometry(rect());
    }
    placeStickerPicker();
    if (body_) {
        body_->setGeometry(rect());
        if (desktop_ && *desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
            // The form follows the window: rebuild for the other one.
            QTimer::singleShot(0, this, [this] {
                // Runs from the event loop, so body_ is not deleted in the middle of a resize. The
                // rail shape and the picker's presence are noted first, because build() clears
                // both, and are restored afterwards; the edits live in the provider's state and
                // are not touched.
                if (body_) {
                    const RailShape shape = railShape_;
                    const bool stickers = stickerPicker_ != nullptr;
                    // Takes the preview, bar, close button and slots with it, as they are its
                    // descendants; build() sets those pointers anew.
                    delete body_;
                    body_ = nullptr;
                    build();
                    rebuildRailSlot(shape);
                    showStickerPicker(stickers);
                }
            });
        }
    }
}

// Creates the static frame for the current window size and leaves the rail slots empty; a call to
// rebuildRailSlot() must follow. Used both for the first item and when the window changes form.
void ImageMarkupEditorPage::build() {
    delete loading_;
    loading_ = nullptr;
    // The picker is a child of the page, not of body_, so it outlives the old body and must be
    // removed on its own.
    delete stickerPicker_;
    stickerPicker_ = nullptr;
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    desktop_ = desktop;
    delete background_;
    background_ = nullptr;
    if (desktop) {
        // Created before body_, since later siblings are stacked on top and the pattern must stay
        // behind the editor.
        background_ = new MarkupBackgroundPattern(container_, this);
        background_->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until shown; body_ needs
        // the same call below.
        background_->show();
    }
    const ImageMarkupTexts& texts = AppLocalizations::orEnglish(this).imageMarkupTexts();
    body_ = new QWidget(this);
    body_->setGeometry(rect());
    MarkupCircleButton::Look closeLook;
    closeLook.svg = QStringLiteral("assets/svgs/cross_icon.svg");
    closeLook.glyphSize = {16, 16};
    closeLook.glyphColor = QColor(0xFFEF4444);
    closeLook.flat = !desktop;
    close_ = new MarkupCircleButton(closeLook, body_);
    close_->setLabel(texts.im_close());
    close_->setAction([this] { handleClose(); });
    auto* history = new MarkupHistoryControls(container_, key_, body_);
    preview_ = new ImageEditPreview(container_, key_, !desktop, body_);
    preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // onPickMore_ is not moved from, since a rebuild for the other form needs it again.
    bar_ = new MarkupComposerBar(container_, key_, onPickMore_, !desktop, body_);
    QSizePolicy barPolicy = bar_->sizePolicy();
    // Keeping the bar's space while it is hidden stops the preview from changing size whenever
    // cropping starts or ends. sizePolicy() returns a copy, so it has to be set back.
    barPolicy.setRetainSizeWhenHidden(true);
    bar_->setSizePolicy(barPolicy);
    railSlot_ = new QWidget(body_);
    new QVBoxLayout(railSlot_);
    railSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    colorSlot_ = new QWidget(body_);
    new QVBoxLayout(colorSlot_);
    colorSlot_->layout()->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout(body_);
    // The desktop form puts the colours and tools in columns to the right of the preview; the
    // compact one puts the tools in a row above it and the colours in a row below.
    if (desktop) {
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        header->addWidget(history, 0, Qt::AlignLeft | Qt::AlignTop);
        header->addStretch(1);
        if (allowsExpiry_) {
            header->addWidget(new MarkupExpiryRail(container_, key_, false, body_), 0,
                              Qt::AlignTop);
            header->addSpacing(12);
        }
        header->addWidget(close_, 0, Qt::AlignTop);
        column->addLayout(header);
        auto* work = new QHBoxLayout;
        work->setSpacing(16);
        work->addSpacing(60);
        work->addWidget(preview_, 1);
        work->addSpacing(24);
        // The slots move under scroll areas here, but remain inside body_ and are deleted with it.
        work->addWidget(verticalScroller(colorSlot_, body_), 0);
        work->addWidget(verticalScroller(railSlot_, body_), 0);
        column->addLayout(work, 1);
        column->addWidget(bar_, 0, Qt::AlignHCenter);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(12, 12, 12, 4);
        top->addWidget(history, 0, Qt::AlignLeft);
        top->addStretch(1);
        if (allowsExpiry_) {
            top->addWidget(new MarkupExpiryRail(container_, key_, true, body_));
            top->addSpacing(8);
        }
        top->addWidget(close_);
        column->addLayout(top);
        auto* rail = new QHBoxLayout;
        rail->setContentsMargins(12, 4, 12, 4);
        rail->addWidget(railSlot_, 1);
        column->addLayout(rail);
        column->addWidget(preview_, 1);
        auto* colors = new QHBoxLayout;
        colors->setContentsMargins(12, 4, 12, 4);
        colors->addWidget(colorSlot_, 1);
        column->addLayout(colors);
        column->addWidget(bar_);
    }
    // Records that the new slots are still empty, whatever the old ones showed.
    railShape_ = {};
    body_->show();
}

// Replaces the contents of both slots to match the shape. The slots and their layouts stay, so the
// surrounding layout is not touched.
void ImageMarkupEditorPage::rebuildRailSlot(const RailShape& shape) {
    railShape_ = shape;
    const bool horizontal = !desktop_.value_or(true);
    QLayout* layout = railSlot_->layout();
    // takeAt() hands over the layout item, not its widget, so both are deleted. A stretch has no
    // widget, and deleting null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cropping outranks an open tool rail, and the size slider appears only beside an open rail.
    // With neither, a single edit button is left to open the rail.
    if (shape.cropping) {
        layout->addWidget(new MarkupCropRail(container_, key_, horizontal, railSlot_));
    } else if (shape.toolRailOpen) {
        layout->addWidget(new MarkupToolRail(container_, key_, horizontal, railSlot_));
        if (shape.slider) {
            layout->addWidget(new MarkupSizeSlider(container_, key_, horizontal, railSlot_));
        }
    } else {
        MarkupCircleButton::Look look;
        look.svg = QStringLiteral("assets/svgs/edit.svg");
        look.glyphSize = {18, 18};
        look.flat = horizontal;
        auto* edit = new MarkupCircleButton(look, railSlot_);
        edit->setLabel(AppLocalizations::orEnglish(this).imageMarkupTexts().im_edit());
        edit->setAction(
            [this] { container_.read(imageEditNotifierProvider(key_)).openToolRail(); });
        layout->addWidget(edit);
    }
    // The stretch is added last and pushes the widgets to the start of the slot; the loop above
    // removes it again on the next rebuild.
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->setAlignment(horizontal ? Qt::AlignRight | Qt::AlignVCenter
                                     : Qt::AlignTop | Qt::AlignHCenter);
        box->addStretch(1);
    }
    QLayout* colors = colorSlot_->layout();
    while (QLayoutItem* item = colors->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (shape.colors) {
        colors->addWidget(new MarkupColorRail(container_, key_, horizontal, colorSlot_));
        if (auto* box = qobject_cast<QBoxLayout*>(colors)) {
            box->addStretch(1);
        }
    }
}

void ImageMarkupEditorPage::showStickerPicker(bool shown) {
    // Called on every state change, so a picker that is already as wanted is left alone and not
    // recreated.
    if (shown == (stickerPicker_ != nullptr)) {
        return;
    }
    if (!shown) {
        delete stickerPicker_;
        stickerPicker_ = nullptr;
        return;
    }
    // Parented to the page so that it floats over the editor instead of taking room in its layout;
    // raise() puts it above body_.
    stickerPicker_ = new MarkupStickerPicker(container_, key_, !desktop_.value_or(true), this);
    placeStickerPicker();
    stickerPicker_->show();
    stickerPicker_->raise();
}

void ImageMarkupEditorPage::placeStickerPicker() {
    if (!stickerPicker_) {
        return;
    }
    if (desktop_.value_or(true)) {
        // Floating near the top right, left of the rails.
        constexpr int kRailColumns = 96;
        // The picker's right edge lies 96 + 20 = 116 pixels from the page's right edge. On a
        // narrow page the left edge stops at 20 instead, so the picker then reaches further
        // towards the rails.
        stickerPicker_->move(
            std::max(20, width() - kRailColumns - 20 - MarkupStickerPicker::kFloatingWidth), 72);
    } else {
        // The compact form docks it to the bottom edge over the full width, which is why each
        // resize must place it again.
        stickerPicker_->setGeometry(0, height() - MarkupStickerPicker::kCompactHeight, width(),
                                    MarkupStickerPicker::kCompactHeight);
    }
}

// Serves both the close button and the route's pop guard. It closes at once when nothing was
// edited and asks first otherwise.
QCoro::Task<void> ImageMarkupEditorPage::handleClose() {
    // A second request while the question is open must not stack another dialog.
    if (discardPromptOpen_ || closed_) {
        co_return;
    }
    // A reference into the provider's state, so it is used only before the co_await below, during
    // which the state may change.
    const ImageEditState& state = container_.read(imageEditNotifierProvider(key_)).state();
    // An export under way closes the page itself when its images arrive.
    if (state.isExporting) {
        co_return;
    }
    // One edited image anywhere in the batch is enough to ask, not only the one on screen.
    const bool edited = std::any_of(state.items.begin(), state.items.end(),
                                    [](const ImageEditItem& item) { return item.isEdited(); });
    if (!edited) {
        cancel();
        co_return;
    }
    discardPromptOpen_ = true;
    // The page may be deleted while the dialog is open. After the wait no member may be touched
    // until this pointer has been checked.
    const QPointer<ImageMarkupEditorPage> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title = texts.discard_changes_title();
    options.message = texts.image_markup_will_be_lost();
    options.confirmText = texts.imageMarkupTexts().im_discard();
    options.cancelText = texts.cancel();
    std::optional<bool> confirmed;
    try {
        QCoro::Task<std::optional<bool>> asking = showCommonConfirmDialogOrNull(this, options);
        confirmed = co_await asking;
    } catch (...) {
        // A dialog that fails counts as no answer, so the edits are kept.
        confirmed.reset();
    }
    if (!self) {
        co_return;
    }
    discardPromptOpen_ = false;
    // Only an explicit yes discards; a refusal and a dismissed dialog both leave the editor open,
    // and it can ask again.
    if (confirmed == true) {
        cancel();
    }
}

void ImageMarkupEditorPage::cancel() {
    finish(ImageMarkupResult{});
}

void ImageMarkupEditorPage::finish(const ImageMarkupResult& result) {
    if (closed_) {
        return;
    }
    // Set before the route closes, so a state change or close request arriving during the closing
    // does nothing. The first result wins.
    closed_ = true;
    // The pop guard refuses every pop, so the page closes its route itself; push() unwraps this
    // value from the QVariant.
    Route::closeRouteOf(this, QVariant::fromValue(result));
}
