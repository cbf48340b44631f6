/*
 * Wires a six-digit code field to the form's callbacks and keeps its countdown, error line and
 * accessibility texts current. Typing comes in through the field's signals, while an event filter
 * on the field and its inner input adds clipboard filling and resubmission with Enter. The timer
 * and error setters store raw values and retranslate() turns them into label text, so a language
 * change can rebuild both labels from the same stored state.
 */
#include "features/auth/presentation/otp_section.h"

#include "common_widget/common_svg.h"
#include "common_widget/fields/common_otp_field.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/auth_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

OtpSection::OtpSection(const QString& otp, Callbacks callbacks, TimeSource* timeSource,
                       QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)),
      field_(new CommonOtpField(nullptr, timeSource)), timerRow_(new QWidget),
      timerLabel_(new QLabel), error_(new QLabel) {
    setObjectName(QStringLiteral("otpSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    field_->setLength(6);
    field_->setObscureText(false);
    // Seeded before the signals are connected, so the initial code reaches neither callback
    // through them.
    field_->setText(otp);
    connect(field_, &CommonOtpField::changed, this, [this](const QString& code) {
        describeCell();
        if (callbacks_.onChanged) {
            callbacks_.onChanged(code);
        }
    });
    connect(field_, &CommonOtpField::completed, this, [this](const QString& code) {
        if (callbacks_.onCompleted) {
            callbacks_.onCompleted(code);
        }
    });
    // Both objects need the filter: focus and key events are watched on the inner input, mouse
    // presses on the field around it.
    field_->input()->installEventFilter(this);
    field_->installEventFilter(this);
    layout->addWidget(field_, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    auto* row = new QHBoxLayout(timerRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    auto* timerIcon = new CommonSvg(QStringLiteral("assets/svgs/timer_icon.svg"));
    timerIcon->setHeight(18);
    timerIcon->setColor(appColors(this).brandText);
    row->addWidget(timerIcon);
    row->addSpacing(8);
    applyTextStyle(timerLabel_, appTextTheme(timerLabel_).labelLarge);
    timerLabel_->setObjectName(QStringLiteral("otpTimerLabel"));
    row->addWidget(timerLabel_);
    row->addStretch();
    layout->addWidget(timerRow_);

    applyTextStyle(error_, appTextTheme(error_).bodyCompact);
    error_->setWordWrap(true);
    error_->setContentsMargins(4, 8, 0, 0);
    error_->setObjectName(QStringLiteral("otpErrorLabel"));
    error_->hide();
    layout->addWidget(error_);
    retranslate();
}

// The field is still alive here, because the QWidget base deletes child widgets only after this
// body; without the filters, events during that teardown no longer come to an object whose members
// are gone.
OtpSection::~OtpSection() {
    field_->input()->removeEventFilter(this);
    field_->removeEventFilter(this);
}

void OtpSection::setCanResend(bool canResend) {
    timerRow_->setVisible(!canResend);
}

void OtpSection::setTimerText(const QString& timerText) {
    // Skips the full rebuild when the countdown text has not changed.
    if (timerText_ == timerText) {
        return;
    }
    timerText_ = timerText;
    retranslate();
}

// Keeps the message unresolved, so retranslate() can look it up again in the new language; an
// absent or empty message hides the line.
void OtpSection::setErrorMessage(const std::optional<QString>& message) {
    errorMessage_ = message;
    retranslate();
}

bool OtpSection::eventFilter(QObject* watched, QEvent* event) {
    // The user's own focus (a click, Tab) fills from the clipboard; the focus the step
    // gets when it opens does not, so an old code there is not sent unasked.
    if (watched == field_->input() && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason) {
        tryAutoFillFromClipboard();
    }
    // A press on an already focused input raises no FocusIn, so it is caught here; a press made
    // before the input has focus is left to the FocusIn branch.
    if (watched == field_ && event->type() == QEvent::MouseButtonPress &&
        field_->input()->hasFocus()) {
        tryAutoFillFromClipboard();
    }
    if (watched == field_->input() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter submits a complete code again (after a refused one, say).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            field_->text().size() == field_->length() && callbacks_.onCompleted) {
            callbacks_.onCompleted(field_->text());
            // Only an Enter that submitted a code is consumed; with four of six digits typed it
            // travels on like any other key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OtpSection::tryAutoFillFromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        return;
    }
    // Trimming lets a copied " 482913 " through as 482913, while "482 913" and "4829137" fail the
    // anchored pattern and leave the field as it is.
    const QString text = clipboard->text().trimmed();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (sixDigits.match(text).hasMatch()) {
        field_->setText(text);
    }
}

void OtpSection::describeCell() {
    // The cells are painted over one input: a screen reader hears which cell it is at.
    const int length = field_->length();
    // The next empty cell, capped at the last one: no digits gives 1 of 6, three give 4, and a
    // full code gives 6 rather than 7.
    const int at = std::min<int>(int(field_->text().size()) + 1, length);
    field_->input()->setAccessibleDescription(
        AppLocalizations::orEnglish(this).authTexts().auth_otp_digit_of().arg(at).arg(length));
}

void OtpSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Runs from the constructor, both text setters and LanguageChange, so each pass sets everything
// from stored state and none may depend on the previous one.
void OtpSection::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    field_->input()->setAccessibleName(texts.authTexts().auth_one_time_code());
    describeCell();
    // Myanmar puts the time before its text.
    timerLabel_->setText(texts.localeName() == QLatin1String("my")
                             ? timerText_ + QLatin1Char(' ') +
                                   texts.authTexts().auth_resend_otp_in()
                             : texts.authTexts().auth_resend_otp_in() + timerText_);
    applyTextColor(timerLabel_, AppTextColorRole::onSurfaceVariant);
    if (errorMessage_ && !errorMessage_->isEmpty()) {
        error_->setText(AppLocalizationsExt::resolve_api_error(texts, *errorMessage_));
        applyTextColor(error_, AppTextColorRole::error);
        error_->show();
    } else {
        error_->clear();
        error_->hide();
    }
}
