/*
 * Paints a row of code cells from the text of a one-pixel QLineEdit that takes the focus and the
 * keys. Every change of that text, typed or set by code, arrives in onTextChanged(), which starts
 * the fade and the reveal, shows the caret and emits the signals. Focus events of the input, seen
 * through the event filter, start and stop the caret blink. Painting reads nothing but this state,
 * and both timers run on the time source, which must outlive the field because the destructor
 * still cancels on it.
 */
#include "common_widget/fields/common_otp_field.h"

#include "common_widget/fields/text_input_filter.h"
#include "common_widget/fields/text_input_formatter.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/real_time_source.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kCellGap = 8;
constexpr qreal kMaxCell = 50;
constexpr qreal kMinCell = 36;
constexpr qreal kCommonOtpFieldRadius = 10;
constexpr qreal kCommonOtpFieldBorderWidth = 2;
constexpr int kBlinkMs = 500;
constexpr int kRevealMs = 500;
constexpr QRgb kHintColor = 0xFF979DD6;

} // namespace

CommonOtpField::CommonOtpField(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), timeSource_(timeSource ? timeSource : &RealTimeSource::instance()),
      input_(new QLineEdit(this)), fade_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // The input only takes keys, paste and autofill; the cells show its text.
    input_->setGeometry(0, 0, 1, 1);
    input_->setFrame(false);
    input_->setStyleSheet(QStringLiteral("color: transparent; background: transparent; border: "
                                         "none; selection-background-color: transparent;"));
    input_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoAutoUppercase |
                                Qt::ImhNoPredictiveText);
    input_->setContextMenuPolicy(Qt::NoContextMenu);
    input_->installEventFilter(this);
    // Focus given to the field lands on the input, which is where the event filter waits for it to
    // start the blink.
    setFocusProxy(input_);
    // The digit filter is listed ahead of the limit: cutting "12 34-56" to six characters first
    // would leave "12 34-" and so only four digits.
    auto* filter = new TextInputFilter(input_, {});
    filter->setFormatters({TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly()),
                           std::make_shared<LengthLimitingTextInputFormatter>(length_)});
    // setLength() finds the filter again by this name, as no member holds it.
    filter->setObjectName(QStringLiteral("otpFilter"));
    connect(input_, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    // The caret always sits after the last digit.
    connect(input_, &QLineEdit::cursorPositionChanged, this, [this] {
        // A selection is left alone because setting the position would drop it. The call inside
        // emits this signal again, but by then the caret is at the end and the second run does
        // nothing.
        if (input_->cursorPosition() != input_->text().size() && !input_->hasSelectedText()) {
            input_->setCursorPosition(int(input_->text().size()));
        }
    });
    fade_->setDuration(300);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setDigitFadeProgress(v.toReal()); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

CommonOtpField::~CommonOtpField() {
    // Both timer callbacks use this object, so neither may stay pending after it is gone.
    stopBlink();
    timeSource_->cancel(revealTimer_);
}

QString CommonOtpField::text() const {
    return input_->text();
}

// Skips what is not a digit and goes on, so "12 34-56" fills six cells, and "12345678" is cut to
// "123456". The comparison is with ASCII 0 to 9 on purpose of range: other scripts' digits, which
// QChar::isDigit() would accept, are dropped. A full code set this way emits completed() just as a
// typed one does.
void CommonOtpField::setText(const QString& code) {
    QString digits;
    for (const QChar c : code) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < length_) {
            digits += c;
        }
    }
    input_->setText(digits);
}

void CommonOtpField::clear() {
    input_->clear();
}

void CommonOtpField::setLength(int length) {
    // At least one cell must exist, since focusedCell() uses length_ - 1 as its highest index.
    length_ = std::max(1, length);
    if (auto* filter = input_->findChild<TextInputFilter*>(QStringLiteral("otpFilter"))) {
        filter->setFormatters({TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly()),
                               std::make_shared<LengthLimitingTextInputFormatter>(length_)});
    }
    // The new length is already stored when the text is cut, so onTextChanged() judges
    // completeness by it: "123456" cut to four cells emits changed() and completed() with "1234".
    // A code that already fits is left as it is and emits nothing.
    if (input_->text().size() > length_) {
        input_->setText(input_->text().left(length_));
    }
    updateGeometry();
    update();
}

void CommonOtpField::setFocusedBorderColor(const QColor& color) {
    focusedBorderColor_ = color;
    update();
}

