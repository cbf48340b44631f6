/*
 * Builds the in-place edit form of a message: a text field stacked with a spinner box, above a
 * right-aligned row of buttons. The constructor wires the buttons to the two callbacks, then sets
 * the captions and the idle state, so the form is complete before its owner first calls setState.
 * From then on setState picks the stack page and the look of Update from its two flags. The form
 * neither reads nor saves the text: a click only runs its callback.
 */
#include "features/conversation/presentation/widgets/bubble/inline_message_editor.h"

#include "common_widget/app_loading_indicator.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

void LineBreakTextEdit::keyPressEvent(QKeyEvent* event) {
    // Modifiers are not looked at, so Shift or Ctrl with Enter breaks the line too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // insertPlainText replaces the selection and leaves the caret after the break.
        insertPlainText(QStringLiteral("\n"));
        // Returning here keeps the base class from handling the same key and adding a second
        // break.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

InlineMessageEditor::InlineMessageEditor(std::function<void()> onCancel,
                                         std::function<void()> onUpdate, QWidget* parent)
    : QWidget(parent), field_(new LineBreakTextEdit(this)), fieldStack_(new QStackedWidget(this)),
      waitingBox_(new QWidget(this)), cancel_(new QPushButton(this)),
      update_(new QPushButton(this)),
      savingSpinner_(new AppLoadingIndicator(16, 2, QColor(), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    field_->setMinimumHeight(80);
    // Tab moves the focus on to the buttons instead of typing a tab character.
    field_->setTabChangesFocus(true);
    // The style sheet below selects by this name, which keeps the border off the spinner inside;
    // change both together.
    waitingBox_->setObjectName(QStringLiteral("inlineEditWaiting"));
    waitingBox_->setMinimumHeight(80);
    waitingBox_->setStyleSheet(
        QStringLiteral("#inlineEditWaiting { border: 1px solid %1; border-radius: 6px; }")
            .arg(appColors(this).fieldBorder.name(QColor::HexArgb)));
    auto* waitingLayout = new QVBoxLayout(waitingBox_);
    waitingLayout->addWidget(AppLoadingIndicator::centered(22, waitingBox_));
    fieldStack_->addWidget(field_);
    fieldStack_->addWidget(waitingBox_);
    column->addWidget(fieldStack_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    const AppThemeData& theme = ThemeController::themeOf(this);
    cancel_->setProperty("variant", QStringLiteral("text"));
    cancel_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.error.name()));
    update_->setProperty("variant", QStringLiteral("text"));
    cancel_->setCursor(Qt::PointingHandCursor);
    update_->setCursor(Qt::PointingHandCursor);
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    connect(cancel_, &QPushButton::clicked, this, [onCancel] {
        if (onCancel) {
            onCancel();
        }
    });
    connect(update_, &QPushButton::clicked, this, [onUpdate] {
        if (onUpdate) {
            onUpdate();
        }
    });
    buttons->addWidget(cancel_);
    buttons->addWidget(update_);
    buttons->addWidget(savingSpinner_);
    column->addLayout(buttons);
    retranslate();
    setState(false, false);
}

void InlineMessageEditor::setState(bool awaitingFullText, bool isSaving) {
    fieldStack_->setCurrentWidget(awaitingFullText ? waitingBox_ : static_cast<QWidget*>(field_));
    update_->setVisible(!isSaving);
    savingSpinner_->setVisible(isSaving);
    // Set before the colour is chosen, because the style sheet below reads isEnabled(): awaiting
    // the full text leaves Update visible but in the disabled colour.
    update_->setEnabled(!isSaving && !awaitingFullText);
    const AppThemeData& theme = ThemeController::themeOf(this);
    update_->setStyleSheet(QStringLiteral("color: %1;")
                               .arg(update_->isEnabled() ? appColors(this).accent.name()
                                                         : theme.disabledColor.name()));
}

void InlineMessageEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void InlineMessageEditor::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    cancel_->setText(texts.cancel());
    update_->setText(texts.update());
}
