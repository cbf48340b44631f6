/*
 * Builds a sheet whose fields depend on the mode: the current PIN for change and remove, a new PIN
 * for set and change. Each edit copies the digits into a member and calls refresh(), which gives
 * the button an action only when canSubmit() holds and the form notifier is not loading. confirm()
 * then calls the notifier, after a question in the change and remove modes, and handleResult()
 * closes the route or shows a toast. show() opens the sheet and finishes when it closes.
 */
#include "features/notes/presentation/widgets/set_note_password_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_otp_field.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSheetBrand = 0xFF1D2AA6;
constexpr QRgb kSheetRed = 0xFFEF4444;
constexpr QRgb kWarningFillLight = 0xFFFFDEDF;

// The dashed red box that says a forgotten PIN loses the note.
class PinForgotWarning final : public QWidget {
public:
    // Creates the label and hands it back through the out-parameter, so that the sheet can set its
    // text in retranslate(). The label stays a child of this box.
    explicit PinForgotWarning(QLabel** text, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pinForgotWarning"));
        auto* row = new QHBoxLayout(this);
        // The wide left margin leaves room for the painted sign, whose circle spans x from 11 to
        // 39: its centre is at 25 and its radius is 14.
        row->setContentsMargins(48, 12, 12, 12);
        *text = new QLabel(this);
        (*text)->setWordWrap(true);
        applyTextStyle(*text, AppTextStyle{13, 500, 1.3});
        (*text)->setStyleSheet(
            QStringLiteral("color: %1;").arg(QColor::fromRgba(kSheetRed).name(QColor::HexArgb)));
        row->addWidget(*text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // The inset keeps the 1.2-wide outline, which reaches 0.6 beyond the path, inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor fill = theme.isDark() ? theme.colorScheme.errorContainer()
                                           : QColor::fromRgba(kWarningFillLight);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, fill);
        QPen dashed(QColor::fromRgba(kSheetRed), 1.2, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawPath(path);
        // The warning sign in a pale red circle.
        const QPointF centre(box.left() + 24, box.center().y());
        QColor pale = QColor::fromRgba(kSheetRed);
        pale.setAlphaF(0.15);
        // Without this the circle would be outlined with the dashed pen that is still set.
        painter.setPen(Qt::NoPen);
        painter.setBrush(pale);
        painter.drawEllipse(centre, 14, 14);
        QPen mark(QColor::fromRgba(kSheetRed), 1.8);
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        QPainterPath triangle;
        triangle.moveTo(centre + QPointF(0, -7));
        triangle.lineTo(centre + QPointF(7, 6));
        triangle.lineTo(centre + QPointF(-7, 6));
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.drawLine(centre + QPointF(0, -2.5), centre + QPointF(0, 1.5));
        // The round cap turns this single point into a dot as wide as the pen, the lower part of
        // the exclamation mark.
        painter.drawPoint(centre + QPointF(0, 3.8));
    }
};

} // namespace

