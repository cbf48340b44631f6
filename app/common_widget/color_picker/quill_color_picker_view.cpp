/*
 * Builds the picker, keeps its parts in step with one selected colour, and converts colours to and
 * from their stored text. Swatches and the free picker both feed `select`, which updates the rest;
 * the cross, "Clear" and "OK" all end in `close`, which reports the answer and closes the route.
 * `show` wraps this in a coroutine that opens a dialog or sheet, waits for the route's answer and
 * unpacks it. Theme colours and texts are applied separately, so they can be renewed while the
 * picker is open.
 */
#include "common_widget/color_picker/quill_color_picker_view.h"

#include "common_widget/color_picker/color_swatch_dot.h"
#include "common_widget/color_picker/free_color_picker.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QRgb kColorPickerClearRed = 0xFFB00020;
constexpr int kColorPickerChosenDot = 22;
constexpr int kColorPickerCross = 20;

// The 22 × 22 disc beside the title that shows the chosen colour.
class ChosenColorDot final : public QWidget {
public:
    explicit ChosenColorDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(kColorPickerChosenDot, kColorPickerChosenDot);
    }
    void setColor(const QColor& color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color_);
        painter.setPen(QPen(ThemeController::themeOf(this).dividerColor, 1));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor color_;
};

// Lays the swatches out in rows that wrap, `kSwatchGap` apart both ways.
class SwatchWrap final : public QWidget {
public:
    explicit SwatchWrap(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The height depends on how many rows the width allows, so the parent layout must ask
        // `heightForWidth`.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int count = swatchCount();
        if (count == 0) {
            return 0;
        }
        // Rounds up to whole rows. Twelve swatches at width 320 fit 7 to a row, so (12 + 6) / 7 =
        // 2 rows, and the height is 2 * 34 + 12 = 80.
        const int rows = (count + columns(width) - 1) / columns(width);
        return rows * ColorSwatchDot::kSize + (rows - 1) * QuillColorPickerView::kSwatchGap;
    }
    QSize sizeHint() const override {
        // The 40 matches the picker's left and right margins of 20 each.
        const int width = QuillColorPickerView::kMaxWidth - 40;
        return {width, heightForWidth(width)};
    }
    static int columns(int width) {
        const int step = ColorSwatchDot::kSize + QuillColorPickerView::kSwatchGap;
        // The last swatch in a row needs no gap after it, hence the one added to the width: 332 /
        // 46 gives 7, which take up 310 of 320. At least one column, so that callers can divide by
        // the result.
        return std::max(1, (width + QuillColorPickerView::kSwatchGap) / step);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int perRow = columns(width());
        // No layout manages the swatches; they are placed by hand in the order they were created,
        // which is the order of the presets.
        const QList<ColorSwatchDot*> dots =
            findChildren<ColorSwatchDot*>(QString(), Qt::FindDirectChildrenOnly);
        for (int index = 0; index < dots.size(); ++index) {
            const int step = ColorSwatchDot::kSize + QuillColorPickerView::kSwatchGap;
            dots[index]->move((index % perRow) * step, (index / perRow) * step);
        }
    }

private:
    int swatchCount() const {
        return static_cast<int>(
            findChildren<ColorSwatchDot*>(QString(), Qt::FindDirectChildrenOnly).size());
    }
};

QColor opaque(QRgb rgba) {
    return QColor::fromRgba(rgba);
}

} // namespace

