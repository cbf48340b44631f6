#include "gallery_section.h"

#include "common_widget/common_button.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_load_error_view.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_list_placeholder.h"
#include "common_widget/views/empty_state_view.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Pictures in fixed states, so the page shows the same thing offline.
class GalleryImageCache : public ImageCache {
public:
    // A URL containing "loaded" yields a picture and one containing "failed" yields an error.
    // Another URL leaves the entry in its initial state, which the images page shows as loading;
    // "loading.png" takes this path, as it contains neither word. A new entry is made on each call
    // and nothing is remembered, so two requests for one URL do not share an entry.
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        auto entry = std::make_shared<ImageCacheEntry>(url);
        if (url.contains(QLatin1String("loaded"))) {
            entry->setState(AsyncValue<QByteArray>::data(picture()));
        } else if (url.contains(QLatin1String("failed"))) {
            entry->setState(AsyncValue<QByteArray>::error(QStringLiteral("failed")));
        }
        return entry;
    }

private:
    // Produces encoded PNG bytes, as a download would, so the image widgets also go through their
    // decoding. The size of 240 by 160 matches the images on imagesPage.
    static QByteArray picture() {
        QImage image(240, 160, QImage::Format_ARGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 240, 160);
        gradient.setColorAt(0, QColor(0xFF6A76E6));
        gradient.setColorAt(1, QColor(0xFFF59E0B));
        painter.fillRect(image.rect(), gradient);
        // The painter has to let go of the image before it is saved, and before the image itself
        // is destroyed.
        painter.end();
        QByteArray bytes;
        // Writes into the byte array above, which therefore has to be declared first and outlive
        // the buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: gray; font-size: 11px;"));
    return label;
}

// Colours are read with their alpha byte, so an accent has to be written as 0xAARRGGBB; leaving
// out the leading FF would make it fully transparent. The tap handler does nothing.
TableIconAction iconAction(const QString& icon, QRgb accent, const QString& tooltip,
                           bool loading = false) {
    TableIconAction action;
    action.iconPath = icon;
    action.accentColor = QColor::fromRgba(accent);
    action.tooltip = tooltip;
    action.isLoading = loading;
    action.onTap = [] {};
    return action;
}

