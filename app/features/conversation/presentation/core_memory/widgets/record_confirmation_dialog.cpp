/*
 * Asks for a confirmation and hands the answer back as a bool. show() pushes the dialog as a route
 * and waits for that route's result, while the cross and the record button both end in closeWith,
 * which removes the route with false or true. A close that carries no bool counts as a refusal.
 */
#include "features/conversation/presentation/core_memory/widgets/record_confirmation_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

RecordConfirmationDialog::RecordConfirmationDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("recordConfirmationDialog"));
    setMaximumWidth(kMaxWidth);
    setFixedWidth(kMaxWidth);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addStretch();
    CommonInkWell* cross = makeDialogCloseCross(this);
    cross->setOnTap([this] { closeWith(false); });
    cross_ = cross;
    header->addWidget(cross);
    column->addLayout(header);
    auto* title = new QLabel(texts.conversationTexts().core_memory_record_confirm_title(), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(AppTextScale::scaled(16));
    title->setFont(bold);
    column->addWidget(title);
    auto* message =
        new QLabel(texts.conversationTexts().core_memory_record_confirm_message(), this);
    message->setWordWrap(true);
    column->addWidget(message);
    auto* picture = new CommonSvg(QStringLiteral("assets/svgs/confirm_dialog_icon.svg"), 120, 120,
                                  QColor(), this);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    record_ = new CommonButton(texts.conversationTexts().core_memory_record(), this);
    record_->setButtonWidth(120);
    record_->setButtonHeight(44);
    record_->setOnPressed([this] { closeWith(true); });
    actions->addWidget(record_);
    column->addLayout(actions);
}

// Reports the answer in one of two ways. On an active route the answer travels as the route's
// result and answered is not emitted; without one, as when the widget is embedded directly, the
// signal carries it.
void RecordConfirmationDialog::closeWith(bool confirmed) {
    Route* route = Route::of(this);
    if (route && route->navigator() && route->isActive()) {
        route->navigator()->removeRoute(route, confirmed);
        return;
    }
    emit answered(confirmed);
}

// Fills only the rounded outline, so the corners outside the radius stay unpainted. The colour is
// read at each paint, so a repaint follows a theme change.
void RecordConfirmationDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, ThemeController::themeOf(this).colorScheme.surface);
}

QCoro::Task<bool> RecordConfirmationDialog::show(QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    // Nothing can be shown without a navigator, and the caller gets the same false as for a
    // refusal.
    if (!navigator) {
        co_return false;
    }
    auto* dialog = new RecordConfirmationDialog(context);
    auto* route = new DialogRoute(dialog, QStringLiteral("record_confirmation_dialog"));
    route->setDismissible(true);
    route->setBarrierColor(QColor(0, 0, 0, 66));
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // The type is tested first because QVariant::toBool also converts other types: an integer 1
    // would read as true. An empty result, from a close without an answer, gives false.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}
