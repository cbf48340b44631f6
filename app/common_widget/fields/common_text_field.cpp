/*
 * Builds a text input from a caption, a box that paints its own border, and an error line. The box
 * holds one editor, a QLineEdit for a single line or a QPlainTextEdit otherwise, and buildEditor()
 * swaps them while keeping the text. Setters store their value and then call relayout(),
 * refreshColors() or refreshPlaceholder(), which derive everything from the stored state and can
 * be repeated freely. Focus seen by the event filter drives the border and the floating label.
 * Exactly one of line_ and plain_ is set once the constructor has run.
 */
#include "common_widget/fields/common_text_field.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/grapheme_safe_input_formatter.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kDefaultBorder = 0xFF979DD6;
constexpr QRgb kDefaultErrorBorder = 0xFFB00020;
constexpr QRgb kDefaultLabel = 0xFF1D2AA6;
constexpr QRgb kDefaultHint = 0xFF9E9E9E;
constexpr qreal kCaptionHeight = 30;
constexpr qreal kFloatingLabelSize = 12;

QFont styleFont(const QWidget* context, const AppTextStyle& style) {
    return AppTheme::font(ThemeController::themeOf(context), style);
}

} // namespace

// The bordered, filled box around the editor; paints its own border so the
// focus, error and hover looks follow the field's settings exactly.
class CommonTextFieldBox : public QWidget {
public:
    explicit CommonTextFieldBox(CommonTextField* field) : QWidget(field), field_(field) {
        // Makes entering and leaving with the mouse repaint the box, which the hover fill needs.
        setAttribute(Qt::WA_Hover);
    }

    // Set from the editor's focus events by CommonTextField::eventFilter(); the box itself does
    // not take the focus.
    bool focused = false;

protected:
    void paintEvent(QPaintEvent*) override {
        const CommonTextField& f = *field_;
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool error = f.hasError();
        // A width of 0 means no border: nothing is stroked and the fill reaches the edges.
        qreal width = 0;
        QColor line;
        // The focused border is the theme's focus ring: its colour, at least 2 px.
        const qreal focusWidth = std::max(2, theme.input.focusedBorderWidth);
        // An error comes first and draws a border even when borders are switched off. Focus then
        // changes its width but not its colour, and a border colour set by the caller replaces the
        // default red.
        if (error) {
            width = focused ? focusWidth : 1;
            line =
                f.borderColor_.isValid() ? f.borderColor_ : QColor::fromRgba(kDefaultErrorBorder);
        } else if (f.showBorder_) {
            width = focused ? focusWidth : 1;
            line = focused ? (f.focusedBorderColor_.isValid() ? f.focusedBorderColor_
                                                              : theme.input.focusedBorder)
                           : (f.borderColor_.isValid() ? f.borderColor_
                                                       : QColor::fromRgba(kDefaultBorder));
        }
        QColor fill = f.fillColor_.isValid() ? f.fillColor_ : theme.colorScheme.surface;
        // A disabled field keeps its normal fill under the mouse.
        if (underMouse() && f.hoverColor_.isValid() && isEnabled()) {
            fill = f.hoverColor_;
        }
        // Half the line width, so that the stroke, centred on the path, stays inside the widget; a
        // 2 px line moves the path in by 1.
        const qreal inset = width / 2;
        // A floating label sits on the top line, so the box keeps room above it.
        const qreal top = f.labelInset();
        const QRectF r = QRectF(rect()).adjusted(inset, inset + top, -inset, -inset);
        QPainterPath path;
        path.addRoundedRect(r, f.borderRadius_, f.borderRadius_);
        p.fillPath(path, fill);
        if (width > 0) {
            p.setPen(QPen(line, width));
            p.drawPath(path);
        }
        if (f.isLabelFloating()) {
            QFont font = styleFont(this, AppTextStyle{int(kFloatingLabelSize), 400, 1.0});
            p.setFont(font);
            const QFontMetricsF fm(font);
            const qreal textWidth = fm.horizontalAdvance(f.labelText_);
            // Centred on the top line. For text 15 px high labelInset() is 8, so with a 1 px
            // border the line is at 8.5 and the label starts at 1, still inside the box.
            const QRectF labelRect(f.contentPadding().left(), r.top() - fm.height() / 2, textWidth,
                                   fm.height());
            // The border stops exactly at the label's ends.
            p.fillRect(QRectF(labelRect.left(), r.top() - width, labelRect.width(), 2 * width + 1),
                       fill);
            // The brand colour turns into its lighter fill on a dark field.
            p.setPen(brandAccent(this, f.labelColor_.isValid() ? f.labelColor_
                                                               : QColor::fromRgba(kDefaultLabel)));
            p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, f.labelText_);
        }
    }