QuillColorPickerView::QuillColorPickerView(const QColor& initialColor, bool isBackground,
                                           QWidget* parent)
    : QWidget(parent), isBackground_(isBackground), selected_(initialColor) {
    setMaximumWidth(kMaxWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The wrapping swatches make the whole picker's height depend on its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    title_ = new QLabel(this);
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    header->addWidget(title_);
    header->addSpacing(10);
    auto* dot = new ChosenColorDot(this);
    chosenDot_ = dot;
    header->addWidget(dot);
    header->addStretch(1);
    auto* crossIcon = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), kColorPickerCross,
                                    kColorPickerCross);
    crossIcon->setObjectName(QStringLiteral("ColorPickerCrossIcon"));
    // The cross answers with nothing at all, unlike "Clear", whose answer tells the caller to
    // remove the format.
    cross_ = new CommonInkWell(
        crossIcon, [this] { close(std::nullopt); }, this);
    cross_->setBorderRadius(kColorPickerCross);
    cross_->setPadding(QMargins(4, 4, 4, 4));
    cross_->setCursor(Qt::PointingHandCursor);
    cross_->setFocusPolicy(Qt::StrongFocus);
    header->addWidget(cross_);
    column->addLayout(header);
    column->addSpacing(16);

    swatchArea_ = new SwatchWrap(this);
    for (const QColor& color : presets(isBackground_)) {
        auto* swatch = new ColorSwatchDot(color, swatchArea_);
        // The colour is captured by value, because the list being looped over is a temporary that
        // is gone when a click arrives.
        connect(swatch, &QAbstractButton::clicked, this, [this, color] { select(color); });
        swatches_.append(swatch);
    }
    column->addWidget(swatchArea_);
    column->addSpacing(16);
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("ColorPickerDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    column->addWidget(divider);
    column->addSpacing(12);

    free_ = new FreeColorPicker(selected_, this);
    // The flag tells `select` that the free picker already shows this colour.
    connect(free_, &FreeColorPicker::colorChanged, this,
            [this](const QColor& color) { select(color, true); });
    column->addWidget(free_, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    clear_ = new CommonOutlinedButton(QString(), this);
    // The button's own label is medium weight; "Clear" is semibold.
    clearLabel_ = new QLabel;
    clearLabel_->setAlignment(Qt::AlignCenter);
    // The application's style sheet colours labels; this one is red whatever the theme.
    clearLabel_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 14px;")
                                   .arg(opaque(kColorPickerClearRed).name()));
    clear_->setChild(clearLabel_);
    clear_->setBorderColor(opaque(kColorPickerClearRed));
    clear_->setBorderWidth(1.5);
    clear_->setButtonHeight(kButtonHeight);
    clear_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    clear_->setOnPressed([this] { close(ColorPickResult{std::nullopt, true}); });
    ok_ = new CommonButton(QString(), this);
    ok_->setButtonHeight(kButtonHeight);
    ok_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `selected_` is read at the press, so the answer is the latest choice.
    ok_->setOnPressed([this] { close(ColorPickResult{selected_, false}); });
    buttons->addWidget(clear_, 1);
    buttons->addWidget(ok_, 1);
    column->addLayout(buttons);

    // Has to follow the creation of the swatches, the dot and the free picker, all of which it
    // updates.
    select(selected_);
    retranslate();
    // No event has arrived yet; null makes the handler skip its event checks and apply the theme
    // colours for the first time.
    changeEvent(nullptr);
}

QList<QColor> QuillColorPickerView::presets(bool isBackground) {
    static const QList<QRgb> highlight = {0xFFFFF59D, 0xFFFFE0B2, 0xFFF8BBD0, 0xFFC8E6C9,
                                          0xFFB2EBF2, 0xFFBBDEFB, 0xFFD1C4E9, 0xFFE0E0E0};
    static const QList<QRgb> text = {0xFF1D2AA6, 0xFF000000, 0xFF5F6368, 0xFFB00020,
                                     0xFFE8710A, 0xFFF9AB00, 0xFF188038, 0xFF12B5CB,
                                     0xFF1A73E8, 0xFF8E24AA, 0xFFD81B60, 0xFFFFFFFF};
    QList<QColor> colors;
    // The order is also what `checkedSwatch` counts in: index 0 is the first preset of the chosen
    // list.
    for (const QRgb rgba : isBackground ? highlight : text) {
        colors.append(QColor::fromRgba(rgba));
    }
    return colors;
}

QString QuillColorPickerView::hexFromColor(const QColor& color) {
    // Turns a 0 to 1 component into two digits, padded with a zero: 0.5 becomes 127.5, rounds to
    // 128 and gives "80".
    const auto component = [](float value) {
        return QStringLiteral("%1")
            .arg(static_cast<int>(std::lround(value * 255.0f)), 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    // The free picker delivers HSV colours, so the colour is converted before its components are
    // read.
    const QColor rgb = color.toRgb();
    return QLatin1Char('#') + component(rgb.alphaF()) + component(rgb.redF()) +
           component(rgb.greenF()) + component(rgb.blueF());
}

std::optional<QColor> QuillColorPickerView::colorFromHex(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    QString digits = *text;
    digits.remove(QLatin1Char('#'));
    // Only these three lengths pass, so text of four digits, or an empty one, gives no colour.
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|"
                                                       "[0-9A-Fa-f]{8})$"));
    if (!hex.match(digits).hasMatch()) {
        return std::nullopt;
    }
    if (digits.size() == 3) {
        QString doubled;
        for (const QChar digit : digits) {
            // Each digit is doubled: "1AF" becomes "11AAFF", which the next step then makes
            // opaque.
            doubled += digit;
            doubled += digit;
        }
        digits = doubled;
    }
    if (digits.size() == 6) {
        digits.prepend(QStringLiteral("ff"));
    }
    bool ok = false;
    // At this point there are exactly eight digits, which fill 32 bits without overflow.
    const uint argb = digits.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    // `fromRgba` keeps the alpha; constructing a QColor straight from the number would ignore it.
    return QColor::fromRgba(argb);
}

int QuillColorPickerView::checkedSwatch() const {
    for (int index = 0; index < swatches_.size(); ++index) {
        if (swatches_[index]->isChecked()) {
            return index;
        }
    }
    return -1;
}