QWidget* tablesPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caption(
        QStringLiteral("ReusableTable (row numbers, page 10 of 20) with hover icons"), page));
    // Has to be static: the row function below uses it without capturing it, and the table may
    // call that function after tablesPage has returned.
    static const QStringList names = {QStringLiteral("Aung Aung"),  QStringLiteral("Su Su"),
                                      QStringLiteral("Kyaw Zin"),   QStringLiteral("Mya Mya"),
                                      QStringLiteral("Htet Naing"), QStringLiteral("Thiri")};
    auto* table = new ReusableTable(
        {{QStringLiteral("Name"), 200, Qt::AlignLeft | Qt::AlignVCenter, true, 2},
         {QStringLiteral("Role"), 160, Qt::AlignLeft | Qt::AlignVCenter, true, 1},
         {QStringLiteral("Action"), 160}},
        [](int row) {
            // Works from the row number alone. The remainder keeps the name index in range, so row
            // 7 would reuse name 1; rows 0 and 3 of the six become Admin, and row 2 alone shows
            // its Resend icon as loading.
            return QList<TableCell>{
                TableCell::ofText(names.at(row % names.size())),
                TableCell::ofText(row % 3 == 0 ? QStringLiteral("Admin")
                                               : QStringLiteral("Member")),
                TableCell::ofActions(
                    {iconAction(QStringLiteral("assets/svgs/chevron_right_icon.svg"), kBrandColor,
                                QStringLiteral("Edit")),
                     iconAction(QStringLiteral("assets/svgs/refresh_icon.svg"), 0xFF4CAF50,
                                QStringLiteral("Resend"), row == 2),
                     iconAction(QStringLiteral("assets/svgs/cross_icon.svg"), 0xFFEF4444,
                                QStringLiteral("Cancel"))})};
        },
        6, page);
    table->setShowRowNumber(true);
    table->setContinuousNumbering(true);
    // Page 10 with 6 rows a page follows 54 earlier rows, so continuous numbering runs from 55 to
    // 60 here and makes room for two-digit numbers.
    table->setPage(10, 6);
    table->setRowHeight(48);
    layout->addWidget(table, 1);
    auto* bar = new CommonPaginationBar(page);
    // Repeats the table's page and page size, which the two widgets do not exchange. The totals
    // fit together: 118 entries at 6 a page fill 19 pages and leave 4 for the twentieth.
    bar->setPagination(10, 20, 118, 6);
    layout->addWidget(bar);

    layout->addWidget(
        caption(QStringLiteral(
                    "CommonDataTable with trailing column; single icons: rest, hovered, loading"),
                page));
    auto* data = new CommonDataTable(
        {{QStringLiteral("Date"), 1},
         {QStringLiteral("Description"), 2},
         {QStringLiteral("Amount"), 1}},
        3,
        [](int row) {
            // Row 0 gives "01 Mar 2025" and "5,000 Ks", row 2 gives "03 Mar 2025" and "7,000 Ks".
            // The zero before the day is fixed text, so the pattern suits rows 0 to 8.
            return QList<TableCell>{TableCell::ofText(QStringLiteral("0%1 Mar 2025").arg(row + 1)),
                                    TableCell::ofText(QStringLiteral("Token top-up")),
                                    TableCell::ofText(QStringLiteral("%1,000 Ks").arg(row + 5))};
        },
        page);
    data->setUppercaseHeaders(true);
    data->setHeaderColor(dataTableHeaderColor(page));
    // The extra column has its own cell function, apart from the three columns above, and it
    // ignores the row number because the action is the same throughout.
    data->setTrailing(
        90,
        [](int) {
            return TableCell::ofActions(
                {iconAction(QStringLiteral("assets/svgs/chevron_right_icon.svg"), kBrandColor,
                            QStringLiteral("Open"))});
        },
        QStringLiteral("Action"));
    data->setMinimumHeight(190);
    layout->addWidget(data);
    auto* icons = new QHBoxLayout;
    auto* rest =
        new HoverableTableIcon(iconAction(QStringLiteral("assets/svgs/chevron_right_icon.svg"),
                                          kBrandColor, QStringLiteral("Edit")),
                               page);
    auto* hovered = new HoverableTableIcon(iconAction(QStringLiteral("assets/svgs/cross_icon.svg"),
                                                      0xFFEF4444, QStringLiteral("Cancel")),
                                           page);
    // Sets the end of the hover effect by hand, since no pointer rests on the icon when the page
    // is rendered.
    hovered->setHoverProgress(1);
    // Has no icon path and no tooltip; the loading flag is what gives it something to show.
    auto* busy = new HoverableTableIcon(iconAction(QString(), 0xFF4CAF50, QString(), true), page);
    icons->addWidget(rest);
    icons->addWidget(hovered);
    icons->addWidget(busy);
    icons->addStretch();
    layout->addLayout(icons);
    return page;
}

QWidget* viewsPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* grid = new QGridLayout(page);
    // Puts a caption over a control and places both in the grid. Adding the body to the layout
    // makes the box its parent, replacing the page it was created with. Capturing by reference is
    // sound because the lambda is used only while this function runs.
    const auto cell = [&](int row, int column, const QString& title, QWidget* body) {
        auto* box = new QWidget(page);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(caption(title, box));
        layout->addWidget(body, 1);
        grid->addWidget(box, row, column);
    };
    auto* loading = new AsyncValueWidget(page);
    // The type and the builder are required by the call, but no value is ever supplied, so the
    // blank widget merely satisfies the signature.
    loading->setValue<int>(AsyncValue<int>::loading(), [](const int&) { return new QWidget; });
    cell(0, 0, QStringLiteral("AsyncValueWidget: loading"), loading);
    auto* failed = new AsyncValueWidget(page);
    failed->setValue<int>(
        AsyncValue<int>::error(QStringLiteral("Something went wrong. Please try again.")),
        [](const int&) { return new QWidget; });
    cell(0, 1, QStringLiteral("AsyncValueWidget: error"), failed);
    cell(0, 2, QStringLiteral("DisconnectedView (retrying)"),
         new DisconnectedView([] {}, true, page));
    cell(1, 0, QStringLiteral("EmptyStateView"),
         new EmptyStateView(QStringLiteral("assets/icons/lucide/message-square.svg"),
                            QStringLiteral("No messages yet"),
                            QStringLiteral("Send a message to start the conversation"),
                            EmptyStateStyle(), page));
    // The lambda is called on the spot, so two compact views can be stacked in one box and passed
    // as the single widget a cell takes.
    cell(1, 1, QStringLiteral("EmptyStateView compact / ListErrorView compact"), [&] {
        auto* box = new QWidget(page);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new EmptyStateView(QStringLiteral("assets/icons/lucide/users.svg"),
                                             QStringLiteral("No members found"), QString(),
                                             EmptyStateView::compactStyle(), box));
        layout->addWidget(new ListErrorView(
            QStringLiteral("unexpected_error"), [] {}, true, box));
        return box;
    }());
    // Differs from the compact one above in its third argument, false instead of true, and in the
    // error key it is given.
    cell(1, 2, QStringLiteral("ListErrorView"),
         new ListErrorView(
             QStringLiteral("upload_not_completed"), [] {}, false, page));
    auto* placeholderAction = new CommonButton(QStringLiteral("Add member"));
    placeholderAction->setOnPressed([] {});
    cell(2, 0, QStringLiteral("EmptyListPlaceholder"),
         new EmptyListPlaceholder(QStringLiteral("No members yet"), placeholderAction, page));
    cell(2, 1, QStringLiteral("NoDataWidget"),
         new NoDataWidget(QStringLiteral("No data available"), 15, 12, page));
    return page;
}

