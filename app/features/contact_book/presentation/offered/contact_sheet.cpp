/*
 * Shows a widget as a side sheet from the right, wrapped in a frame that keeps it within the
 * insets and can float a close button over it. The caller's task waits until the sheet is closed
 * and then yields its result. The button does not close the frame itself; it asks the surrounding
 * navigator to pop.
 */
#include "features/contact_book/presentation/offered/contact_sheet.h"

#include "common_widget/scaffold/app_floating_close_button.h"
#include "framework/navigation/navigator.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kContactSheetDesktopWidth = 484;
constexpr int kContactSheetCloseInset = 8;

// The content with the close button floating over its top right corner.
class ContactSheetFrame : public QWidget {
public:
    ContactSheetFrame(QWidget* content, bool showFloatingClose) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // Inside the safe area, above an on-screen keyboard.
        column->addWidget(new SheetInsets(content, true, this));
        if (showFloatingClose) {
            // A polite request: a sheet with its own close guard may refuse it.
            close_ = new AppFloatingCloseButton(
                [this] {
                    // Looked up on tap, because the frame has no parent yet while its constructor
                    // runs. Without a navigator the tap does nothing.
                    if (Navigator* navigator = Navigator::of(this)) {
                        QCoro::Task<bool> closing = navigator->maybePop();
                        Q_UNUSED(closing);
                    }
                },
                this);
            close_->setObjectName(QStringLiteral("contactSheetClose"));
            close_->raise();
        }
    }

protected:
    // The button is not in the layout, so it is placed by hand on each resize. In a 484 px sheet a
    // 40 px wide button starts at 484 - 40 - 8 = 436. Raising it again keeps it above the content.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (close_) {
            const QSize size = close_->sizeHint();
            close_->setGeometry(width() - size.width() - kContactSheetCloseInset,
                                kContactSheetCloseInset, size.width(), size.height());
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

// The width is measured once, when the sheet opens.
QCoro::Task<QVariant> showContactSheet(QWidget* content, QWidget* context, bool showFloatingClose) {
    auto* frame = new ContactSheetFrame(content, showFloatingClose);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, frame, contactSheetWidth(context), {.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return result;
}
