/*
 * Wraps a CommonTextField for searching and hands its edits to callbacks, at once or through a
 * debouncer. Edits by the user arrive through the field's changed signal, whereas the suffix icon
 * follows the line edit's textChanged and so also reacts to setText(). suffixKind_ remembers which
 * icon is built (0 search, 1 reset); setting it to -1 before updateSuffix() forces a new one. The
 * callbacks are optional and are looked up at the moment of the call.
 */
#include "common_widget/fields/common_search_field.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/debouncer.h"

#include "framework/async/real_time_source.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

constexpr QRgb kLightHint = 0xFF9E9E9E;

// A 24 × 24 box with its icon centred.
QWidget* suffixSlot(QWidget* icon) {
    // The slot has no parent yet; the inner field adopts it as its suffix icon, and the icon goes
    // with it.
    auto* slot = new QWidget;
    slot->setFixedSize(24, 24);
    auto* layout = new QHBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return slot;
}

} // namespace

CommonSearchField::CommonSearchField(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), field_(new CommonTextField(this)),
      timeSource_(timeSource ? timeSource : &RealTimeSource::instance()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    setFocusProxy(field_);
    field_->setLabelColor(QColor::fromRgba(0xFF1D2AA6));
    field_->setFocusedBorderColor(QColor::fromRgba(0xFF979DD6));
    field_->setTextInputAction(TextInputAction::search);
    field_->setBorderRadius(5);
    connect(field_, &CommonTextField::changed, this, [this](const QString& t) { onChanged(t); });
    connect(field_, &CommonTextField::submitted, this, [this] { onSubmitted(); });
    // Bound to this one line edit, so the inner field has to stay single-line for the icon to
    // follow the text.
    connect(field_->lineEdit(), &QLineEdit::textChanged, this, [this] { updateSuffix(); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        retranslate();
        // The icons are built with the brand colour of the moment, so a theme change has to build
        // them anew even when the kind stays the same.
        suffixKind_ = -1;
        updateSuffix();
    });
    retranslate();
    updateSuffix();
}

CommonSearchField::~CommonSearchField() {
    // A pending report never follows the field's end.
    if (debouncer_) {
        debouncer_->dispose();
    }
}

QLineEdit* CommonSearchField::lineEdit() const {
    return field_->lineEdit();
}

QString CommonSearchField::text() const {
    return field_->text();
}

void CommonSearchField::setText(const QString& text) {
    field_->setText(text);
}

void CommonSearchField::setOnChanged(std::function<void(const QString&)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void CommonSearchField::setOnSubmitted(std::function<void(const QString&)> onSubmitted) {
    onSubmitted_ = std::move(onSubmitted);
}

void CommonSearchField::setOnClear(std::function<void()> onClear) {
    onClear_ = std::move(onClear);
    // Whether the search icon sits in a slot depends on onClear_, so it is rebuilt even if the
    // kind does not change.
    suffixKind_ = -1;
    updateSuffix();
}

void CommonSearchField::setDebounce(std::optional<std::chrono::milliseconds> debounce) {
    debounce_ = debounce;
    // A report still waiting under the old delay is dropped, not sent.
    if (debouncer_) {
        debouncer_->dispose();
    }
    debouncer_ = debounce ? std::make_unique<Debouncer>(*debounce, *timeSource_) : nullptr;
}

void CommonSearchField::setHintText(const QString& hint) {
    customHint_ = hint;
    retranslate();
}

void CommonSearchField::setFieldHeight(std::optional<qreal> height) {
    field_->setFieldHeight(height);
}

void CommonSearchField::setFieldWidth(std::optional<qreal> width) {
    field_->setFieldWidth(width);
}

void CommonSearchField::setAutofocus(bool autofocus) {
    field_->setAutofocus(autofocus);
}

bool CommonSearchField::showsResetIcon() const {
    return suffixKind_ == 1;
}

QWidget* CommonSearchField::resetButton() const {
    return suffixKind_ == 1 ? resetButton_ : nullptr;
}

// Sets the hint text and also the hint and border colours, which is why the theme change calls it
// as well as the language change. A custom hint wins over the localised one.
void CommonSearchField::retranslate() {
    if (!customHint_.isEmpty()) {
        field_->setHintText(customHint_);
    } else {
        field_->setHintText(AppLocalizations::orEnglish(this).search());
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    field_->setHintStyle(12, theme.isDark() ? theme.colorScheme.onSurfaceVariant()
                                            : QColor::fromRgba(kLightHint));
    field_->setBorderColor(appColors(this).fieldBorder);
}

void CommonSearchField::onChanged(const QString& text) {
    if (!debouncer_) {
        if (onChanged_) {
            onChanged_(text);
        }
        return;
    }
    // The text is copied into the task, while onChanged_ is read when the task runs, so a callback
    // replaced in the meantime gets the report.
    debouncer_->run([this, text] {
        if (onChanged_) {
            onChanged_(text);
        }
    });
}

void CommonSearchField::onSubmitted() {
    // Without a submit callback the pending change report is kept and still arrives.
    if (!onSubmitted_) {
        return;
    }
    // The submit hands over the current text itself; a later change report would only repeat it.
    if (debouncer_) {
        debouncer_->dispose();
    }
    onSubmitted_(field_->text());
}

// Drops the pending report first, so that the text from before the clear is not reported after it.
void CommonSearchField::onClear() {
    if (debouncer_) {
        debouncer_->dispose();
    }
    if (onClear_) {
        onClear_();
    }
}

void CommonSearchField::updateSuffix() {
    // Both conditions count: with no clear callback the search icon stays even while there is
    // text.
    const int kind = (onClear_ && !field_->text().isEmpty()) ? 1 : 0;
    // This runs on every text change; going on only when the kind changes spares a new icon for
    // each key.
    if (kind == suffixKind_) {
        return;
    }
    suffixKind_ = kind;
    const QColor brand = appColors(this).brandText;
    if (kind == 0) {
        // Cleared before setSuffixIcon() below disposes of the button it points to.
        resetButton_ = nullptr;
        auto* icon = new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 20, 20, brand);
        // When the two icons can take turns, both sit in a 24 px box, so the swap does not shift
        // the text. A search icon that is never swapped needs no box.
        field_->setSuffixIcon(onClear_ ? suffixSlot(icon) : icon);
        return;
    }
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 18, 18, brand);
    auto* well = new CommonInkWell(icon, [this] { onClear(); });
    well->setCursor(Qt::PointingHandCursor);
    well->setBorderRadius(12);
    resetButton_ = well;
    field_->setSuffixIcon(suffixSlot(well));
}

void CommonSearchField::changeEvent(QEvent* event) {
    // The default hint comes from the localisations and has to be read again.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
