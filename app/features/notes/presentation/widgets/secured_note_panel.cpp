/*
 * Shows a PIN prompt over a painted background and keeps it in step with the unlock state of one
 * note. An edit in the field clears the notifier's error, and a completed entry is submitted to
 * the same notifier. The outcome comes back through the listened state, from which refresh() sets
 * the loading indicator, the error text and the border colours. Texts are set apart from that in
 * retranslate(), which runs at construction and again when the language changes.
 */
#include "features/notes/presentation/widgets/secured_note_panel.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/fields/common_otp_field.h"
#include "features/notes/presentation/providers/note_unlock_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPanelBrand = 0xFF1D2AA6;

// The padlock over a shield drawn at the lower right; no picture file needed.
void paintLockedPicture(QPainter& painter, const QRectF& box, const QColor& tint) {
    painter.save();
    painter.translate(box.topLeft());
    // The shapes below use a 24-unit grid, scaled by the width alone, so the box should be square.
    // A box 120 wide gives a scale of 5, and the 1.4 pen then draws 7 wide.
    const qreal s = box.width() / 24.0;
    painter.scale(s, s);
    QPainterPath shield;
    shield.moveTo(12, 1.5);
    shield.lineTo(21, 5);
    shield.cubicTo(21, 13, 17.5, 19.5, 12, 22.5);
    shield.cubicTo(6.5, 19.5, 3, 13, 3, 5);
    shield.closeSubpath();
    QColor fill = tint;
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shield);
    QPen pen(tint, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(8, 10.5, 8, 6.5), 1.2, 1.2);
    QPainterPath shackle;
    shackle.moveTo(9.6, 10.5);
    shackle.lineTo(9.6, 8.6);
    // Qt counts angles counter-clockwise from three o'clock, so this starts at the left end (9.6,
    // 8.6) and sweeps clockwise over the top to (14.4, 8.6), where the right leg begins.
    shackle.arcTo(QRectF(9.6, 6.2, 4.8, 4.8), 180, -180);
    shackle.lineTo(14.4, 10.5);
    painter.drawPath(shackle);
    painter.restore();
}

} // namespace

SecuredNotePanel::SecuredNotePanel(ProviderContainer& container, QString noteId, QWidget* parent)
    : QWidget(parent), container_(container), noteId_(std::move(noteId)) {
    setObjectName(QStringLiteral("securedNotePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // With a stretch of 1 above and 2 below, a third of the spare height lies over the content,
    // which places it somewhat above the middle.
    column->addStretch(1);
    title_ = new QLabel(this);
    applyTextStyle(title_, AppTextStyle{16, 700, 1.2});
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    hint_ = new QLabel(this);
    applyTextStyle(hint_, AppTextStyle{13, 400, 1.2});
    hint_->setAlignment(Qt::AlignCenter);
    column->addWidget(hint_, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    field_ = new CommonOtpField(this, &container_.timeSource());
    field_->setObjectName(QStringLiteral("securedNotePin"));
    field_->setLength(6);
    field_->setObscureText(true);
    field_->setHintCharacter(QStringLiteral("X"));
    field_->setFixedWidth(kFieldWidth);
    // What a screen reader reads of the hidden input is masked too.
    field_->input()->setEchoMode(QLineEdit::Password);
    column->addWidget(field_, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    loading_ = new AppLoadingIndicator(18, 2, QColor::fromRgba(kPanelBrand), this);
    column->addWidget(loading_, 0, Qt::AlignHCenter);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("securedNoteError"));
    applyTextStyle(error_, AppTextStyle{13, 500, 1.2});
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignCenter);
    error_->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor::fromRgba(kErrorRed).name(QColor::HexArgb)));
    column->addWidget(error_, 0, Qt::AlignHCenter);
    column->addStretch(2);

    // Typing again drops the last error, so a message about the previous PIN does not stay beside
    // new digits.
    connect(field_, &CommonOtpField::changed, this,
            [this] { container_.read(noteUnlockProvider(noteId_)).clearError(); });
    connect(field_, &CommonOtpField::completed, this,
            [this](const QString& pin) { onCompleted(pin); });
    container_.listen(noteUnlockProvider(noteId_), this, [this] { refresh(); });
    // Both run once by hand so that texts, colours and visibility match the present state before
    // any change is reported. They use the label, field and indicator pointers, so they must come
    // after the widgets are built.
    retranslate();
    refresh();
}

// Child widgets are deleted later, in the QWidget destructor, so field_ is still valid here.
SecuredNotePanel::~SecuredNotePanel() {
    // The digits do not outlive the panel.
    field_->clear();
}

