/*
 * Lists the words as child rows and paints everything behind them, tints included, on the card
 * itself. The rows are built once in the constructor; later changes only restyle them.
 * setHighlightedIndex() switches font and check mark at once, notes the time and starts a timer
 * that repaints the card until the fade is over. Each paint asks rowBackground() for a row's tint,
 * which highlightAmount() scales by the time passed, so the clock and not the number of ticks sets
 * the fade.
 */
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/real_time_source.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kSpellCheckIcon = "assets/svgs/markup_crop_confirm_icon.svg";
// About 60 repaints a second while a highlight fades.
constexpr int kSpellFrameMs = 16;
constexpr int kSpellRowPaddingX = 12;
constexpr int kSpellRowPaddingY = 8;
constexpr int kSpellHeaderPaddingY = 6;

// A suggestion row: it only reports taps; the card paints its tint.
class SpellSuggestionRowArea : public QWidget {
public:
    SpellSuggestionRowArea(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The base handler is not called, so the press stays accepted and the release comes to
        // this row too. A press of another button clears the flag and so drops a tap already
        // begun.
        pressed_ = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap needs a left press that began on this row and a release still inside it; dragging
        // out before letting go cancels it.
        const bool tapped = pressed_ && event->button() == Qt::LeftButton &&
                            rect().contains(event->position().toPoint());
        pressed_ = false;
        if (tapped && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

QWidget* spellDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // The line is just its palette's Window colour, which applyTheme() sets.
    line->setAutoFillBackground(true);
    return line;
}

} // namespace

// An index that matches no row, such as -1, highlights nothing. The first highlight shows at full
// strength, because previousIndex_ starts at -1 and there is no row to fade from.
SpellSuggestionOverlay::SpellSuggestionOverlay(QList<QString> suggestions, int highlightedIndex,
                                               OnSelected onSelected, QWidget* parent,
                                               TimeSource* timeSource)
    : QWidget(parent), suggestions_(std::move(suggestions)), highlightedIndex_(highlightedIndex),
      onSelected_(std::move(onSelected)), timeSource_(timeSource) {
    setObjectName(QStringLiteral("spellSuggestionOverlay"));
    setMaximumWidth(kMaxWidth);
    // The fixed height policy keeps the card as tall as its rows, even where a layout has room to
    // spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The border stays outside every child.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("spellSuggestionHeader"));
    header_->setContentsMargins(kSpellRowPaddingX, kSpellHeaderPaddingY, kSpellRowPaddingX,
                                kSpellHeaderPaddingY);
    column->addWidget(header_);
    dividers_ << spellDivider(this);
    column->addWidget(dividers_.last());

    for (int i = 0; i < suggestions_.size(); ++i) {
        // Dividers go between rows only, as the header already has one below it: three words give
        // three dividers in all.
        if (i > 0) {
            dividers_ << spellDivider(this);
            column->addWidget(dividers_.last());
        }
        // The callback keeps its own copy of the word and reports that, not the index, so two
        // equal suggestions look the same to the receiver.
        const QString word = suggestions_.at(i);
        Row row;
        row.area = new SpellSuggestionRowArea(
            [this, word] {
                if (onSelected_) {
                    onSelected_(word);
                }
            },
            this);
        row.area->setObjectName(QStringLiteral("spellSuggestionRow"));
        auto* line = new QHBoxLayout(row.area);
        line->setContentsMargins(kSpellRowPaddingX, kSpellRowPaddingY, kSpellRowPaddingX,
                                 kSpellRowPaddingY);
        line->setSpacing(6);
        row.label = new ElidedLabel(word, row.area);
        row.label->setFullTextTooltip(false);
        // Presses on the word or the check mark must fall through to the row area, which decides
        // what a tap is.
        row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(row.label, 0);
        // Every row gets a check mark up front; applyHighlight() shows only the highlighted row's.
        row.check = new CommonSvg(QString::fromLatin1(kSpellCheckIcon), kCheckIconSize,
                                  kCheckIconSize, QColor::fromRgba(kCheckColor), row.area);
        row.check->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(row.check, 0);
        // Takes the spare width, so the check mark stays next to the word and not at the card's
        // edge.
        line->addStretch(1);
        row.area->setAccessibleName(word);
        rows_ << row;
        column->addWidget(row.area);
    }

    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &SpellSuggestionOverlay::applyTheme);
    // Both calls come last because they work on the header, the dividers and the rows built above.
    applyTheme();
    retranslate();
}

SpellSuggestionOverlay::~SpellSuggestionOverlay() {
    // Zero means no fade is running. A time source passed in must outlive the card, as it is still
    // used here.
    if (highlightTimer_) {
        time().cancel(highlightTimer_);
    }
}

TimeSource& SpellSuggestionOverlay::time() const {
    return timeSource_ ? *timeSource_ : RealTimeSource::instance();
}