void CommonOtpField::setCursorColor(const QColor& color) {
    cursorColor_ = color;
    update();
}

void CommonOtpField::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

void CommonOtpField::setHintCharacter(const QString& hint) {
    hintCharacter_ = hint;
    update();
}

void CommonOtpField::setObscureText(bool obscure) {
    obscure_ = obscure;
    input_->setInputMethodHints(input_->inputMethodHints() |
                                (obscure ? Qt::ImhSensitiveData : Qt::ImhNone));
    update();
}

void CommonOtpField::setRevealLastDigit(bool reveal) {
    revealLast_ = reveal;
    update();
}

qreal CommonOtpField::resolveCellSize(qreal availableWidth, int length) {
    if (!std::isfinite(availableWidth) || availableWidth >= QWIDGETSIZE_MAX) {
        return kMaxCell;
    }
    const int n = std::max(1, length);
    // With six cells the gaps take 40: a width of 300 gives 43.3, 400 would give 60 and is held at
    // 50, and 200 would give 26.7 and is raised to 36, which makes the row wider than the widget.
    return std::clamp((availableWidth - kCellGap * (n - 1)) / n, kMinCell, kMaxCell);
}

qreal CommonOtpField::cellSize() const {
    return resolveCellSize(width(), length_);
}

// Centres the row both ways. At width 400 six cells of 50 and their gaps take 340, so the row
// starts at 30 and cell 2 at 30 + 2 × 58 = 146. When the row is wider than the widget, left is
// negative and both ends are cut equally.
QRectF CommonOtpField::cellRect(int index) const {
    const qreal size = cellSize();
    const qreal total = size * length_ + kCellGap * (length_ - 1);
    const qreal left = (width() - total) / 2;
    const qreal top = (height() - size) / 2;
    return {left + index * (size + kCellGap), top, size, size};
}

int CommonOtpField::focusedCell() const {
    if (!input_->hasFocus()) {
        return -1;
    }
    // With a full code the last cell keeps the focus look; it holds a digit, so no caret is
    // painted there.
    return std::min<int>(int(input_->text().size()), length_ - 1);
}

QString CommonOtpField::cellContent(int index) const {
    const QString code = input_->text();
    if (index < code.size()) {
        // revealIndex_ is -1 when no digit is revealed and then matches no cell.
        if (obscure_ && !(revealLast_ && index == revealIndex_)) {
            return QStringLiteral("•");
        }
        return code.at(index);
    }
    if (index == focusedCell()) {
        // The off phase of the blink gives an empty text rather than the hint, which would
        // otherwise flash in the focused cell.
        return caretOn_ ? QStringLiteral("|") : QString();
    }
    return hintCharacter_;
}

void CommonOtpField::setDigitFadeProgress(qreal progress) {
    fadeProgress_ = std::clamp<qreal>(progress, 0, 1);
    update();
}

QSize CommonOtpField::sizeHint() const {
    // Six cells ask for 6 × 50 + 5 × 8 = 340; the minimum below works the same way with 36 and
    // gives 256.
    const int w = int(std::ceil(kMaxCell * length_ + kCellGap * (length_ - 1)));
    return {w, int(kMaxCell)};
}

QSize CommonOtpField::minimumSizeHint() const {
    const int w = int(std::ceil(kMinCell * length_ + kCellGap * (length_ - 1)));
    return {w, int(kMinCell)};
}

QColor CommonOtpField::brandColor() const {
    return appColors(this).brandText;
}

void CommonOtpField::onTextChanged() {
    // Read the settled text: a raw paste is corrected before this runs again.
    const QString code = input_->text();
    if (code == lastCode_) {
        return;
    }
    // Judged by length, so deleting a digit or replacing the code by one of equal length starts no
    // fade.
    const bool grew = code.size() > lastCode_.size();
    lastCode_ = code;
    // Only digits typed on screen fade in; a code set before showing is drawn at once.
    if (grew && isVisible()) {
        // A paste of several digits fades just its last one; the others are drawn at full opacity.
        fadeIndex_ = int(code.size()) - 1;
        // Stopping first makes a fade that is still running begin again at 0 for the new digit.
        fade_->stop();
        fadeProgress_ = 0;
        fade_->start();
        if (obscure_ && revealLast_) {
            revealIndex_ = fadeIndex_;
            // Without this, a digit typed 300 ms after another would be hidden by the earlier
            // timer after 200 ms instead of 500.
            timeSource_->cancel(revealTimer_);
            revealTimer_ = timeSource_->singleShot(kRevealMs, this, [this] {
                revealIndex_ = -1;
                revealTimer_ = 0;
                update();
            });
        }
    }
    // A change during the off phase brings the caret back at once.
    caretOn_ = true;
    update();
    // Emitted once the state is settled. completed() carries the same local copy, even if a slot
    // of changed() edits the text meanwhile.
    emit changed(code);
    if (code.size() == length_) {
        emit completed(code);
    }
}

