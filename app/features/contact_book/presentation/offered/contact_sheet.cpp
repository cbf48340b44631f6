#include "features/contact_book/presentation/offered/contact_sheet.h"

#include "common_widget/scaffold/app_floating_close_button.h"
#include "framework/navigation/navigator.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kContactSheetDesktopWidth = 484;

// The content with the close button floating over its top right corner.
class ContactSheetFrame : public QWidget {
public:
    ContactSheetFrame(QWidget* content, bool showFloatingClose) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        if (showFloatingClose) {
            close_ = new AppFloatingCloseButton(
                [this] {
                    if (Navigator* navigator = Navigator::of(this)) {
                        navigator->pop();
                    }
                },
                this);
            close_->setObjectName(QStringLiteral("contactSheetClose"));
            close_->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (close_) {
            const QSize size = close_->sizeHint();
            close_->setGeometry(width() - size.width() - 12, 12, size.width(), size.height());
            close_->raise();
        }
    }

private:
    AppFloatingCloseButton* close_ = nullptr;
};

} // namespace

int contactSheetWidth(const QWidget* context) {
    return ScreenSizeUtil::isDesktopSize(context) ? kContactSheetDesktopWidth
                                                  : int(ScreenSizeUtil::getScreenWidth(context));
}

QCoro::Task<QVariant> showContactSheet(QWidget* content, QWidget* context, bool showFloatingClose) {
    auto* frame = new ContactSheetFrame(content, showFloatingClose);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, frame, contactSheetWidth(context), {.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return result;
}
