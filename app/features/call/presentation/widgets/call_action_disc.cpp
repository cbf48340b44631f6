/*
 * Shows a round button or, while busy, a spinner in the same fixed square. The constructor,
 * setBusy(), setOnTap() and theme changes all end in refresh(), which works out the visible face,
 * tap action, focus, cursor and glyph colour from settings_.busy and onTap_. An action handed over
 * while busy stays in onTap_ and reaches the button once busy ends.
 */
#include "features/call/presentation/widgets/call_action_disc.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The disc filled in the tinted surface colour.
class CallActionDiscButton : public InkIconButton {
public:
    using InkIconButton::InkIconButton;
    QColor fillColor() const override { return appColors(this).brandTintBg; }
};

} // namespace

CallActionDisc::CallActionDisc(Settings settings, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)), onTap_(std::move(onTap)),
      button_(new CallActionDiscButton(settings_.svgAsset, this)),
      spinner_(new AppLoadingIndicator(16, 3, QColor(), this)) {
    button_->setCircular(true);
    button_->setBoxSize({settings_.size, settings_.size});
    button_->setIconSize(settings_.glyphSize);
    button_->setToolTip(settings_.tooltip);
    button_->setAccessibleName(settings_.tooltip);
    // The spinner sits in a plain widget that centres it, since the stacked layout stretches its
    // pages to the full disc. The button goes in first and this face second; refresh() relies on
    // those indexes, 0 and 1.
    auto* busyFace = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyFace);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    auto* layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    layout->addWidget(busyFace);
    setFixedSize(sizeHint());
    refresh();
}

void CallActionDisc::setBusy(bool busy) {
    settings_.busy = busy;
    refresh();
}

void CallActionDisc::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    refresh();
}

void CallActionDisc::setGlyph(const QString& svgAsset, const QString& tooltip) {
    settings_.svgAsset = svgAsset;
    settings_.tooltip = tooltip;
    button_->setIconPath(svgAsset);
    button_->setToolTip(tooltip);
    button_->setAccessibleName(tooltip);
}

InkIconButton* CallActionDisc::button() const {
    return settings_.busy ? nullptr : button_;
}

AppLoadingIndicator* CallActionDisc::spinner() const {
    return spinner_;
}

void CallActionDisc::refresh() {
    static_cast<QStackedLayout*>(layout())->setCurrentIndex(settings_.busy ? 1 : 0);
    const bool active = static_cast<bool>(onTap_) && !settings_.busy;
    button_->setOnTap(active ? onTap_ : std::function<void()>());
    // Kept enabled so the glyph keeps its own dimmed colour; an inactive disc takes no input.
    button_->setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    button_->setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    button_->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const auto& colors = appColors(this);
    QColor glyph = active ? colors.accent : colors.mutedText;
    if (!active) {
        // Halves whatever alpha the muted colour has, so an opaque one ends at 0.5.
        glyph.setAlphaF(glyph.alphaF() * 0.5);
    }
    button_->setIconColor(glyph);
}

QSize CallActionDisc::sizeHint() const {
    // Rounded up, so a fractional size such as 35.5 gets a 36-px square and the circle is not cut.
    const int side = qCeil(settings_.size);
    return {side, side};
}

void CallActionDisc::changeEvent(QEvent* event) {
    // The glyph colour is pushed into the button rather than looked up when painting, so a theme
    // change has to compute it again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}
