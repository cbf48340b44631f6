/*
 * Shows an emoji grid for picking one reaction, either as a card in a modal route or inside a
 * bottom sheet, depending on the window's size. Both ways build a picker without a callback of its
 * own and connect to its view instead, so that a pick first reaches the caller and then closes the
 * surrounding route. The dialog's place comes from dialogGeometry(), which the route asks again on
 * each layout and scales by the transition's progress.
 */
#include "common_widget/emoji/common_emoji_picker.h"

#include "common_widget/emoji/emoji_picker_view.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qreal kEmojiDialogRadius = 12;

// The dialog's card: the theme's surface with rounded corners, clipping the
// picker to them. The dimmed barrier sets it off; a drop shadow would route
// every repaint of the grid through an off-screen copy.
class EmojiDialogCard : public QWidget {
public:
    explicit EmojiDialogCard(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    QSize sizeHint() const override {
        return QSize(CommonEmojiPicker::kDialogWidth, CommonEmojiPicker::kDialogHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kEmojiDialogRadius, kEmojiDialogRadius);
        // The mask clips the child picker too, which painting a rounded background alone would not
        // do. It is made of fixed pixels, so it has to be rebuilt at each new size.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()), kEmojiDialogRadius, kEmojiDialogRadius);
    }
};

// Places the card by CommonEmojiPicker::dialogGeometry; it fades and grows
// from its centre while the route enters and leaves.
class EmojiDialogRoute : public ModalRoute {
public:
    EmojiDialogRoute(QWidget* content, std::optional<QPoint> anchor)
        : ModalRoute(content, QStringLiteral("emoji_dialog")), anchor_(anchor) {
        setTransitionDuration(CommonEmojiPicker::kDialogTransitionMs);
        setBarrierColor(QColor::fromRgba(CommonEmojiPicker::kDialogBarrier));
        setDismissible(true);
    }

protected:
    void layoutView(const QRect& area, qreal progress) override {
        ModalRoute::layoutView(area, progress);
        // Fades with the route; the effect goes once it is fully shown, so
        // scrolling the grid does not paint through an off-screen copy.
        QWidget* card = content();
        if (!card) {
            return;
        }
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
        if (progress >= 1) {
            if (fade) {
                // Replacing the effect with null also deletes it, since the widget owns its
                // graphics effect.
                card->setGraphicsEffect(nullptr);
            }
            return;
        }
        if (!fade) {
            // Reached on the first frame of entering, and again on leaving, because full progress
            // removed the earlier effect. Later frames find it through graphicsEffect() and only
            // change its opacity.
            fade = new QGraphicsOpacityEffect(card);
            card->setGraphicsEffect(fade);
        }
        fade->setOpacity(progress);
    }

    // Computes the full-size place first and then shrinks it around its own centre, so the card
    // grows on the spot instead of sliding in from a corner.
    QRect contentGeometry(const QRect& area, qreal progress) const override {
        std::optional<QPoint> anchor;
        if (anchor_ && navigator()) {
            // The anchor is stored as a global position and mapped at each layout, because
            // dialogGeometry() works in the window's coordinates. Without a navigator it stays
            // unset and the dialog is centred.
            anchor = navigator()->mapFromGlobal(*anchor_);
        }
        const QRect full = CommonEmojiPicker::dialogGeometry(area.size(), anchor);
        // The curve runs ahead of the linear progress: at 0.5 it gives 1 − 0.5³ = 0.875, so the
        // 420 × 500 card is laid out at 368 × 438 while its opacity is still 0.5.
        const qreal scale = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
        if (scale >= 1) {
            return full;
        }
        QRect grown(0, 0, qRound(full.width() * scale), qRound(full.height() * scale));
        grown.moveCenter(full.center());
        return grown;
    }

private:
    std::optional<QPoint> anchor_;
};

} // namespace