private:
    CommonTextField* field_;
};

CommonTextField::CommonTextField(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    label_ = new QLabel(this);
    label_->setFixedHeight(int(kCaptionHeight));
    label_->setVisible(false);
    column->addWidget(label_);
    box_ = new CommonTextFieldBox(this);
    boxLayout_ = new QHBoxLayout(box_);
    boxLayout_->setSpacing(0);
    column->addWidget(box_);
    errorLabel_ = new QLabel(this);
    errorLabel_->setVisible(false);
    errorLabel_->setWordWrap(true);
    errorLabel_->setContentsMargins(12, 4, 12, 0);
    column->addWidget(errorLabel_);
    // The slot lives as long as the box and is hidden while empty; icons come and go inside it,
    // with its 8 px margins as their spacing.
    suffixIconSlot_ = new QWidget(box_);
    auto* slotLayout = new QHBoxLayout(suffixIconSlot_);
    slotLayout->setContentsMargins(8, 8, 8, 8);
    suffixIconSlot_->setVisible(false);
    // Has to follow the labels, the box layout and the suffix slot, because building the editor
    // ends in the refresh methods that use them all.
    buildEditor(false);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refreshColors(); });
    refreshColors();
}

CommonTextField::~CommonTextField() = default;

// Replaces the editor when the wanted kind differs from the present one. The text and the stored
// settings carry over; the cursor position, the selection and the undo history belong to the old
// widget and are lost.
void CommonTextField::buildEditor(bool multiLine) {
    // Read before the pointers are cleared, since text() asks the editor that is still in place.
    const QString current = text();
    QWidget* old = editor();
    // The right kind is already there: going from 3 to 5 lines keeps the same editor and its
    // cursor.
    if (old && (multiLine == (plain_ != nullptr))) {
        return;
    }
    if (old) {
        // Until the loop deletes it the old editor would still paint, its placeholder too.
        old->hide();
        boxLayout_->removeWidget(old);
        old->deleteLater();
    }
    // Cleared before the new editor is made. The lambdas below test these pointers, so a late
    // signal from an editor waiting for deletion does not read a null one.
    line_ = nullptr;
    plain_ = nullptr;
    filter_ = nullptr;
    QWidget* editor = nullptr;
    if (multiLine) {
        plain_ = new QPlainTextEdit(box_);
        plain_->setFrameShape(QFrame::NoFrame);
        plain_->setPlainText(current);
        // Tab moves on to the next field, as in a single-line editor, instead of inserting a tab.
        plain_->setTabChangesFocus(true);
        // The spacing around the text then comes from contentPadding() alone.
        plain_->document()->setDocumentMargin(0);
        filter_ = new TextInputFilter(plain_, {});
        connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
            updateMultiLineHeight();
            refreshPlaceholder();
            box_->update();
        });
        // The filter corrects inside contentsChanged; report the settled text.
        connect(plain_->document(), &QTextDocument::contentsChanged, this, [this] {
            // A correction changes the document again; report the settled text once.
            if (plain_ && !signalsBlocked() && plain_->toPlainText() != lastPlainText_) {
                lastPlainText_ = plain_->toPlainText();
                emit changed(lastPlainText_);
            }
        });
        editor = plain_;
    } else {
        line_ = new QLineEdit(current, box_);
        line_->setFrame(false);
        // A filter is tied to the editor it was made for, so each new editor gets its own and
        // rebuildFormatters() fills it.
        filter_ = new TextInputFilter(line_, {});
        // User edits only, after the formatters ran.
        connect(line_, &QLineEdit::textEdited, this, [this] {
            if (line_ && !signalsBlocked()) {
                emit changed(line_->text());
            }
        });
        connect(line_, &QLineEdit::textChanged, this, [this] {
            refreshPlaceholder();
            box_->update();
        });
        connect(line_, &QLineEdit::returnPressed, this, [this] { onSubmit(); });
        editor = line_;
    }
    editor->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    // Focus changes and the Enter key of a multi-line editor are caught through this filter.
    editor->installEventFilter(this);
    // Placed after the prefix icon if there is one; the stretch of 1 gives the editor the width
    // the icons leave over.
    boxLayout_->insertWidget(prefixIcon_ ? 1 : 0, editor, 1);
    setFocusProxy(editor);
    rebuildFormatters();
    // The new editor begins with Qt's defaults, so the stored settings are applied to it again
    // here.
    setKeyboardType(keyboardType_);
    setObscureText(obscure_);
    setTextAlign(textAlign_);
    relayout();
    refreshColors();
    // A hint or name given before the editor was rebuilt (a field turned multi-line) stays.
    refreshPlaceholder();
}