SetNotePasswordSideSheet::SetNotePasswordSideSheet(ProviderContainer& container,
                                                   NotePasswordMode mode, QString noteId,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), mode_(mode), noteId_(std::move(noteId)) {
    setObjectName(QStringLiteral("setNotePasswordSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setWordWrap(true);
    applyTextStyle(title_, AppTextStyle{18, 700, 1.2});
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("setNotePasswordClose"));
    close_->setIconSize(20);
    close_->setThemeTinted(true);
    close_->setOnTap([this] { Route::closeRouteOf(this); });
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(28);

    // Adds the label to the column right away, so the place of the call decides where the label
    // appears. The text is filled in later by retranslate().
    const auto label = [this, column] {
        auto* text = new QLabel(this);
        applyTextStyle(text, AppTextStyle{14, 600, 1.2});
        column->addWidget(text);
        column->addSpacing(10);
        return text;
    };
    // Fields and labels that a mode does not use stay null, so code that runs in every mode must
    // check them before use.
    if (mode_ != NotePasswordMode::set) {
        currentLabel_ = label();
        current_ = pinRow(QStringLiteral("currentPin"));
        column->addWidget(current_, 0, Qt::AlignLeft);
        connect(current_, &CommonOtpField::changed, this, [this](const QString& pin) {
            // canSubmit() and confirm() read this copy and not the field, so it must be updated
            // before refresh() is called.
            currentPin_ = pin;
            refresh();
        });
        column->addSpacing(20);
    }
    if (mode_ != NotePasswordMode::remove) {
        // The set mode has a single field and goes without a label above it. The null newLabel_
        // also tells retranslate() which accessible name to use.
        if (mode_ == NotePasswordMode::change) {
            newLabel_ = label();
        }
        new_ = pinRow(QStringLiteral("newPin"));
        column->addWidget(new_, 0, Qt::AlignLeft);
        connect(new_, &CommonOtpField::changed, this, [this](const QString& pin) {
            newPin_ = pin;
            refresh();
        });
        column->addSpacing(20);
    }
    if (mode_ == NotePasswordMode::remove) {
        removeNote_ = new QLabel(this);
        removeNote_->setWordWrap(true);
        applyTextStyle(removeNote_, AppTextStyle{13, 400, 1.3});
        column->addWidget(removeNote_);
    }
    if (mode_ == NotePasswordMode::set) {
        warning_ = new PinForgotWarning(&warningText_, this);
        column->addWidget(warning_);
    }
    column->addStretch(1);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    confirm_ = new CommonButton(QString(), this);
    confirm_->setObjectName(QStringLiteral("setNotePasswordConfirm"));
    confirm_->setButtonWidth(160);
    confirm_->setButtonHeight(50);
    confirm_->setBgColor(QColor::fromRgba(kSheetBrand));
    confirm_->setDisabledColor(ThemeController::themeOf(this).disabledColor);
    footer->addWidget(confirm_);
    column->addLayout(footer);

    // noteFormProvider is not keyed by note, so whatever loading it reports disables this sheet's
    // button. The refresh() below covers the state at opening.
    container_.listen(noteFormProvider, this, [this] { refresh(); });
    retranslate();
    refresh();
}

SetNotePasswordSideSheet::~SetNotePasswordSideSheet() {
    // The typed PINs go with the sheet.
    for (CommonOtpField* field : {current_, new_}) {
        // One of the two is null in the set and remove modes.
        if (field) {
            field->clear();
        }
    }
    currentPin_.fill(QLatin1Char('0'));
    newPin_.fill(QLatin1Char('0'));
}

// Makes a masked six-digit field but neither lays it out nor connects it; the caller does both.
// The password echo mode also masks what assistive tools read from the hidden input.
CommonOtpField* SetNotePasswordSideSheet::pinRow(const QString& name) {
    auto* field = new CommonOtpField(this, &container_.timeSource());
    field->setObjectName(name);
    field->setLength(6);
    field->setObscureText(true);
    field->setHintCharacter(QStringLiteral("X"));
    field->setFixedWidth(kFieldWidth);
    field->input()->setEchoMode(QLineEdit::Password);
    return field;
}

bool SetNotePasswordSideSheet::canSubmit() const {
    switch (mode_) {
    case NotePasswordMode::set:
        return newPin_.size() == 6;
    case NotePasswordMode::remove:
        return currentPin_.size() == 6;
    case NotePasswordMode::change:
        // A change needs two full PINs that differ: 123456 to 654321 passes, 123456 to 123456 does
        // not.
        return currentPin_.size() == 6 && newPin_.size() == 6 && newPin_ != currentPin_;
    }
    // Reached only if mode_ holds a value outside the enum, and then nothing can be submitted.
    return false;
}

void SetNotePasswordSideSheet::refresh() {
    const bool loading = container_.read(noteFormProvider).state().isLoading;
    confirm_->setIsLoading(loading);
    // A button without an action is the disabled one.
    if (canSubmit() && !loading) {
        confirm_->setOnPressed([this] {
            // The coroutine runs on after this handle is destroyed, so the click handler returns
            // without waiting for the result.
            QCoro::Task<void> confirming = confirm();
            Q_UNUSED(confirming);
        });
    } else {
        confirm_->clearOnPressed();
    }
}

QCoro::Task<void> SetNotePasswordSideSheet::confirm() {
    // The method is public and can be called without the button, so the button's conditions are
    // tested again.
    if (!canSubmit() || container_.read(noteFormProvider).state().isLoading) {
        co_return;
    }
    // The sheet can be closed and deleted during any co_await below. What is needed afterwards is
    // therefore copied into locals first, and self is tested before the sheet is touched. The
    // container is held by reference and must outlive the call.
    const QPointer<SetNotePasswordSideSheet> self(this);
    ProviderContainer& container = container_;
    const QString noteId = noteId_;
    const QString current = currentPin_;
    const QString fresh = newPin_;
    // Setting a PIN goes straight to the request; the question further down is for change and
    // remove.
    if (mode_ == NotePasswordMode::set) {
        QCoro::Task<bool> setting = container.read(noteFormProvider).setPassword(noteId, fresh);
        const bool ok = co_await setting;
        // Closing the sheet does not stop the request. The result then simply has no one to report
        // to.
        if (self) {
            self->handleResult(ok);
        }
        co_return;
    }
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    CommonConfirmDialogOptions options;
    options.title = mode_ == NotePasswordMode::change ? texts.nt_confirm_edit_pin()
                                                      : texts.nt_confirm_remove_pin();
    options.confirmText = texts.nt_pin_confirm();
    options.cancelText = texts.nt_pin_cancel();
    options.cancelColor = QColor::fromRgba(kSheetRed);
    const NotePasswordMode mode = mode_;
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // A refusal leaves the sheet open with its digits in place, so the user can confirm again.
    if (!confirmed || !self) {
        co_return;
    }
    // The arguments are all strings and the two calls order them differently: removePassword()
    // takes the PIN first, setPassword() the note id. A swap would still compile.
    QCoro::Task<bool> running =
        mode == NotePasswordMode::remove
            ? container.read(noteFormProvider).removePassword(current, noteId)
            : container.read(noteFormProvider).setPassword(noteId, fresh, current);
    const bool ok = co_await running;
    if (self) {
        self->handleResult(ok);
    }
}

void SetNotePasswordSideSheet::handleResult(bool ok) {
    if (ok) {
        // Passes true as the route's result, whereas the close button passes none. Nothing after
        // this touches the sheet, which may be on its way out.
        Route::closeRouteOf(this, true);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const std::optional<QString> error = container_.read(noteFormProvider).state().error;
    // A missing or an empty error both lead to the general message, so the toast is not left
    // blank.
    AppToast::show(error && !error->isEmpty()
                       ? AppLocalizationsExt::resolve_api_error(texts, *error)
                       : texts.unexpected_error_occurred(),
                   AppToast::Options{.isError = true});
}

void SetNotePasswordSideSheet::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    switch (mode_) {
    case NotePasswordMode::set:
        title_->setText(texts.nt_set_pin_title());
        break;
    case NotePasswordMode::change:
        title_->setText(texts.nt_change_pin_title());
        break;
    case NotePasswordMode::remove:
        title_->setText(texts.nt_remove_pin_title());
        break;
    }
    // The label and its field are created together, so testing the label covers current_ too.
    if (currentLabel_) {
        currentLabel_->setText(texts.nt_enter_current_pin());
        current_->input()->setAccessibleName(texts.nt_enter_current_pin());
        current_->setAccessibleName(texts.nt_enter_current_pin());
    }
    if (new_) {
        // The change mode names the field as the new PIN, to tell it from the current one; the set
        // mode uses the plain PIN name.
        const QString name = newLabel_ ? texts.nt_enter_new_pin() : texts.nt_pin_field();
        if (newLabel_) {
            newLabel_->setText(name);
        }
        new_->input()->setAccessibleName(name);
        new_->setAccessibleName(name);
    }
    if (removeNote_) {
        removeNote_->setText(texts.nt_remove_pin_note());
    }
    if (warningText_) {
        warningText_->setText(texts.nt_pin_forgot_warning());
    }
    confirm_->setText(texts.nt_pin_confirm());
    close_->setName(AppLocalizations::orEnglish(this).close());
}

void SetNotePasswordSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // No refresh() is needed here, since that method sets no text.
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> SetNotePasswordSideSheet::show(QWidget* context, ProviderContainer& container,
                                                 NotePasswordMode mode, QString noteId) {
    // Created without a parent and handed to AppSideSheet::right() below, which displays it.
    auto* sheet = new SetNotePasswordSideSheet(container, mode, std::move(noteId));
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? double(kDesktopWidth)
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
    // The route's result is dropped, so the caller learns that the sheet has closed but not
    // whether the PIN was changed.
    co_await showing;
}