void SpellSuggestionOverlay::setHighlightedIndex(int index) {
    // Setting the same index again must not restart a running fade.
    if (index == highlightedIndex_) {
        return;
    }
    // Only the row just left is remembered. On a quick 0 to 1 to 2, row 1 fades out and row 0
    // loses its tint at once. Coming from -1, the new row is tinted fully without a fade.
    previousIndex_ = highlightedIndex_;
    highlightedIndex_ = index;
    highlightStartMs_ = time().elapsedMs();
    // A change during a fade replaces the timer, so no more than one runs and highlightTimer_
    // names it.
    if (highlightTimer_) {
        time().cancel(highlightTimer_);
    }
    highlightTimer_ = time().periodic(kSpellFrameMs, this, [this] { stepHighlight(); });
    applyHighlight();
}

void SpellSuggestionOverlay::stepHighlight() {
    // update() only queues the paint, so the last frame is drawn after previousIndex_ is reset
    // below and shows the new row at full tint.
    update();
    if (time().elapsedMs() - highlightStartMs_ >= kHighlightMs) {
        previousIndex_ = -1;
        time().cancel(highlightTimer_);
        highlightTimer_ = 0;
    }
}

qreal SpellSuggestionOverlay::highlightAmount(int index) const {
    // 50 ms into a change from row 0 to row 1, t is 50 / 200 = 0.25: row 1 gets 0.25, row 0 gets
    // 0.75 and the others 0. The clamp holds t at 1 when a tick comes late.
    const qreal t =
        previousIndex_ < 0
            ? 1.0
            : std::clamp(qreal(time().elapsedMs() - highlightStartMs_) / kHighlightMs, 0.0, 1.0);
    if (index == highlightedIndex_) {
        return t;
    }
    if (index == previousIndex_) {
        return 1.0 - t;
    }
    return 0.0;
}

QWidget* SpellSuggestionOverlay::row(int index) const {
    return index >= 0 && index < rows_.size() ? rows_.at(index).area : nullptr;
}

ElidedLabel* SpellSuggestionOverlay::rowLabel(int index) const {
    return index >= 0 && index < rows_.size() ? rows_.at(index).label : nullptr;
}

CommonSvg* SpellSuggestionOverlay::rowCheck(int index) const {
    // The highlighted index may itself be out of range, so matching it is not enough to index
    // rows_.
    return index == highlightedIndex_ && index >= 0 && index < rows_.size() ? rows_.at(index).check
                                                                            : nullptr;
}

QColor SpellSuggestionOverlay::rowBackground(int index) const {
    const qreal amount = highlightAmount(index);
    if (amount <= 0) {
        return QColor(Qt::transparent);
    }
    QColor fill = QColor::fromRgba(ThemeController::themeOf(this).isDark() ? kHighlightDark
                                                                           : kHighlightLight);
    // Both highlight colours are opaque, so the amount becomes the alpha: 0.25 gives about 64 of
    // 255.
    fill.setAlphaF(fill.alphaF() * amount);
    return fill;
}

void SpellSuggestionOverlay::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    applyTextStyle(header_, appTextTheme(header_).bodySmall);
    applyTextColor(header_, AppTextColorRole::onSurfaceVariant);
    for (QWidget* divider : std::as_const(dividers_)) {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, appColors(theme).divider);
        divider->setPalette(palette);
    }
    // The words and check marks also take their colours from the theme, so they are redone here.
    applyHighlight();
}

void SpellSuggestionOverlay::applyHighlight() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_.at(i);
        const bool highlighted = i == highlightedIndex_;
        AppFonts::apply(*row.label, 14, highlighted ? QFont::DemiBold : QFont::Normal);
        QPalette palette = row.label->palette();
        // White reads on the dark theme's strong tint.
        palette.setColor(QPalette::WindowText, highlighted && theme.isDark()
                                                   ? QColor(Qt::white)
                                                   : theme.colorScheme.onSurface);
        row.label->setPalette(palette);
        // The check's brand colour is the dark theme's highlight itself: white stays visible.
        row.check->setColor(theme.isDark() ? QColor(Qt::white) : QColor::fromRgba(kCheckColor));
        row.check->setVisible(highlighted);
    }
    // Setting up the rows does not redraw the card's own surface, tints and border.
    update();
}

void SpellSuggestionOverlay::retranslate() {
    header_->setText(
        AppLocalizations::orEnglish(this).conversationTexts().spell_suggestions_title());
}

void SpellSuggestionOverlay::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The texts are looked up from this widget, so a new parent can mean another language.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        retranslate();
    }
}

void SpellSuggestionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(outline, ThemeController::themeOf(this).colorScheme.surface);
    painter.save();
    // Without the clip the last row's square tint would stick out of the rounded corners.
    painter.setClipPath(outline);
    for (int i = 0; i < rows_.size(); ++i) {
        const QColor fill = rowBackground(i);
        if (fill.alpha() > 0) {
            // The rows are direct children, so their geometry is already in the card's
            // coordinates.
            painter.fillRect(rows_.at(i).area->geometry(), fill);
        }
    }
    // The clip has to go before the border is drawn, or it would cut off the outer half of the
    // stroke. The border comes last so that no tint covers it.
    painter.restore();
    painter.setPen(QPen(QColor::fromRgba(kBorderColor), 1));
    painter.drawPath(outline);
}
