/*
 * Shows the composer's model chip and builds the menu that opens from it. Changes of the offered
 * models and of the effective model both lead to refresh(), which settles on one of four states
 * and swaps the picker's single child through setContent(). A tap on the chip goes through
 * tapChip() to the dropdown, whose menu comes from buildMenu(), made out of the names kept by the
 * last refresh. A tapped row writes its model to selectedLlmModelProvider and then closes the
 * menu; it leaves the chip alone, whose label is set in refresh().
 */
#include "features/ask/presentation/widgets/llm_model_picker.h"

#include "features/ask/presentation/widgets/ask_menu_card.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/elevation_shadow.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/anchored_dropdown_divider.h"
#include "common_widget/elided_label.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr int kModelChipHeight = 32;
constexpr qreal kModelChipRadius = 5;
// Used both for measuring and for painting the label: the two have to agree, or the chip would
// reserve a width other than the one it draws into.
constexpr int kModelChipLabelMax = 160;
constexpr int kModelChipChevron = 16;
constexpr QRgb kModelChipBorder = 0xFFE0E0E0;
constexpr QRgb kModelChipOpenBorder = 0xFF1D2AA6;
constexpr QRgb kModelDisabledText = 0xFF9E9E9E;
constexpr int kModelMenuMinWidth = 180;
constexpr int kModelMenuMaxWidth = 280;

// The outline is pulled in by half a pixel on each side, so that the 1 pixel pen lies wholly
// inside the widget: on a chip 100 wide it is centred on 0.5 and 99.5 and no side is cut off.
void paintModelChipFrame(QPainter& painter, const QWidget* chip, QRgb border) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(chip->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kModelChipRadius,
                            kModelChipRadius);
}

// The frame of the loading and error states: 32 high, 12 of padding, its content centred.
class ModelChipShell : public QWidget {
public:
    // The layout makes the content a child of the shell, so it is deleted with it. With the fixed
    // size policy the width is that of the content plus 24.
    explicit ModelChipShell(QWidget* content) {
        setObjectName(QStringLiteral("llmModelChipShell"));
        setFixedHeight(kModelChipHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->addWidget(content, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintModelChipFrame(painter, this, kModelChipBorder);
    }
};

// No models: grey text, a light grey border, no reaction to taps.
class ModelDisabledChip : public QWidget {
public:
    explicit ModelDisabledChip(const QString& text) {
        setObjectName(QStringLiteral("llmModelDisabledChip"));
        setFixedHeight(kModelChipHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        auto* label = new QLabel(text);
        label->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 400, 1.2}));
        // palette() gives read-only access, so a copy is changed and set back.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(kModelDisabledText));
        label->setPalette(palette);
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintModelChipFrame(painter, this, kModelChipBorder);
    }
};

// The menu's card: 180 to 280 wide, its rows without spacing.
class ModelMenuCard : public AskMenuCard {
public:
    ModelMenuCard() : AskMenuCard(kModelMenuMinWidth, kModelMenuMaxWidth) {
        setObjectName(QStringLiteral("llmModelMenu"));
        column()->setSpacing(0);
    }
};

} // namespace

