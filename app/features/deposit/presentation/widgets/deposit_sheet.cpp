/*
 * Frames a content widget under a title and a close button and presents it as a side sheet or a
 * bottom sheet, depending on the window size. The constructor adopts the content and then runs
 * restyle() and retranslate(), which changeEvent() repeats when the palette, style or language
 * changes. The close button only pops the navigator; open() resumes once the presented sheet has
 * finished.
 */
#include "features/deposit/presentation/widgets/deposit_sheet.h"

#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Draws the icon at twice its size for sharp high-density display: size 22 gives a 44 x 44 pixel
// pixmap that still counts as 22 x 22 in layout.
QIcon tintedIcon(const QString& path, const QColor& tint, int size) {
    QPixmap pixmap(size * 2, size * 2);
    // A new QPixmap has undefined pixels, so it has to be cleared before an icon with transparent
    // areas is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    CommonSvg::paint(painter, QRectF(0, 0, size * 2, size * 2), path, tint);
    painter.end();
    // Set after painting, because the painter would otherwise work in logical units and the
    // doubled rectangle would run past the pixmap.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

} // namespace

DepositSheet::DepositSheet(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), close_(new QToolButton(this)),
      content_(content) {
    setObjectName(QStringLiteral("depositSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_->setObjectName(QStringLiteral("depositSheetTitle"));
    header->addWidget(title_, 1);
    close_->setObjectName(QStringLiteral("depositSheetClose"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIconSize(QSize(22, 22));
    header->addWidget(close_);
    column->addLayout(header);
    // The content must not be null. From here on the sheet owns it and deletes it with itself.
    content_->setParent(this);
    column->addWidget(content_, 1);
    connect(close_, &QToolButton::clicked, this, [this] {
        // Looked up at the click, because the sheet may have no parent during construction and is
        // placed in its host later. Without a navigator the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    restyle();
    retranslate();
}

QCoro::Task<void> DepositSheet::open(QWidget* context, DepositSheet* sheet) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width =
            std::min<double>(desktopWidth, ScreenSizeUtil::getScreenWidth(context));
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 6});
        co_await shown;
        co_return;
    }
    // The builder is a callback, so it holds the sheet through a QPointer, which turns null if the
    // sheet is deleted first.
    QPointer<DepositSheet> content(sheet);
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [content](QWidget* host) -> QWidget* {
            auto* box = new QWidget(host);
            box->setObjectName(QStringLiteral("depositSheetBox"));
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(content);
            // Measured from the host when the builder runs, with the fraction cut off: a host 790
            // high gives 671.5, so 671.
            box->setFixedHeight(int(host->height() * mobileHeightFactor));
            return box;
        },
        {.backgroundColor = ThemeController::themeOf(context).colorScheme.surface,
         .isScrollControlled = true,
         .topCornerRadius = 16});
    co_await shown;
}

// Changes only the child widgets. Setting the sheet's own palette here would raise another
// PaletteChange and lead back in through changeEvent(). The icon's tint is fixed in its pixels, so
// it is drawn anew each time.
void DepositSheet::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, theme.colors.accent);
    title_->setPalette(titlePalette);
    close_->setIcon(
        tintedIcon(QStringLiteral("assets/svgs/cross_icon.svg"), theme.colors.mutedText, 22));
}

void DepositSheet::retranslate() {
    close_->setToolTip(AppLocalizations::orEnglish(this).depositTexts().deposit_close());
    // The button shows only an icon, so screen readers need the name in words.
    close_->setAccessibleName(close_->toolTip());
}

void DepositSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        restyle();
    }
}
