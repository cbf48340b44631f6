/*
 * Builds a card of sticker packs and keeps its grid in step with the pack index held in a
 * provider. A tab click only writes that index; the listener registered at the end of the
 * constructor then calls showPack, which restyles the tabs and rebuilds the cells. Tabs and cells
 * are the same kind of button, and each starts its own decode and repaints once the picture
 * arrives. Decoded pictures go into one store shared by the process and guarded by a mutex,
 * because background work inserts into it while coroutines look things up.
 */
#include "features/image_markup/presentation/widgets/markup_sticker_picker.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/domain/entities/sticker_packs.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"
#include "shared/assets/asset_resolver.h"
#include "utils/background/background_task.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPackRowHeight = 40;
constexpr int kCompactTabWidth = 52;
constexpr int kRadius = 12;

// A tab or a cell: the sticker fitted in, on the pale tint when `filled`, outlined when
// `outlined`.
class StickerTile : public QAbstractButton {
public:
    StickerTile(const QString& asset, int decodeWidth, const QString& label, QWidget* parent)
        : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        setToolTip(label);
        setFocusPolicy(Qt::TabFocus);
        // showPack may delete this tile while its picture is still decoding; the pointer then
        // reads null and the result is dropped.
        const QPointer<StickerTile> self(this);
        // The lambda captures nothing and takes its values as parameters, since a coroutine copies
        // parameters into its own frame. Captures would live in the temporary lambda, which is
        // gone by the time the decode resumes.
        [](QPointer<StickerTile> self, QString asset, int width) -> QCoro::Task<void> {
            QCoro::Task<QImage> decoding = MarkupStickerPicker::thumbnail(asset, width);
            const QImage image = co_await decoding;
            if (self) {
                self->image_ = image;
                self->update();
            }
        }(self, asset, decodeWidth);
    }

    void setLook(bool filled, bool outlined) {
        filled_ = filled;
        outlined_ = outlined;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The half pixel inset puts the 1 px outline on pixel centres, so it stays sharp and
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(outlined_ ? QPen(markupAccent(this), 1) : Qt::NoPen);
        painter.setBrush(filled_ ? markupPaleTint(this) : Qt::transparent);
        painter.drawRoundedRect(box, 8, 8);
        if (!image_.isNull()) {
            // In a 47 px cell the box is 46 px and this inner square 36 px; a 256 × 128 sticker is
            // fitted to 36 × 18 and centred.
            const QRectF inner = box.adjusted(5, 5, -5, -5);
            QSizeF fitted = QSizeF(image_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            const QRectF at(inner.center().x() - fitted.width() / 2,
                            inner.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
            painter.drawImage(at, image_);
        }
    }

private:
    QImage image_;
    // Grid cells never get a setLook call, so these defaults are their lasting look: tinted,
    // without an outline. Only tabs change.
    bool filled_ = true;
    bool outlined_ = false;
};

// The compact form's cross.
class CloseCross : public QAbstractButton {
public:
    explicit CloseCross(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
        setAccessibleName(AppLocalizations::orEnglish(this).close());
        setToolTip(accessibleName());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 16 px glyph at offset 10 is centred in the fixed 36 px button, so the two sizes have
        // to change together.
        CommonSvg::paint(painter, QRectF(10, 10, 16, 16),
                         QStringLiteral("assets/svgs/cross_icon.svg"),
                         markupOnSurfaceVariant(this));
    }
};

// Hold the mutex for every access to the images, reads included.
struct ThumbnailStore {
    QMutex mutex;
    QHash<QString, QImage> images;
};

// A function-local static is built on first use, and C++ makes that safe when several threads
// arrive at once.
ThumbnailStore& thumbnails() {
    static ThumbnailStore store;
    return store;
}

} // namespace

// The width is part of the key, so a cover at 128 and the same asset at 256 are separate entries.
// A hit returns without going to the background. Calls that arrive before the first decode has
// finished each decode for themselves, and the last insert replaces the earlier one.
QCoro::Task<QImage> MarkupStickerPicker::thumbnail(QString asset, int width) {
    const QString key = asset + QLatin1Char('@') + QString::number(width);
    {
        // The inner block releases the lock before the co_await below. Held across it, the mutex
        // would block the background decode when it tries to insert its result.
        ThumbnailStore& store = thumbnails();
        QMutexLocker lock(&store.mutex);
        if (const auto it = store.images.constFind(key); it != store.images.cend()) {
            co_return *it;
        }
    }
    std::function<QImage()> decoding = [asset, width, key] {
        QImageReader reader(AssetResolver::resolve(asset));
        const QSize full = reader.size();
        // Pictures are only ever shrunk: 512 × 300 at width 128 becomes 128 × 75. The lower bound
        // of 1 matters for very flat pictures, as 1000 × 5 would otherwise round down to height 0.
        // When the size can't be told beforehand, the picture is read at full size.
        if (full.isValid() && full.width() > width) {
            reader.setScaledSize(QSize(width, std::max(1, full.height() * width / full.width())));
        }
        QImage image = reader.read();
        ThumbnailStore& store = thumbnails();
        QMutexLocker lock(&store.mutex);
        // A null image is stored as well, so an asset that fails to read is not tried again by
        // later calls.
        store.images.insert(key, image);
        return image;
    };
    QCoro::Task<QImage> decoded = runInBackground(std::move(decoding));
    const QImage image = co_await decoded;
    co_return image;
}