QString SecuredNotePanel::errorText() const {
    // isVisibleTo() tells whether the label would show if the panel did; isVisible() would be
    // false whenever the panel itself is hidden.
    return error_->isVisibleTo(this) ? error_->text() : QString();
}

bool SecuredNotePanel::showsLoading() const {
    return loading_->isVisibleTo(this);
}

void SecuredNotePanel::onCompleted(const QString& pin) {
    // The task starts at once and runs on after its handle is dropped. Its bool is not needed,
    // because refresh() learns the outcome from the notifier's state.
    QCoro::Task<bool> submitting = container_.read(noteUnlockProvider(noteId_)).submit(pin);
    Q_UNUSED(submitting);
}

void SecuredNotePanel::refresh() {
    const NoteUnlockState& state = container_.read(noteUnlockProvider(noteId_)).state();
    loading_->setVisible(state.isSubmitting);
    // A running submission wins over an old error: with isSubmitting true and an error still set,
    // the indicator shows and the message stays hidden. It also guards the dereference of
    // state.error below.
    const bool failed = !state.isSubmitting && state.error.has_value();
    error_->setVisible(failed);
    error_->setText(failed ? AppLocalizationsExt::resolve_api_error(
                                 AppLocalizations::orEnglish(this), *state.error)
                           : QString());
    const QColor red = QColor::fromRgba(kErrorRed);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Both borders are set on every refresh, in the failed and the normal case, so the red goes
    // away again once the error is cleared.
    field_->setBorderColor(failed ? red : theme.input.enabledBorder);
    field_->setFocusedBorderColor(failed ? red : QColor::fromRgba(kPanelBrand));
}

void SecuredNotePanel::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    // The brand blue reads poorly on the dark surface: the theme's accent there.
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = theme.isDark() ? appColors(theme).accent : QColor::fromRgba(kPanelBrand);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(brand.name(QColor::HexArgb)));
    title_->setText(texts.nt_note_secured());
    hint_->setText(texts.nt_enter_pin_to_unlock());
    field_->input()->setAccessibleName(texts.nt_pin_field());
    field_->setAccessibleName(texts.nt_pin_field());
}

void SecuredNotePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The half-pixel inset centres the 1-wide border on whole pixels and keeps it inside the
    // widget: a width of 400 gives edges at 0.5 and 399.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 8, 8);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    const QColor surface = theme.colorScheme.surface;
    QColor tint = QColor::fromRgba(kPanelBrand);
    tint.setAlphaF(theme.isDark() ? 0.18 : 0.07);
    gradient.setColorAt(0, surface);
    // Mixes the tint into the surface by hand, which gives an opaque end colour. On a white
    // surface in the light theme, red becomes 1 × 0.93 + 0.114 × 0.07, about 0.94.
    gradient.setColorAt(
        1, QColor::fromRgbF(surface.redF() * (1 - tint.alphaF()) + tint.redF() * tint.alphaF(),
                            surface.greenF() * (1 - tint.alphaF()) + tint.greenF() * tint.alphaF(),
                            surface.blueF() * (1 - tint.alphaF()) + tint.blueF() * tint.alphaF()));
    painter.fillPath(outline, gradient);
    painter.save();
    // The circles reach past the panel, the larger one 70 beyond the left and bottom edges, so the
    // clip cuts them at the rounded outline.
    painter.setClipPath(outline);
    // The two soft circles near the lower left.
    QColor soft = QColor::fromRgba(kPanelBrand);
    soft.setAlphaF(theme.isDark() ? 0.14 : 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(soft);
    painter.drawEllipse(QRectF(-70, box.bottom() - 150, 220, 220));
    painter.drawEllipse(QRectF(110, box.bottom() - 90, 130, 130));
    // A quarter of the shorter side, at most 120: a box of 600 by 400 gives 100, and the limit
    // applies from 480 up.
    const qreal picture = std::min<qreal>(120, std::min(box.width(), box.height()) / 4);
    paintLockedPicture(
        painter, QRectF(box.right() - picture - 24, box.bottom() - picture - 24, picture, picture),
        QColor::fromRgba(kPanelBrand));
    // The clip is lifted before the border is drawn; otherwise it would cut off the outer half of
    // the stroke.
    painter.restore();
    painter.setPen(QPen(theme.input.enabledBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void SecuredNotePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The error message is resolved in refresh(), so it has to run as well for a visible error
        // to change language.
        refresh();
    }
    QWidget::changeEvent(event);
}
