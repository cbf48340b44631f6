/*
 * Puts the thumbnail strip in a sideways scroller beside one confirm button and keeps both in step
 * with the edit state. The constructor builds the widgets once; after that a single listener
 * resizes the strip, sets the button's text and spinner, and gives or takes away its action. A
 * press only asks the notifier to export; the spinner follows from the state that comes back.
 */
#include "features/image_markup/presentation/widgets/markup_composer_bar.h"

#include "common_widget/common_button.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

MarkupComposerBar::MarkupComposerBar(ProviderContainer& container, ImageMarkupEditorKey key,
                                     MarkupPickMore onPickMore, bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    strip_ = new MarkupThumbnailStrip(container, key, std::move(onPickMore), this);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(strip_);
    scroll->setWidgetResizable(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(strip_->minimumHeight() + 4);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    strip_->adjustSize();
    // The scroll area does not resize its widget, so the strip must take its own new size once a
    // thumbnail is decoded; otherwise the scroll range would keep the old width.
    connect(strip_, &MarkupThumbnailStrip::thumbnailDecoded, strip_,
            [this] { strip_->adjustSize(); });
    row->addWidget(scroll, 1);
    confirm_ = new CommonButton(QString(), this);
    confirm_->setButtonHeight(30);
    confirm_->setMinimumWidth(79);
    confirm_->setTooltip(QString());
    row->addWidget(confirm_, 0, Qt::AlignVCenter);
    if (!compact_) {
        setMaximumWidth(650);
    }
    container.listen(
        imageEditNotifierProvider(key), this,
        [this, &container, key](const ImageEditState& state) {
            strip_->adjustSize();
            const ImageMarkupTexts& texts = AppLocalizations::orEnglish(this).imageMarkupTexts();
            const QString label = state.hasEdits() ? texts.im_save() : texts.im_send();
            confirm_->setText(label);
            confirm_->setAccessibleName(label);
            confirm_->setIsLoading(state.isExporting);
            if (!state.items.isEmpty() && !state.isExporting) {
                // The action depends on the container and the key, not on the state, so one
                // already installed can stay.
                if (!confirm_->hasAction()) {
                    confirm_->setOnPressed([&container, key] {
                        container.read(imageEditNotifierProvider(key)).exportImages();
                    });
                }
            } else {
                // An empty batch or a running export leaves the button without an action, so a
                // second press cannot start another export.
                confirm_->clearOnPressed();
            }
        },
        true);
}

void MarkupComposerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (compact_) {
        QColor fill = markupSurface(this);
        fill.setAlphaF(0.25);
        painter.fillRect(rect(), fill);
        painter.setPen(QPen(markupOutlineVariant(this), 1));
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    } else {
        painter.setPen(QPen(markupOutlineVariant(this), 1));
        painter.setBrush(markupSurface(this));
        // The 1 px pen is centred on the path, so the half-pixel inset keeps the whole stroke
        // inside: at width 650 the path runs from 0.5 to 649.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
}
