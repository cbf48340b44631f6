/*
 * Shows a note in a small panel near a point on the screen, over a transparent layer that covers
 * the whole overlay. The show function builds the layer with the panel inside it, inserts the
 * layer into the overlay, fixes the panel's size and only then places it. From there the layer
 * runs itself: it takes the mouse presses and removes itself on the first one outside the panel.
 */
#include "features/business_infra/presentation/widgets/ownership_note_popover.h"

#include "common_widget/common_svg.h"
#include "framework/navigation/overlay.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kNotePopoverWidth = 260;
constexpr int kNoteMargin = 12;

// The transparent layer over the whole overlay: a press outside the panel closes the note
// and goes no further.
class NoteLayer final : public QWidget {
public:
    explicit NoteLayer(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ownershipNoteLayer"));
    }
    // Must be a direct child of the layer, because its geometry is compared with positions in the
    // layer's coordinates.
    QWidget* panel = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Presses that the panel and its labels leave unhandled travel up to this layer, so a
        // click on the note arrives here too and must not close it.
        if (panel && panel->geometry().contains(event->position().toPoint())) {
            return;
        }
        if (Overlay* overlay = Overlay::of(this)) {
            overlay->remove(this);
        } else {
            // Deletion is deferred because the layer is still inside its own event handler.
            deleteLater();
        }
    }
    // Accepted as well, so the release does not travel on to the widgets beneath the layer.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

class NotePanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).divider, 1));
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        // The half pixel inset puts the 1 px outline on pixel centres and keeps it inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

// Both points are in the overlay's coordinates. For an anchor at (900, 100) on a 1000 x 800
// screen, the left is capped at 1000 - 260 - 12 = 728 and the top is 100 + 14 = 114, under its cap
// of 660.
QPoint ownershipNotePopoverPosition(QPoint anchor, QSize screen) {
    const int right = screen.width() - kNotePopoverWidth - kNoteMargin;
    const int bottom = screen.height() - 140;
    // Where the bounds cross (a tiny screen), the margin at the top left wins.
    const int left = std::max(kNoteMargin, std::min(anchor.x(), right));
    const int top = std::max(kNoteMargin, std::min(anchor.y() + 14, bottom));
    return {left, top};
}

// Returns the layer, not the panel, or null when the context has no overlay. The anchor is in
// global screen coordinates.
QWidget* showOwnershipNotePopover(QWidget* context, QPoint globalAnchor, const QString& note) {
    Overlay* overlay = Overlay::of(context);
    if (!overlay) {
        return nullptr;
    }
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(context).businessInfraTexts();
    const AppThemeData& theme = ThemeController::themeOf(context);
    auto* layer = new NoteLayer(nullptr);
    auto* panel = new NotePanel(layer);
    panel->setObjectName(QStringLiteral("ownershipNotePopover"));
    panel->setAccessibleName(texts.business_infra_ownership_note());
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 50));
    panel->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new CommonSvg(QStringLiteral("assets/svgs/business_infra/pin.svg"), 14, 14,
                                  appColors(context).accent));
    auto* title = new QLabel(texts.business_infra_ownership_note());
    QFont bold = AppTheme::font(theme, AppTextTheme().bodySmall);
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
    title->setPalette(titlePalette);
    head->addWidget(title, 1);
    column->addLayout(head);
    // A note of nothing but spaces counts as empty; any other note is shown untrimmed.
    auto* body = new QLabel(note.trimmed().isEmpty() ? texts.business_infra_no_note() : note);
    body->setObjectName(QStringLiteral("ownershipNoteText"));
    body->setWordWrap(true);
    // The note is free text, so tags in it are shown as typed and not rendered as rich text.
    body->setTextFormat(Qt::PlainText);
    body->setFont(AppTheme::font(theme, AppTextTheme().bodyMedium));
    column->addWidget(body);
    layer->panel = panel;
    overlay->insert(layer);
    // Covering the whole overlay is what lets the layer catch a press anywhere outside the panel.
    layer->setGeometry(overlay->rect());
    panel->setFixedWidth(kNotePopoverWidth);
    panel->adjustSize();
    // The body wraps, so its height depends on the width, which is why the width is fixed first. A
    // layout without such a dependency reports no positive height, and the size hint is used in
    // its place.
    panel->setFixedHeight(panel->heightForWidth(kNotePopoverWidth) > 0
                              ? panel->heightForWidth(kNotePopoverWidth)
                              : panel->sizeHint().height());
    // The layer starts at the overlay's origin, so a point in overlay coordinates serves directly
    // as the panel's position.
    const QPoint anchor = overlay->mapFromGlobal(globalAnchor);
    panel->move(ownershipNotePopoverPosition(anchor, overlay->size()));
    layer->show();
    panel->show();
    return layer;
}