void CommonOtpField::startBlink() {
    // A repeated start must not leave two periodic timers flipping the same flag.
    stopBlink();
    caretOn_ = true;
    blinkTimer_ = timeSource_->periodic(kBlinkMs, this, [this] {
        caretOn_ = !caretOn_;
        update();
    });
}

void CommonOtpField::stopBlink() {
    // Zero stands for no running timer, which makes a second stop harmless. The caret flag keeps
    // its value, but without focus no cell shows it.
    if (blinkTimer_) {
        timeSource_->cancel(blinkTimer_);
        blinkTimer_ = 0;
    }
}

// A click on any cell focuses the input without choosing a position; digits go on being added at
// the end.
void CommonOtpField::mousePressEvent(QMouseEvent* event) {
    input_->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

bool CommonOtpField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_) {
        if (event->type() == QEvent::FocusIn) {
            startBlink();
            update();
        } else if (event->type() == QEvent::FocusOut) {
            stopBlink();
            update();
        }
    }
    // Focus events are observed, not consumed, so the input still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void CommonOtpField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = brandColor();
    // A colour that was not set is invalid, and the brand or theme colour takes its place.
    const QColor active = focusedBorderColor_.isValid() ? focusedBorderColor_ : brand;
    const QColor resting = borderColor_.isValid() ? borderColor_ : theme.colorScheme.outline();
    const QColor caret = cursorColor_.isValid() ? cursorColor_ : brand;
    const QString code = input_->text();
    const int focused = focusedCell();
    QFont digitFont = AppTheme::font(theme, theme.textTheme.titleMedium);
    QFont hintFont = AppTheme::font(theme, AppTextStyle{14, 400, 1.0});
    for (int i = 0; i < length_; ++i) {
        const QRectF cell = cellRect(i);
        const bool filled = i < code.size();
        // The pen is centred on the path, so moving the path in by half its width, 1 px, keeps the
        // 2 px border inside the cell.
        const QRectF r =
            cell.adjusted(kCommonOtpFieldBorderWidth / 2, kCommonOtpFieldBorderWidth / 2,
                          -kCommonOtpFieldBorderWidth / 2, -kCommonOtpFieldBorderWidth / 2);
        p.setPen(QPen(filled || i == focused ? active : resting, kCommonOtpFieldBorderWidth));
        p.setBrush(theme.colorScheme.surface);
        p.drawRoundedRect(r, kCommonOtpFieldRadius, kCommonOtpFieldRadius);
        const qreal opacity = i == fadeIndex_ ? fadeProgress_ : 1.0;
        const QString content = cellContent(i);
        if (filled) {
            // Save and restore confine the fade's opacity to this digit; the cells that follow are
            // drawn in full.
            p.save();
            p.setOpacity(opacity);
            // The dot is drawn as an 8 px circle, so its size does not depend on the font.
            if (content == QStringLiteral("•")) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.colorScheme.onSurface);
                p.drawEllipse(QRectF(cell.center() - QPointF(4, 4), QSizeF(8, 8)));
            } else {
                p.setPen(theme.colorScheme.onSurface);
                p.setFont(digitFont);
                p.drawText(cell, Qt::AlignCenter, content);
            }
            p.restore();
        } else if (i == focused) {
            if (caretOn_) {
                // The caret is 2 px wide and 40 % of the cell high, 20 px in a cell of 50.
                const qreal h = cell.height() * 0.4;
                p.fillRect(QRectF(cell.center().x() - 1, cell.center().y() - h / 2, 2, h), caret);
            }
        } else if (!hintCharacter_.isEmpty()) {
            p.setPen(QColor::fromRgba(kHintColor));
            p.setFont(hintFont);
            p.drawText(cell, Qt::AlignCenter, hintCharacter_);
        }
    }
}