QWidget* imagesPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    // One cache serves the whole page, images and avatars alike, so they follow the same URL
    // rules.
    auto cache = std::make_shared<GalleryImageCache>();
    auto* grid = new QGridLayout(page);
    const QStringList states = {QStringLiteral("loading"), QStringLiteral("loaded"),
                                QStringLiteral("failed")};
    for (int i = 0; i < states.size(); ++i) {
        // The state's name becomes the file name, which is what GalleryImageCache looks for. The
        // .invalid domain is reserved and never resolves, so the address could not reach a real
        // host.
        const QString url = QStringLiteral("https://example.invalid/%1.png").arg(states.at(i));
        grid->addWidget(caption(QStringLiteral("CommonCachedImage: ") + states.at(i), page), 0, i);
        auto* image = new CommonCachedImage(cache, url, page);
        image->setWidth(240);
        image->setHeight(160);
        image->setBorderRadius(CornerRadii::all(8));
        image->setFixedSize(240, 160);
        grid->addWidget(image, 1, i);
        grid->addWidget(caption(QStringLiteral("CommonCachedAvatar: ") + states.at(i), page), 2, i);
        auto* avatars = new QHBoxLayout;
        // The same picture at three radii, so the initials or the image can be compared across
        // sizes.
        for (qreal radius : {12.0, 20.0, 32.0}) {
            avatars->addWidget(
                new CommonCachedAvatar(cache, url, radius, QStringLiteral("su myat"), page));
        }
        // Neither a URL nor a name: the last fallback, with nothing to load and no initials to
        // derive.
        avatars->addWidget(new CommonCachedAvatar(cache, QString(), 20, QString(), page));
        avatars->addStretch();
        grid->addLayout(avatars, 3, i);
    }
    grid->addWidget(caption(QStringLiteral("ImageLoadErrorView: full / compact"), page), 4, 0);
    auto* full = new ImageLoadErrorView(false, page);
    full->setFixedSize(260, 200);
    grid->addWidget(full, 5, 0);
    auto* compact = new ImageLoadErrorView(true, page);
    compact->setFixedSize(120, 120);
    grid->addWidget(compact, 5, 1);
    // "failed2" still contains "failed", so the cache reports an error and the widget set below
    // appears in place of the picture.
    auto* errorImage =
        new CommonCachedImage(cache, QStringLiteral("https://example.invalid/failed2.png"), page);
    errorImage->setErrorWidget(new ImageLoadErrorView(false));
    errorImage->setFixedSize(240, 180);
    grid->addWidget(errorImage, 5, 2);
    return page;
}
} // namespace

// The ids share the tables_ prefix, which keeps them apart from those of other areas.
QList<GallerySection> tablesGallerySections() {
    return {
        {QStringLiteral("tables_table"), QStringLiteral("Tables and pagination"), tablesPage},
        {QStringLiteral("tables_views"), QStringLiteral("Async, empty, error views"), viewsPage},
        {QStringLiteral("tables_images"), QStringLiteral("Cached images and avatars"), imagesPage},
    };
}
