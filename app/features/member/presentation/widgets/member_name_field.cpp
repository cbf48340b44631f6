/*
 * Stacks a caption over a one-line text field that works in one of two ways, fixed in the
 * constructor. Without a tap handler it can be typed in; with one, the line edit is read-only and
 * an event filter turns left clicks on it into calls of the handler. The submit handler is
 * independent of that choice and hangs on the field's submitted signal.
 */
#include "features/member/presentation/widgets/member_name_field.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/member/presentation/widgets/member_field_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

MemberNameField::MemberNameField(const QString& text, bool enabled, std::function<void()> onTap,
                                 std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent), field_(new CommonTextField(this)), onTap_(std::move(onTap)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new MemberFieldLabel(texts.name(), this));
    field_->setObjectName(QStringLiteral("memberNameField"));
    field_->setHintText(texts.memberTexts().member_name_hint());
    field_->setTextInputAction(TextInputAction::done);
    field_->setText(text);
    if (onTap_) {
        edit_ = new InkIconButton(QStringLiteral("assets/svgs/edit.svg"));
        edit_->setObjectName(QStringLiteral("memberNameEdit"));
        edit_->setAccessibleName(texts.edit_item());
        edit_->setIconSize(16);
        edit_->setOnTap(onTap_);
        field_->setSuffixIcon(edit_);
        field_->lineEdit()->setReadOnly(true);
        field_->lineEdit()->setCursor(Qt::PointingHandCursor);
        // The line edit receives the mouse events itself, so the filter has to sit on it and not
        // on this widget.
        field_->lineEdit()->installEventFilter(this);
        field_->setCursor(Qt::PointingHandCursor);
    }
    field_->setEnabled(enabled);
    // Connected only when set, because calling an empty std::function throws.
    if (onSubmit) {
        connect(field_, &CommonTextField::submitted, this, [onSubmit] { onSubmit(); });
    }
    column->addWidget(field_);
}

bool MemberNameField::eventFilter(QObject* watched, QEvent* event) {
    // The enabled state is read at each click, so disabling the field later also stops the
    // handler.
    if (event->type() == QEvent::MouseButtonRelease && onTap_ && field_->isEnabled()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            onTap_();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