QString CommonTextField::text() const {
    if (line_) {
        return line_->text();
    }
    return plain_ ? plain_->toPlainText() : QString();
}

// Changes the text without emitting changed(). A QLineEdit keeps textEdited for the user's edits,
// so the single-line case needs nothing more; the plain editor reports every change of its
// document and has to be silenced.
void CommonTextField::setText(const QString& text) {
    filter_->programmaticChange([&] {
        if (line_) {
            line_->setText(text);
        } else if (plain_) {
            // Blocks the signals of this field, not those of the editor, so the height and the
            // placeholder are still brought up to date.
            const QSignalBlocker block(this);
            plain_->setPlainText(text);
            // Noted as already reported; otherwise a later contentsChanged with the same text
            // would emit it.
            lastPlainText_ = text;
        }
    });
}

// Null only until the constructor has built the first editor.
QWidget* CommonTextField::editor() const {
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(plain_);
}

// The caption above the box. It is separate from labelText_, which is drawn on the border or
// stands in as the placeholder.
void CommonTextField::setLabel(const QString& label) {
    label_->setText(label);
    label_->setVisible(!label.isEmpty());
    refreshAccessibleName();
}

void CommonTextField::setHintText(const QString& hint) {
    hintText_ = hint;
    refreshPlaceholder();
    relayout();
}

void CommonTextField::setHintStyle(qreal fontSize, const QColor& color) {
    hintFontSize_ = fontSize;
    hintColor_ = color;
    refreshColors();
    relayout();
}

void CommonTextField::setLabelText(const QString& labelText) {
    labelText_ = labelText;
    refreshPlaceholder();
    relayout();
    box_->update();
}

void CommonTextField::setLabelColor(const QColor& color) {
    labelColor_ = color;
    box_->update();
}

void CommonTextField::setFloatingLabelBehavior(FloatingLabelBehavior behavior) {
    floating_ = behavior;
    refreshPlaceholder();
    relayout();
    box_->update();
}

// An automatic label floats while the editor has the focus or holds text, so it returns to the
// hint's place when an empty field loses the focus.
bool CommonTextField::isLabelFloating() const {
    if (labelText_.isEmpty() || floating_ == FloatingLabelBehavior::never) {
        return false;
    }
    return floating_ == FloatingLabelBehavior::always || box_->focused || !text().isEmpty();
}

void CommonTextField::setShowError(bool show) {
    showError_ = show;
    refreshColors();
}

void CommonTextField::setErrorText(const QString& text) {
    errorText_ = text;
    refreshColors();
}

// The validator's message wins over the text given by the caller, which shows only while
// showError_ is on. An empty result hides the error line.
QString CommonTextField::shownError() const {
    if (!validatorError_.isEmpty()) {
        return validatorError_;
    }
    return showError_ ? errorText_ : QString();
}

// Takes ownership of the icon and disposes of the one before; null just removes it. The widget
// already in use must not be passed again, as its deletion is queued first.
void CommonTextField::setPrefixIcon(QWidget* icon) {
    if (prefixIcon_) {
        // Deletion waits for the event loop, and until then the old icon would still be painted in
        // the box.
        prefixIcon_->hide();
        boxLayout_->removeWidget(prefixIcon_);
        prefixIcon_->deleteLater();
    }
    prefixIcon_ = icon;
    if (icon) {
        icon->setParent(box_);
        boxLayout_->insertWidget(0, icon, 0, Qt::AlignVCenter);
        tintIcons(icon);
    }
    relayout();
}

