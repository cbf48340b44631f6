#include "features/member/presentation/widgets/bot_api_key_dialog.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QClipboard>
#include <QCoroTask>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BotApiKeyDialog::BotApiKeyDialog(const QString& apiKey, QWidget* parent)
    : DialogFrame(kWidth, parent), apiKey_(apiKey), key_(new QLabel(apiKey)),
      copy_(new InkIconButton(QStringLiteral("assets/svgs/copy_icon.svg"))),
      done_(new CommonButton()) {
    setObjectName(QStringLiteral("botApiKeyDialog"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppSemanticColors& colors = appColors(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);

    auto* title = new QLabel(texts.memberTexts().bot_api_key_title(), this);
    applyTextStyle(title, appTextTheme(title).sheetTitleBold);
    column->addWidget(title);

    auto* note = new QLabel(texts.memberTexts().bot_api_key_note(), this);
    note->setWordWrap(true);
    applyTextColor(note, AppTextColorRole::mutedText);
    column->addWidget(note);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("botApiKeyBox"));
    box->setStyleSheet(QStringLiteral("#botApiKeyBox { background: %1; border-radius: 6px; }")
                           .arg(colors.brandTintBg.name(QColor::HexArgb)));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 8, 10);
    key_->setParent(box);
    key_->setObjectName(QStringLiteral("botApiKeyText"));
    key_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    key_->setWordWrap(true);
    boxRow->addWidget(key_, 1);
    copy_->setParent(box);
    copy_->setObjectName(QStringLiteral("botApiKeyCopy"));
    copy_->setIconSize(18);
    copy_->setToolTip(texts.copy());
    copy_->setCursor(Qt::PointingHandCursor);
    copy_->setOnTap([this] { copy(); });
    boxRow->addWidget(copy_);
    column->addWidget(box);

    done_->setParent(this);
    done_->setObjectName(QStringLiteral("botApiKeyDone"));
    done_->setText(texts.memberTexts().bot_done());
    done_->setButtonWidth(120);
    done_->setButtonHeight(40);
    done_->setOnPressed([this] { closeWith(true); });
    column->addWidget(done_, 0, Qt::AlignRight);
}

void BotApiKeyDialog::copy() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard) {
        clipboard->setText(apiKey_);
    }
    // The pasteboard reports no failure of its own: read the text back.
    if (!clipboard || clipboard->text() != apiKey_) {
        devLogAs<BotApiKeyDialog>(
            QStringLiteral("api key copy failed: the pasteboard did not take the text"));
        AppToast::show(texts.failed_to_copy(), {.isError = true});
        return;
    }
    AppToast::show(texts.copied(), {.isSuccess = true});
}

QCoro::Task<void> BotApiKeyDialog::show(QWidget* context, const QString& apiKey) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    auto* route = new DialogRoute(new BotApiKeyDialog(apiKey), QStringLiteral("bot_api_key"));
    route->setDismissible(false);
    navigator->push(route);
    auto pending = route->result();
    co_await pending;
}
