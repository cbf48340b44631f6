#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/sheet_title_label.h"

#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kSearchSheetWidthFactor = 0.35;

} // namespace

MessageSearchSideSheet::MessageSearchSideSheet(QString slug, AvatarColorOf avatarColor,
                                               QWidget* parent)
    : QWidget(parent), slug_(std::move(slug)), avatarColor_(std::move(avatarColor)) {
    setObjectName(QStringLiteral("messageSearchSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    title_ = makeSheetTitleLabel(this);
    column->addWidget(title_);
    notice_ = new QLabel(this);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    column->addWidget(notice_, 1);
    retranslate();
}

QString MessageSearchSideSheet::noticeText() const {
    return notice_->text();
}

void MessageSearchSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.search_messages());
    notice_->setText(texts.message_search_not_available_yet());
}

void MessageSearchSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor) {
    auto* sheet = new MessageSearchSideSheet(std::move(slug), std::move(avatarColor));
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kSearchSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet);
        result = co_await showing;
    }
    co_return sheetResult<QString>(result);
}