void CommonTextField::setSuffixIcon(QWidget* icon) {
    if (suffixIcon_) {
        suffixIcon_->hide();
        suffixIconSlot_->layout()->removeWidget(suffixIcon_);
        // Deferred deletion lets an icon be replaced from within its own click handler, as happens
        // when the search field's reset button empties the text.
        suffixIcon_->deleteLater();
    }
    suffixIcon_ = icon;
    if (icon) {
        icon->setParent(suffixIconSlot_);
        suffixIconSlot_->layout()->addWidget(icon);
        suffixIconSlot_->layout()->setAlignment(icon, Qt::AlignCenter);
        tintIcons(icon);
    }
    suffixIconSlot_->setVisible(icon != nullptr);
    relayout();
}

void CommonTextField::setSuffix(QWidget* suffix) {
    if (suffix_) {
        suffix_->hide();
        boxLayout_->removeWidget(suffix_);
        suffix_->deleteLater();
    }
    // Only adopted here; relayout() puts it behind the editor. Unlike the two icons it is not
    // tinted.
    suffix_ = suffix;
    if (suffix) {
        suffix->setParent(box_);
    }
    relayout();
}

void CommonTextField::setFillColor(const QColor& color) {
    fillColor_ = color;
    box_->update();
}

void CommonTextField::setHoverColor(const QColor& color) {
    hoverColor_ = color;
    box_->update();
}

void CommonTextField::setBorderRadius(qreal radius) {
    borderRadius_ = radius;
    box_->update();
}

void CommonTextField::setShowBorder(bool show) {
    showBorder_ = show;
    box_->update();
}

void CommonTextField::setBorderColor(const QColor& color) {
    borderColor_ = color;
    box_->update();
}

void CommonTextField::setFocusedBorderColor(const QColor& color) {
    focusedBorderColor_ = color;
    box_->update();
}

void CommonTextField::setIsCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    relayout();
}

void CommonTextField::setContentPadding(std::optional<QMargins> padding) {
    contentPadding_ = padding;
    relayout();
}

// The first rule that applies wins: the caller's padding, then the centring of a fixed height,
// then none for a collapsed field, then the default.
QMargins CommonTextField::contentPadding() const {
    if (contentPadding_) {
        return *contentPadding_;
    }
    if (isFixedSingleLine()) {
        // A height of 41 with a line box of 24 leaves 8.5 above and below, rounded down to 8, so
        // the padding never adds up to more than the height.
        const int pad = int(std::floor(fixedHeightPadding()));
        return {12, pad, 12, pad};
    }
    if (collapsed_) {
        return {0, 0, 0, 0};
    }
    // Dense default.
    return {12, 8, 12, 8};
}

// The caller's list is kept apart from the built-in formatters, so it can be applied again to an
// editor built later.
void CommonTextField::setInputFormatters(std::vector<TextInputFormatterPtr> formatters) {
    formatters_ = std::move(formatters);
    rebuildFormatters();
}

// The two built-in formatters go in front of the caller's and stay when that list is replaced or
// emptied.
void CommonTextField::rebuildFormatters() {
    std::vector<TextInputFormatterPtr> all{
        TextInputFilter::shared(GraphemeSafeInputFormatter::instance()),
        TextInputFilter::shared(MyanmarSyllableFormatter::instance()),
    };
    all.insert(all.end(), formatters_.begin(), formatters_.end());
    filter_->setFormatters(std::move(all));
}

void CommonTextField::setKeyboardType(KeyboardType type) {
    keyboardType_ = type;
    // Starts from none and replaces all hints, so nothing of the previous keyboard type is left
    // behind.
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case KeyboardType::number:
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::email:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::url:
        hints = Qt::ImhUrlCharactersOnly;
        break;
    case KeyboardType::text:
    case KeyboardType::multiline:
        break;
    }
    // An obscured text asks the input method not to predict or remember it, whatever the keyboard
    // type.
    if (obscure_) {
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    }
    editor()->setInputMethodHints(hints);
}