// Makes `color` the choice and brings the swatches, the dot and the free picker in line with it.
void QuillColorPickerView::select(const QColor& color, bool fromFreePicker) {
    selected_ = color;
    for (ColorSwatchDot* swatch : swatches_) {
        // Comparing `rgba()` lets an HSV colour from the free picker match an RGB preset, which
        // `==` on QColor would not. Clicking the checked swatch toggles it off before `clicked`
        // arrives, and this checks it again. Alpha counts too, so a translucent colour matches no
        // opaque preset.
        swatch->setChecked(swatch->color().rgba() == color.rgba());
    }
    // The member is a plain QWidget pointer because the dot's class is local to this file; the
    // constructor stores nothing else in it.
    static_cast<ChosenColorDot*>(chosenDot_)->setColor(color);
    // Writing a colour back to the free picker would reset its field in the middle of typing and
    // replace its hue, saturation and value with converted ones. `setColor` emits nothing, so the
    // other direction can't loop.
    if (!fromFreePicker) {
        free_->setColor(color);
    }
}

void QuillColorPickerView::close(const std::optional<ColorPickResult>& result) {
    // The first close wins. The flag is set before the signal goes out, so a slot that closes the
    // picker again returns here and `finished` isn't emitted twice.
    if (closed_) {
        return;
    }
    closed_ = true;
    emit finished(result);
    // No answer travels as an invalid QVariant, which `show` turns back into nothing.
    Route::closeRouteOf(this, result ? QVariant::fromValue(*result) : QVariant());
}

void QuillColorPickerView::setPaintsCard(bool paints) {
    paintsCard_ = paints;
    update();
}

int QuillColorPickerView::heightForWidth(int width) const {
    // Capped like the widget's maximum width: a wider offer would otherwise yield the height of
    // rows the picker can't be wide enough to have.
    return layout()->heightForWidth(std::min(width, kMaxWidth));
}

QSize QuillColorPickerView::sizeHint() const {
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void QuillColorPickerView::paintEvent(QPaintEvent*) {
    if (!paintsCard_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

// A language change renews only the texts. Palette and style changes, and the constructor's null,
// go on to the colours; other events stop early.
void QuillColorPickerView::changeEvent(QEvent* event) {
    if (event) {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
            return;
        }
        if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange) {
            return;
        }
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    applyTextColor(title_, AppTextColorRole::brandText);
    // The icon and the divider are not kept as members, so they are found by the object names set
    // in the constructor.
    if (auto* icon = findChild<CommonSvg*>(QStringLiteral("ColorPickerCrossIcon"))) {
        icon->setColor(theme.colorScheme.onSurfaceVariant());
    }
    if (auto* divider = findChild<QWidget*>(QStringLiteral("ColorPickerDivider"))) {
        QPalette dividerPalette = divider->palette();
        // The divider fills its background by itself, and that fill uses the Window role.
        dividerPalette.setColor(QPalette::Window, theme.dividerColor);
        divider->setPalette(dividerPalette);
    }
}

void QuillColorPickerView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(isBackground_ ? texts.widgetTexts().highlight_color()
                                  : texts.widgetTexts().text_color());
    cross_->setAccessibleName(texts.close());
    clear_->setText(texts.clear_field());
    clearLabel_->setText(texts.clear_field());
    ok_->setText(texts.ok_confirm());
}

QCoro::Task<std::optional<ColorPickResult>>
QuillColorPickerView::show(QWidget* context, QColor initialColor, bool isBackground) {
    // Without a navigator there is nowhere to open the picker, and the caller gets the same result
    // as for a dismissal.
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    QVariant answer;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        auto* view = new QuillColorPickerView(initialColor, isBackground);
        auto* route = new DialogRoute(view, QStringLiteral("quill_color_picker"));
        navigator->push(route);
        // The coroutine suspends here until the route delivers its result. The colour is a
        // by-value parameter, so it lives in the coroutine's frame, and `context` isn't used after
        // the wait.
        auto pending = route->result();
        answer = co_await pending;
    } else {
        ModalSheetOptions options;
        options.isScrollControlled = true;
        options.topCornerRadius = kCornerRadius;
        options.useSafeArea = true;
        auto pending = AppSideSheet::modal(
            context,
            [initialColor, isBackground](QWidget*) {
                auto* view = new QuillColorPickerView(initialColor, isBackground);
                view->setPaintsCard(false);
                return view;
            },
            options);
        answer = co_await pending;
    }
    // Dismissal leaves no usable value here. "Clear" does arrive as a value, with `clear` set and
    // no colour, so callers can tell the two apart.
    if (!answer.isValid() || !answer.canConvert<ColorPickResult>()) {
        co_return std::nullopt;
    }
    co_return answer.value<ColorPickResult>();
}