// An empty callback is allowed: the connection below then does nothing, and callers can listen to
// view() themselves, as the dialog and the sheet do.
CommonEmojiPicker::CommonEmojiPicker(OnEmojiSelected onEmojiSelected, int height, int columns,
                                     int emojiSize, QWidget* parent)
    : QWidget(parent), view_(new EmojiPickerView(EmojiPickerLook::reaction, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedHeight(height);
    view_->setColumns(columns);
    view_->setMaxEmojiSize(emojiSize);
    connect(view_, &EmojiPickerView::emojiSelected, this,
            [onEmojiSelected = std::move(onEmojiSelected)](const QString& emoji) {
                if (onEmojiSelected) {
                    onEmojiSelected(emoji);
                }
            });
}

// In a 1000 × 800 window, an anchor at (600, 700) gives (390, 192), above the point. An anchor at
// (100, 200) has no room above, so the dialog goes below it at (8, 208), its left edge held at the
// margin.
QRect CommonEmojiPicker::dialogGeometry(const QSize& window, std::optional<QPoint> anchor) {
    QRect geometry(0, 0, kDialogWidth, kDialogHeight);
    if (!anchor) {
        geometry.moveTopLeft(
            QPoint((window.width() - kDialogWidth) / 2, (window.height() - kDialogHeight) / 2));
        return geometry;
    }
    // qBound would assert when the window is narrower than the dialog.
    const int left = qMax(kEdgeMargin, qMin(anchor->x() - kDialogWidth / 2,
                                            window.width() - kDialogWidth - kEdgeMargin));
    int top = anchor->y() - kDialogHeight - kEdgeMargin;
    if (top < kEdgeMargin) {
        top = anchor->y() + kEdgeMargin;
        if (top + kDialogHeight > window.height() - kEdgeMargin) {
            // With room neither above nor below, the dialog is held against the bottom margin and
            // may cover the anchor: in a window 800 high, an anchor at y 400 gives 800 − 500 − 8 =
            // 292. The top margin wins only when the window is too short for both.
            top = qMax(kEdgeMargin, window.height() - kDialogHeight - kEdgeMargin);
        }
    }
    geometry.moveTopLeft(QPoint(left, top));
    return geometry;
}

void CommonEmojiPicker::showAsDialog(QWidget* context, OnEmojiSelected onEmojiSelected,
                                     std::optional<QPoint> anchorOffset) {
    if (!ScreenSizeUtil::isDesktopSize(context)) {
        showAsBottomSheet(context, std::move(onEmojiSelected));
        return;
    }
    Navigator* navigator = Navigator::of(context);
    // Without a navigator nothing is shown, and the callback is dropped without being called.
    if (!navigator) {
        return;
    }
    // Created without a callback, since the connection below must both call it and close the
    // route, in that order.
    auto* picker = new CommonEmojiPicker(nullptr, kDialogHeight);
    QPointer<CommonEmojiPicker> guard(picker);
    // The callback first, then the dialog goes.
    QObject::connect(picker->view(), &EmojiPickerView::emojiSelected, picker,
                     [guard, onEmojiSelected = std::move(onEmojiSelected)](const QString& emoji) {
                         if (onEmojiSelected) {
                             onEmojiSelected(emoji);
                         }
                         // The callback is the caller's code and may already have destroyed the
                         // picker, so the guard is tested before the route is looked up from it.
                         if (guard) {
                             Route::closeRouteOf(guard);
                         }
                     });
    auto* card = new EmojiDialogCard(picker);
    auto* route = new EmojiDialogRoute(card, anchorOffset);
    navigator->push(route);
    // Gives the barrier a localized name for screen readers.
    if (QWidget* barrier = route->view()) {
        barrier->setAccessibleName(AppLocalizations::orEnglish(context).emoji());
    }
}

void CommonEmojiPicker::showAsBottomSheet(QWidget* context, OnEmojiSelected onEmojiSelected) {
    // The builder owns its copy of the callback, because it may run after this function's
    // parameter is gone. The connection inside copies it once more, so a pick does not depend on
    // the builder still existing.
    auto builder = [onEmojiSelected = std::move(onEmojiSelected)](QWidget*) -> QWidget* {
        auto* picker = new CommonEmojiPicker(nullptr, kSheetHeight);
        QPointer<CommonEmojiPicker> guard(picker);
        QObject::connect(picker->view(), &EmojiPickerView::emojiSelected, picker,
                         [guard, onEmojiSelected](const QString& emoji) {
                             if (onEmojiSelected) {
                                 onEmojiSelected(emoji);
                             }
                             if (guard) {
                                 Route::closeRouteOf(guard);
                             }
                         });
        return picker;
    };
    // Nothing to hand back: the emoji reaches the caller through the callback.
    QCoro::Task<QVariant> sheet = AppSideSheet::modal(context, builder);
    Q_UNUSED(sheet);
}