void CommonTextField::setTextInputAction(std::optional<TextInputAction> action) {
    action_ = action;
}

TextInputAction CommonTextField::textInputAction() const {
    if (action_) {
        return *action_;
    }
    // An unset line count does not equal 1, so a field without a line limit gets newline and Enter
    // breaks the line.
    return maxLines_ == 1 ? TextInputAction::next : TextInputAction::newline;
}

void CommonTextField::setTextAlign(Qt::Alignment alignment) {
    textAlign_ = alignment;
    if (line_) {
        line_->setAlignment(alignment | Qt::AlignVCenter);
    }
}

void CommonTextField::setObscureText(bool obscure) {
    obscure_ = obscure;
    // A plain text editor has no echo mode; the stored value takes effect when a single-line
    // editor is built.
    if (line_) {
        line_->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// Takes effect in showEvent(), so switching it on for a visible field does not move the focus at
// once.
void CommonTextField::setAutofocus(bool autofocus) {
    autofocus_ = autofocus;
}

void CommonTextField::setFontSize(qreal size) {
    fontSize_ = size;
    refreshColors();
    relayout();
}

// Exactly 1 gives a QLineEdit. Any other number, or no value for no upper limit, gives the
// multi-line editor.
void CommonTextField::setMaxLines(std::optional<int> maxLines) {
    maxLines_ = maxLines;
    buildEditor(maxLines != 1);
    // buildEditor() returns early when the kind stays, so the height for the new limit is set
    // here.
    updateMultiLineHeight();
}

void CommonTextField::setMinLines(std::optional<int> minLines) {
    minLines_ = minLines;
    updateMultiLineHeight();
}

void CommonTextField::setFieldHeight(std::optional<qreal> height) {
    height_ = height;
    relayout();
}

void CommonTextField::setFieldWidth(std::optional<qreal> width) {
    width_ = width;
    if (width) {
        setFixedWidth(int(std::lround(*width)));
    } else {
        // Undoes setFixedWidth(), which had set both bounds to the same value.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// True when the box height is given and the text has one line, in which case the editor is centred
// rather than padded.
bool CommonTextField::isFixedSingleLine() const {
    return height_.has_value() && maxLines_.value_or(1) == 1;
}

void CommonTextField::setValidator(std::function<QString(const QString&)> validator) {
    validator_ = std::move(validator);
}

// Without a validator the field is valid. The message is kept until the next call, so editing the
// text does not clear it.
bool CommonTextField::validate() {
    validatorError_ = validator_ ? validator_(text()) : QString();
    refreshColors();
    return validatorError_.isEmpty();
}

QSize CommonTextField::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    if (width_) {
        hint.setWidth(int(std::lround(*width_)));
    }
    return hint;
}

// The height one line needs, used to centre it in a fixed height. A size of 15 with a line height
// of 1.5 gives 22.5, rounded up to 23; a hint whose font is taller raises the result.
qreal CommonTextField::lineBoxHeight() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    AppTextStyle base = theme.textTheme.bodyLarge;
    if (fontSize_) {
        base.size = int(std::lround(*fontSize_));
    }
    // The strut forces the style's line height on every line.
    const qreal l1 = std::ceil(base.size * base.lineHeight);
    if (hintText_.isEmpty()) {
        return l1;
    }
    AppTextStyle hint = base;
    hint.size = int(std::lround(hintFontSize_.value_or(14)));
    const QFontMetricsF fm(AppTheme::font(theme, hint));
    return std::max(l1, fm.height());
}

// Room for the upper half of a floating label, 8 px for a text height of 15. It is kept even while
// the label is not floating, so the box does not jump when the label rises.
qreal CommonTextField::labelInset() const {
    if (labelText_.isEmpty() || floating_ == FloatingLabelBehavior::never) {
        return 0;
    }
    return std::ceil(
        QFontMetricsF(styleFont(this, AppTextStyle{int(kFloatingLabelSize), 400, 1.0})).height() /
        2);
}

qreal CommonTextField::fixedHeightPadding() const {
    if (!isFixedSingleLine()) {
        return 0;
    }
    // A height smaller than the line box gives 0, never a negative padding.
    return std::max<qreal>(0, (*height_ - lineBoxHeight()) / 2);
}

// Puts margins, order and height of the box in line with the stored settings. It may run at any
// time and has to run after a change of editor, icon, padding, height, hint or font size.
void CommonTextField::relayout() {
    const QMargins pad = contentPadding();
    const bool fixed = isFixedSingleLine();
    const int inset = int(labelInset());
    // A side with an icon gets no margin, as the icon brings its own spacing. A fixed height drops
    // the vertical margins too, since the editor is centred in it.
    boxLayout_->setContentsMargins(prefixIcon_ ? 0 : pad.left(), (fixed ? 0 : pad.top()) + inset,
                                   suffixIcon_ ? 0 : pad.right(), fixed ? 0 : pad.bottom());
    // Order: prefix icon, editor, suffix, suffix icon.
    if (suffix_) {
        // Taken out and put back because the editor's index changes with the prefix icon and with
        // a rebuilt editor.
        boxLayout_->removeWidget(suffix_);
        boxLayout_->insertWidget(boxLayout_->indexOf(editor()) + 1, suffix_, 0, Qt::AlignVCenter);
    }
    // Appended again each time so that it stays last after the other insertions.
    boxLayout_->removeWidget(suffixIconSlot_);
    boxLayout_->addWidget(suffixIconSlot_, 0, Qt::AlignVCenter);
    if (prefixIcon_) {
        boxLayout_->setAlignment(editor(), Qt::Alignment());
    }
    if (fixed) {
        // The inset comes on top of the wanted height: 48 with an inset of 8 makes the widget 56
        // high and leaves the bordered part at 48.
        box_->setFixedHeight(int(std::lround(*height_)) + inset);
        if (line_) {
            // With this alignment the line keeps its natural height and sits in the middle;
            // without one it would fill the box.
            boxLayout_->setAlignment(line_, Qt::AlignVCenter);
        }
    } else {
        // Releases the bounds that an earlier fixed height had set.
        box_->setMinimumHeight(0);
        box_->setMaximumHeight(QWIDGETSIZE_MAX);
        if (line_) {
            boxLayout_->setAlignment(line_, Qt::Alignment());
        }
    }
    updateMultiLineHeight();
    updateGeometry();
}

void CommonTextField::updateMultiLineHeight() {
    if (!plain_) {
        return;
    }
    // The layout of a plain text document gives its height in lines, wrapped ones included, not in
    // pixels, so it is multiplied by the line spacing below.
    const qreal lineHeight = QFontMetricsF(plain_->font()).lineSpacing();
    const qreal lines =
        std::max<qreal>(1, plain_->document()->documentLayout()->documentSize().height());
    const int minLines = std::max(1, minLines_.value_or(1));
    // Grows with the text between the two limits. Five lines with a minimum of 2 and a maximum of
    // 3 show 3, and at 18 px a line the editor becomes 3 × 18 + 4 = 58 high. If the maximum is
    // below the minimum, the minimum wins.
    qreal shown = std::max<qreal>(lines, minLines);
    if (maxLines_) {
        shown = std::min<qreal>(shown, std::max(*maxLines_, minLines));
    }
    plain_->setFixedHeight(int(std::ceil(shown * lineHeight)) + 4);
}

void CommonTextField::refreshPlaceholder() {
    // An unfloated label stands where the hint would be.
    const bool labelInside = !labelText_.isEmpty() && !isLabelFloating() && text().isEmpty() &&
                             floating_ != FloatingLabelBehavior::never;
    // With the label "Name" and the hint "Full name", an empty field shows "Name" until it gets
    // the focus; then the label floats and "Full name" takes its place. A label that never floats
    // keeps the placeholder for itself, and the hint is not shown there.
    const QString placeholder =
        labelInside || (floating_ == FloatingLabelBehavior::never && !labelText_.isEmpty())
            ? labelText_
            : hintText_;
    if (line_) {
        line_->setPlaceholderText(placeholder);
    } else if (plain_) {
        plain_->setPlaceholderText(placeholder);
    }
    refreshAccessibleName();
}

void CommonTextField::refreshAccessibleName() {
    // A screen reader names the editor by what names the field: the host's name for it,
    // else its label, else its hint.
    QString name = accessibleName();
    // The order sets the priority: once a name is found, the later candidates are passed over.
    for (const QString& candidate : {label_->text(), labelText_, hintText_}) {
        if (name.isEmpty()) {
            name = candidate;
        }
    }
    if (line_) {
        line_->setAccessibleName(name);
    } else if (plain_) {
        plain_->setAccessibleName(name);
    }
}

QColor CommonTextField::brandColor() const {
    return appColors(this).brandText;
}

void CommonTextField::tintIcons(QWidget* root) {
    if (!root) {
        return;
    }
    // The search covers descendants only, so an icon that is itself a CommonSvg is added below.
    QList<CommonSvg*> svgs = root->findChildren<CommonSvg*>();
    if (auto* self = qobject_cast<CommonSvg*>(root)) {
        svgs.append(self);
    }
    for (CommonSvg* svg : svgs) {
        // An icon that came with its own colour keeps it. The property marks those coloured here,
        // which by now have a valid colour too, so that they still follow the next theme.
        if (!svg->color().isValid() || svg->property("fieldTinted").toBool()) {
            svg->setColor(brandColor());
            svg->setProperty("fieldTinted", true);
        }
    }
}

// Applies the theme and the stored colours to the editor, the caption, the error line and the
// icons. Font sizes change the line height as well, so setters that alter one call relayout()
// afterwards.
void CommonTextField::refreshColors() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QWidget* ed = editor();
    if (ed) {
        AppTextStyle style = theme.textTheme.bodyLarge;
        style.size = int(std::lround(fontSize_.value_or(14)));
        ed->setFont(AppTheme::font(theme, style));
        QPalette pal = ed->palette();
        pal.setColor(QPalette::PlaceholderText,
                     hintColor_.isValid() ? hintColor_ : QColor::fromRgba(kDefaultHint));
        // Active and inactive get the same colour, so the text does not change when the window
        // loses the focus.
        pal.setColor(QPalette::Active, QPalette::Text, theme.colorScheme.onSurface);
        pal.setColor(QPalette::Inactive, QPalette::Text, theme.colorScheme.onSurface);
        pal.setColor(QPalette::Disabled, QPalette::Text, theme.disabledColor);
        ed->setPalette(pal);
    }
    label_->setFont(AppTheme::font(theme, theme.textTheme.bodyMedium));
    const QString error = shownError();
    errorLabel_->setText(error);
    errorLabel_->setVisible(!error.isEmpty());
    errorLabel_->setFont(AppTheme::font(theme, theme.textTheme.bodySmall));
    applyTextColor(errorLabel_, AppTextColorRole::error);
    tintIcons(prefixIcon_);
    tintIcons(suffixIcon_);
    box_->update();
}

// Reached from returnPressed of a single line and from the event filter of a multi-line editor.
// The signal goes out before the focus moves, so a slot still finds this field focused.
void CommonTextField::onSubmit() {
    const QString value = text();
    emit submitted(value);
    if (textInputAction() == TextInputAction::next) {
        focusNextChild();
    }
}

void CommonTextField::changeEvent(QEvent* event) {
    // The fill and the hover look depend on the enabled state and the theme, and the box paints
    // them itself.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        box_->update();
    }
    QWidget::changeEvent(event);
}

void CommonTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done once in the field's life, so showing it again after hiding does not pull the focus
    // back.
    if (autofocus_ && !autofocusDone_) {
        autofocusDone_ = true;
        editor()->setFocus(Qt::OtherFocusReason);
    }
}

bool CommonTextField::eventFilter(QObject* watched, QEvent* event) {
    // An old editor waiting for deletion no longer matches, so its last focus events do not
    // disturb the state of the new one.
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            box_->focused = event->type() == QEvent::FocusIn;
            // Focus decides whether the label floats, and with it which text the placeholder
            // shows.
            refreshPlaceholder();
            box_->update();
        } else if (plain_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter submits unless the action is newline, and Shift+Enter goes on to the editor
            // and breaks the line.
            if (enter && textInputAction() != TextInputAction::newline &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                onSubmit();
                // Consumed, so the submitting Enter does not also add a line break to the text.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