// The trigger: the shown model (13, at most 160 wide) and a chevron; the border turns to the
// brand colour while the menu is open.
class LlmModelChip : public QWidget {
public:
    LlmModelChip() {
        setObjectName(QStringLiteral("llmModelChip"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The width depends on the text, so the layout has to be told: without updateGeometry() the
    // chip would keep its old width and a longer name would be cut although there is room for it.
    void setLabel(const QString& label) {
        label_ = label;
        setAccessibleName(label);
        updateGeometry();
        update();
    }
    const QString& label() const { return label_; }
    void setOpen(bool open) {
        open_ = open;
        update();
    }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    // Padding, text, spare pixels, gap, chevron and padding added up. A name measuring 90 gives 12
    // + 90 + 2 + 6 + 16 + 10 = 136; one measuring 300 counts as 160 and gives 206.
    QSize sizeHint() const override {
        const int text =
            std::min(QFontMetrics(labelFont()).horizontalAdvance(label_), kModelChipLabelMax);
        // Two spare pixels: the painter's measure of the text can round up.
        return {12 + text + 2 + 6 + kModelChipChevron + 10, kModelChipHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintModelChipFrame(painter, this, open_ ? kModelChipOpenBorder : kModelChipBorder);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QFont font = labelFont();
        painter.setFont(font);
        painter.setPen(theme.colorScheme.onSurface);
        // The reverse of sizeHint(): a chip 136 wide leaves 92 for a text of 90, so it is not
        // elided; one 206 wide leaves 162, which the cap brings back to 160.
        const int textWidth =
            std::min(width() - 12 - 6 - kModelChipChevron - 10, kModelChipLabelMax);
        painter.drawText(QRect(12, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(label_, Qt::ElideRight, textWidth));
        const QRect chevron(width() - kModelChipChevron - 10, (height() - kModelChipChevron) / 2,
                            kModelChipChevron, kModelChipChevron);
        CommonSvg::paint(painter, chevron, QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                         theme.colorScheme.onSurfaceVariant());
    }
    // The release must still be inside the chip, so a press can be called off by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap_) {
            // The copy keeps the callable alive for the whole call, even if the action replaces
            // onTap_ or the chip itself.
            const std::function<void()> onTap = onTap_;
            onTap();
        }
    }

private:
    QFont labelFont() const {
        return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 400, 1.2});
    }

    QString label_;
    bool open_ = false;
    std::function<void()> onTap_;
};

// ---- row ----

LlmModelRow::LlmModelRow(const QString& model, bool shown, std::function<void()> onTap,
                         QWidget* parent)
    : QWidget(parent), model_(model), shown_(shown), onTap_(std::move(onTap)) {
    // The model is part of the object name, so a single row can be found by it.
    setObjectName(QStringLiteral("llmModelRow:") + model);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    auto* label = new ElidedLabel(model);
    label->setFullTextTooltip(false);
    // labelWeight() reads shown_, which the initialiser list has already set by now.
    label->setFont(AppTheme::font(theme, AppTextStyle{13, labelWeight(), 1.3}));
    applyTextColor(label, AppTextColorRole::onSurface);
    // The stretch gives the label all the width that the check leaves, and a name too long for it
    // is elided.
    row->addWidget(label, 1);
    if (shown_) {
        // The icon carries its own colours.
        auto* check = new CommonSvg(QStringLiteral("assets/svgs/check_icon.svg"), 16, 16, QColor());
        check->setObjectName(QStringLiteral("llmModelRowCheck"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
}

void LlmModelRow::tap() {
    // Closing the menu takes this row with it: the action runs from its own copy.
    const std::function<void()> onTap = onTap_;
    if (onTap) {
        onTap();
    }
}

// Only a left release inside the row counts; the action itself is in tap(), which can also be
// called directly.
void LlmModelRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

void LlmModelRow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void LlmModelRow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

// Draws just the hover wash. Child widgets are painted after their parent, so the name and the
// check stay on top of it.
void LlmModelRow::paintEvent(QPaintEvent*) {
    if (!hovered_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wash is the text colour at 6 percent, so it follows the theme instead of needing a
    // colour of its own.
    QColor wash = ThemeController::themeOf(this).colorScheme.onSurface;
    wash.setAlphaF(0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

// ---- picker ----

LlmModelPicker::LlmModelPicker(ProviderContainer& container, QString providerKey, QWidget* parent)
    : QWidget(parent), container_(container), providerKey_(std::move(providerKey)),
      row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("llmModelPicker"));
    row_->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both listeners have the same target, since the chip needs the list and the effective model
    // together. The direct call below gives the picker its first content without waiting for a
    // change.
    container_.listen(aiBehaviorModelsProvider(providerKey_), this, [this] { refresh(); });
    container_.listen(effectiveLlmModelProvider(providerKey_), this, [this] { refresh(); });
    refresh();
}

// Replaces what the picker shows and records its state; content_ and shown_ are set together here
// so that they describe the same widget. The layout makes the new content a child of the picker,
// which then owns it.
void LlmModelPicker::setContent(QWidget* content, Shown shown) {
    if (content_) {
        // Hidden at once so that it takes no room next to its successor, but deleted only once
        // control is back in the event loop, because the swap may have been started from one of
        // its own handlers. Until then chip_ and dropdown_ can still point at the old widgets,
        // which is why their users also test shown_.
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    shown_ = shown;
    row_->addWidget(content);
    // Shown now rather than by the layout's queued show, so it takes taps at once.
    content->show();
}

// The error and disabled chips hold a translated text fixed when they were built, so they are
// built again when the language changes or when a new parent may have brought another window. The
// loading and chip states hold no translated text and are left as they are.
void LlmModelPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) &&
        (shown_ == Shown::error || shown_ == Shown::disabled)) {
        shown_ = Shown::loading;
        refresh();
    }
}

// The order of the tests matters: first list still loading, no list, empty list, then a list with
// at least one model. Each case but the last returns early, so the code at the end can rely on
// models_ having a first entry.
void LlmModelPicker::refresh() {
    const AsyncValue<QStringList>& models =
        container_.read(aiBehaviorModelsProvider(providerKey_)).state();
    // The composer holding the chip looks its own controls up in Myanmar; the chip speaks the
    // page's language.
    const AppLocalizations& texts = AppLocalizations::orEnglish(window());
    // Loading shows only before the first list: a refresh keeps what is shown.
    if (models.isLoading() && !models.hasValue()) {
        // A spinner already on show is kept, so repeated notifications while loading do not
        // restart it.
        if (shown_ != Shown::loading || !content_) {
            setContent(new ModelChipShell(new AppLoadingIndicator(14, 2)), Shown::loading);
        }
        return;
    }
    // Not loading and still without a value. The words are those of the empty list, but in the
    // error colour and in a frame of their own.
    if (!models.hasValue()) {
        auto* text = new QLabel(texts.askTexts().ask_no_models_available());
        text->setObjectName(QStringLiteral("llmModelErrorText"));
        text->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{12, 400, 1.2}));
        applyTextColor(text, AppTextColorRole::error);
        // Names from an earlier list are dropped, so none are kept behind the error.
        models_.clear();
        setContent(new ModelChipShell(text), Shown::error);
        return;
    }
    models_ = models.value();
    if (models_.isEmpty()) {
        setContent(new ModelDisabledChip(texts.askTexts().ask_no_models_available()),
                   Shown::disabled);
        return;
    }
    // value_or() evaluates its argument even when a model is present, so first() runs each time
    // and the empty list must have returned before this line.
    shownModel_ =
        container_.read(effectiveLlmModelProvider(providerKey_)).value_or(models_.first());
    // From chip to chip only the label changes, so the dropdown, and a menu open on it, is not
    // torn down. A new chip is built only when coming from another state.
    if (shown_ == Shown::chip && chip_) {
        chip_->setLabel(shownModel_);
        return;
    }
    auto* chip = new LlmModelChip;
    chip->setLabel(shownModel_);
    auto* dropdown = new AnchoredDropdown;
    dropdown->setObjectName(QStringLiteral("llmModelDropdown"));
    dropdown->setDirection(AnchoredDropdown::Direction::above);
    dropdown->setOffset(QPointF(0, 6));
    dropdown->setTrigger(chip);
    // The builder may keep the bare pointer: setContent() makes the dropdown a child of the
    // picker, so it does not outlive it.
    dropdown->setMenuBuilder([this](std::function<void()> close) { return buildMenu(close); });
    // With the chip as context the connection ends when the chip is destroyed.
    connect(dropdown, &AnchoredDropdown::openChanged, chip,
            [chip](bool open) { chip->setOpen(open); });
    // A tap takes the same route as a call to tapChip() from outside, including its check of the
    // state.
    chip->setOnTap([this] { tapChip(); });
    chip_ = chip;
    dropdown_ = dropdown;
    setContent(dropdown, Shown::chip);
}

// Makes a new card on each call from models_ and shownModel_ as they are then. With the models a,
// b and c and b shown, the second row gets the check and the heavier weight.
QWidget* LlmModelPicker::buildMenu(const std::function<void()>& close) {
    auto* card = new ModelMenuCard;
    // The row's action does not rely on the picker still being there: if it is gone, the choice is
    // dropped and the menu is still closed.
    const QPointer<LlmModelPicker> self(this);
    QList<QWidget*> rows;
    for (const QString& model : models_) {
        rows.append(new LlmModelRow(model, model == shownModel_, [self, close, model] {
            if (self) {
                // Also for the model already shown: the choice becomes explicit.
                self->container_.read(selectedLlmModelProvider(self->providerKey_)).set(model);
            }
            // Comes last, after the choice is stored, because closing takes the rows away.
            close();
        }));
    }
    for (QWidget* item : AnchoredDropdownDivider::interleave(rows)) {
        card->layout()->addWidget(item);
    }
    // A guarded pointer that becomes null when the card is destroyed, so it need not be cleared on
    // closing.
    menu_ = card;
    return card;
}

// The text of the error and disabled states is looked up again rather than read from the widget;
// the window's language decides it, as in refresh().
QString LlmModelPicker::label() const {
    switch (shown_) {
    case Shown::loading:
        return {};
    case Shown::chip:
        return chip_ ? chip_->label() : QString();
    case Shown::error:
    case Shown::disabled:
        break;
    }
    return AppLocalizations::orEnglish(window()).askTexts().ask_no_models_available();
}

void LlmModelPicker::tapChip() {
    // The state is tested too, since dropdown_ can for a moment still point at a dropdown that is
    // hidden and waiting for deletion.
    if (shown_ == Shown::chip && dropdown_) {
        dropdown_->toggle();
    }
}

bool LlmModelPicker::isMenuOpen() const {
    return dropdown_ && dropdown_->isOpen();
}

QList<QWidget*> LlmModelPicker::menuRows() const {
    QList<QWidget*> rows;
    // menu_ alone does not tell whether the menu is open: it stays set as long as the card exists,
    // so the dropdown is asked first.
    if (!isMenuOpen() || !menu_) {
        return rows;
    }
    for (LlmModelRow* row : menu_->findChildren<LlmModelRow*>()) {
        rows.append(row);
    }
    return rows;
}

int LlmModelPicker::menuDividerCount() const {
    if (!isMenuOpen() || !menu_) {
        return 0;
    }
    return int(menu_->findChildren<AnchoredDropdownDivider*>().size());
}

} // namespace ask