MarkupStickerPicker::MarkupStickerPicker(ProviderContainer& container, ImageMarkupEditorKey key,
                                         bool compact, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), compact_(compact) {
    setObjectName(QStringLiteral("markupStickerPicker"));
    setAccessibleName(AppLocalizations::orEnglish(this).imageMarkupTexts().im_stickers());
    setAttribute(Qt::WA_TranslucentBackground);
    if (compact_) {
        setFixedHeight(kCompactHeight);
    } else {
        setFixedSize(kFloatingWidth, kFloatingHeight);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(6);
    auto* packs = new QHBoxLayout;
    packs->setContentsMargins(0, 0, 0, 0);
    packs->setSpacing(6);
    const QList<StickerPack>& catalogue = builtInStickerPacks();
    for (int i = 0; i < catalogue.size(); ++i) {
        auto* tab =
            new StickerTile(catalogue[i].coverPath, kCoverDecodeWidth, catalogue[i].id, this);
        tab->setFixedHeight(kPackRowHeight - 6);
        if (compact_) {
            tab->setFixedWidth(kCompactTabWidth);
        } else {
            tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        // The index is captured by value, so each tab keeps its own number. The tab's look is left
        // alone here and changes in showPack.
        connect(tab, &QAbstractButton::clicked, this,
                [this, i] { container_.read(markupStickerPackProvider(key_)).set(i); });
        // Floating tabs share the row's width evenly; compact ones keep 52 px, and the stretch
        // added after them pushes the cross to the far end.
        packs->addWidget(tab, compact_ ? 0 : 1);
        tabs_.append(tab);
    }
    if (compact_) {
        packs->addStretch(1);
        close_ = new CloseCross(this);
        // The cross changes the editor state instead of hiding this widget itself.
        connect(close_, &QAbstractButton::clicked, this,
                [this] { container_.read(imageEditNotifierProvider(key_)).toggleStickerPicker(); });
        packs->addWidget(close_);
    }
    column->addLayout(packs);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, markupOutlineVariant(this));
    line->setPalette(linePalette);
    column->addWidget(line);

    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    grid_ = new QWidget(scroller);
    grid_->setAutoFillBackground(false);
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(0, 2, 0, 2);
    gridLayout_->setSpacing(8);
    // Without the alignment, a pack with few stickers would be spread over the whole grid widget,
    // which grows with the scroll area.
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroller->setWidget(grid_);
    column->addWidget(scroller, 1);

    // Registered last because showPack works on the tabs, the grid and its layout, which must
    // exist by then.
    container_.listen(
        markupStickerPackProvider(key_), this, [this](int index) { showPack(index); }, true);
}

QSize MarkupStickerPicker::sizeHint() const {
    return compact_ ? QSize(360, kCompactHeight) : QSize(kFloatingWidth, kFloatingHeight);
}

void MarkupStickerPicker::showPack(int index) {
    const QList<StickerPack>& catalogue = builtInStickerPacks();
    // An index outside the catalogue falls to the nearest pack, so -1 shows the first. The
    // catalogue must hold at least one pack, as clamp needs its upper bound not to lie below the
    // lower.
    index = std::clamp(index, 0, int(catalogue.size()) - 1);
    for (int i = 0; i < tabs_.size(); ++i) {
        // The cast holds because the constructor puts nothing but StickerTile objects in the list.
        static_cast<StickerTile*>(tabs_[i])->setLook(i == index, i == index);
    }
    // The same pack keeps its cells. The field starts at -1, which no clamped index equals, so the
    // first call gets past this check.
    if (index == shownPack_) {
        return;
    }
    shownPack_ = index;
    for (QAbstractButton* cell : cells_) {
        // Deleting a cell also takes it out of the grid layout and drops its click connection.
        delete cell;
    }
    cells_.clear();
    // 16 is the column's left and right margins together. The floating form has 290 - 28 = 262 px
    // to use.
    const int usable = (compact_ ? std::max(width(), 300) : kFloatingWidth) - 16 - 12;
    // The added 8 accounts for the last cell needing no gap after it: (262 + 8) / 55 gives 4
    // columns.
    const int columns = std::max(1, (usable + 8) / (kCellSide + 8));
    const QList<Sticker>& stickers = catalogue[index].stickers;
    for (int i = 0; i < stickers.size(); ++i) {
        const Sticker& sticker = stickers[i];
        auto* cell = new StickerTile(sticker.assetPath, kCellDecodeWidth, sticker.name, grid_);
        cell->setFixedSize(kCellSide, kCellSide);
        const QString asset = sticker.assetPath;
        connect(cell, &QAbstractButton::clicked, this, [this, asset] {
            container_.read(imageEditNotifierProvider(key_)).addSticker(asset);
        });
        // Fills row by row: with 4 columns, sticker 6 goes to row 1, column 2.
        gridLayout_->addWidget(cell, i / columns, i % columns);
        cells_.append(cell);
    }
}

void MarkupStickerPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A soft shadow: two faint outlines below the card.
    for (int i = 2; i >= 1; --i) {
        // The first pass draws alpha 28 two pixels down, the second alpha 14 one pixel down. The
        // card has to be painted after both, so that just their lower edges show.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14 * i));
        painter.drawRoundedRect(card.translated(0, i), kRadius, kRadius);
    }
    painter.setBrush(markupSurface(this));
    painter.setPen(QPen(markupOutlineVariant(this), 1));
    painter.drawRoundedRect(card, compact_ ? 0 : kRadius, compact_ ? 0 : kRadius);
}
