/*
 * Shows the item range and a row of page buttons, built anew from four stored numbers whenever
 * these, the language or the palette change. A click only reports the wanted page through the
 * callback; the bar does not move by itself, so the owner has to answer with `setPagination`. The
 * numbers in the row are worked out from the current page and the page count at each rebuild.
 */
#include "common_widget/tables/common_pagination_bar.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
// The 34 × 34 box of a page number or a chevron.
class PageBox : public QWidget {
public:
    PageBox(QString text, bool current, QWidget* parent)
        : QWidget(parent), text_(std::move(text)), current_(current) {
        setFixedSize(CommonPaginationBar::kButtonSize, CommonPaginationBar::kButtonSize);
        // The mouse passes through the box to the ink well around it, which holds the action.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("page_") + text_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, the 1 px outline lies on whole pixels and is not cut at the
        // widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (current_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(appColors(theme).accent);
        } else {
            painter.setPen(QPen(theme.dividerColor, 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRoundedRect(box, 6, 6);
        if (!text_.isEmpty()) {
            const AppTextTheme& type = theme.textTheme;
            painter.setFont(
                AppTheme::font(theme, current_ ? type.bodyCompactSemiBold : type.bodyCompact));
            painter.setPen(current_ ? QColor(Qt::white) : theme.colorScheme.onSurfaceVariant());
            painter.drawText(rect(), Qt::AlignCenter, text_);
        }
    }

private:
    QString text_;
    bool current_;
};
} // namespace

CommonPaginationBar::CommonPaginationBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    range_ = new QLabel(this);
    // Ignoring the label's own width lets it take what the buttons leave, so a long text cannot
    // force the bar wider.
    range_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A narrow bar (a phone-sized window, a long language) wraps the range, never cuts it.
    range_->setWordWrap(true);
    layout->addWidget(range_, 1);
    buttons_ = new QWidget(this);
    buttonsLayout_ = new QHBoxLayout(buttons_);
    buttonsLayout_->setContentsMargins(0, 0, 0, 0);
    buttonsLayout_->setSpacing(4);
    layout->addWidget(buttons_);
    // There are no items yet, so this first call hides the bar until `setPagination` brings some.
    rebuild();
}

QList<int> CommonPaginationBar::visiblePages(int currentPage, int totalPages) {
    const int count = std::clamp(totalPages, 0, 5);
    // The floor of 1 keeps the bounds of the next clamp in order even for a negative page count,
    // since `std::clamp` is undefined when the lower bound is above the upper.
    const int last = std::max(totalPages - count + 1, 1);
    // Page 9 of 10 would start at 7, but the last possible start is 6, so pages 6 to 10 are shown.
    // Without pages the count is 0 and the list stays empty.
    const int start = std::clamp(currentPage - count / 2, 1, last);
    QList<int> pages;
    for (int page = start; page < start + count; ++page) {
        pages.append(page);
    }
    return pages;
}

void CommonPaginationBar::setPagination(int currentPage, int totalPages, int totalItems,
                                        int perPage) {
    currentPage_ = currentPage;
    totalPages_ = std::max(0, totalPages);
    totalItems_ = totalItems;
    perPage_ = std::max(1, perPage);
    rebuild();
}

void CommonPaginationBar::setOnPageChanged(std::function<void(int)> onPageChanged) {
    onPageChanged_ = std::move(onPageChanged);
}

void CommonPaginationBar::request(int page) {
    if (onPageChanged_) {
        onPageChanged_(page);
    }
}

QString CommonPaginationBar::rangeText() const {
    if (totalItems_ < 1) {
        return {};
    }
    // Page 4 with 30 per page and 95 items gives 91 to 95, as the end of 120 is cut to the total.
    // The products are taken in 64 bits so that large page numbers do not overflow.
    const qint64 from = qint64(currentPage_ - 1) * perPage_ + 1;
    const qint64 to = std::min<qint64>(qint64(currentPage_) * perPage_, totalItems_);
    // The numbers fill named placeholders, so a translation may put them in any order.
    QString text = AppLocalizations::orEnglish(this).widgetTexts().pagination_showing();
    return text.replace(QLatin1String("{from}"), QString::number(from))
        .replace(QLatin1String("{to}"), QString::number(to))
        .replace(QLatin1String("{total}"), QString::number(totalItems_));
}

QWidget* CommonPaginationBar::pageButton(int page) {
    const bool current = page == currentPage_;
    auto* box = new PageBox(QString::number(page), current, nullptr);
    // The current page gets an empty action, so a click on it requests nothing.
    auto* well = new CommonInkWell(box,
                                   current ? std::function<void()>()
                                           : std::function<void()>([this, page] { request(page); }),
                                   buttons_);
    well->setBorderRadius(6);
    well->setObjectName(QStringLiteral("pageButton_%1").arg(page));
    // Screen readers name a page button by its page, not by a bare number.
    QString name = AppLocalizations::orEnglish(this).widgetTexts().pagination_page();
    well->setAccessibleName(name.replace(QLatin1String("{page}"), QString::number(page)));
    return well;
}

// `page` may lie outside the range, such as 0 on the first page; a disabled chevron gets no action
// and so never requests it.
QWidget* CommonPaginationBar::chevron(const QString& iconPath, bool enabled, int page) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* box = new PageBox(QString(), false, nullptr);
    auto* icon =
        new CommonSvg(iconPath, 12, 12,
                      enabled ? theme.colorScheme.onSurfaceVariant() : theme.disabledColor, box);
    // Centres the 12 px icon in the 34 px box, with 11 px on each side.
    icon->setGeometry((kButtonSize - 12) / 2, (kButtonSize - 12) / 2, 12, 12);
    auto* well = new CommonInkWell(box,
                                   enabled ? std::function<void()>([this, page] { request(page); })
                                           : std::function<void()>(),
                                   buttons_);
    well->setBorderRadius(6);
    return well;
}

void CommonPaginationBar::rebuild() {
    setVisible(totalItems_ >= 1);
    // `takeAt` hands over the layout item, which is deleted here, but not the widget in it. The
    // widget goes later, because a rebuild may run inside that button's own click, through
    // `request` and the owner's callback. It is hidden at once so that it does not show among the
    // new buttons meanwhile.
    while (QLayoutItem* item = buttonsLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (totalItems_ < 1) {
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    range_->setFont(AppTheme::font(theme, theme.textTheme.bodyCompact));
    applyTextColor(range_, AppTextColorRole::onSurfaceVariant);
    range_->setText(rangeText());

    // A chevron that leads nowhere is still added, in the disabled colour, so the row keeps its
    // shape on the first and last pages.
    auto* previous =
        chevron(QStringLiteral("assets/svgs/chevron_left_icon.svg"), canGoBack(), currentPage_ - 1);
    previous->setObjectName(QStringLiteral("previousPage"));
    previous->setAccessibleName(
        AppLocalizations::orEnglish(this).widgetTexts().pagination_previous_page());
    buttonsLayout_->addWidget(previous);
    for (int page : shownPages()) {
        buttonsLayout_->addWidget(pageButton(page));
    }
    auto* next = chevron(QStringLiteral("assets/svgs/chevron_right_icon.svg"), canGoForward(),
                         currentPage_ + 1);
    next->setObjectName(QStringLiteral("nextPage"));
    next->setAccessibleName(AppLocalizations::orEnglish(this).widgetTexts().pagination_next_page());
    buttonsLayout_->addWidget(next);
}

void CommonPaginationBar::changeEvent(QEvent* event) {
    // Texts, the range's font and the chevron colours are set while building, so a new language or
    // palette needs a rebuild.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
