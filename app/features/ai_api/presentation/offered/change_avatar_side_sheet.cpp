#include "features/ai_api/presentation/offered/change_avatar_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/image_decode.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/offered/ai_behavior_sheet_close.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kAvatarRing = 0xFF1D2AA6;
constexpr QRgb kAvatarBadge = 0xFF10B981;

// A picked image from the disk, decoded at the shown size and clipped round.
class LocalAvatarImage : public QWidget {
public:
    LocalAvatarImage(const QString& path, int size) {
        setFixedSize(size, size);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize source = reader.size();
        const int pixels = qRound(size * devicePixelRatioF());
        if (source.isValid()) {
            reader.setScaledSize(source.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
        }
        image_ = reader.read();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setClipPath(circle);
        paintImageFitted(painter, QRectF(rect()), image_, CommonSvgFit::cover);
    }

private:
    QImage image_;
};

// A round tile: its light accent disc, the ring while chosen and the check badge.
class AvatarTile : public QWidget {
public:
    AvatarTile(int size, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
    }
    void setMarked(bool ring, bool badge) {
        ring_ = ring;
        setProperty("marked", ring);
        setProperty("badge", badge);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors(this).brandTintBg);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (ring_) {
            painter.setPen(QPen(QColor(kAvatarRing), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    bool ring_ = false;
    std::function<void()> onTap_;
};

// The green check badge at a tile's lower right.
class CheckBadge : public QWidget {
public:
    explicit CheckBadge(int size, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("avatarCheckBadge"));
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(kAvatarBadge));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const qreal mark = width() * 0.55;
        CommonSvg::paint(painter, QRectF((width() - mark) / 2, (height() - mark) / 2, mark, mark),
                         QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), Qt::white);
    }
};

void placeCentered(QWidget* tile, QWidget* child) {
    child->setParent(tile);
    // Not laid out by anyone: take the size the visual asks for.
    if (child->sizeHint().isValid()) {
        child->resize(child->sizeHint());
    }
    child->move((tile->width() - child->width()) / 2, (tile->height() - child->height()) / 2);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    child->show();
}

void placeBadge(QWidget* tile, int size) {
    auto* badge = new CheckBadge(size, tile);
    badge->move(tile->width() - size, tile->height() - size);
    badge->show();
}

} // namespace

QWidget* ChangeAvatarSideSheet::buildAvatarVisual(ProviderContainer& container, const QString& path,
                                                  int size,
                                                  const std::optional<QString>& pickedLocalPath) {
    if (path.startsWith(QLatin1String("assets/")) ||
        (path.startsWith(QLatin1String("http")) && path.endsWith(QLatin1String(".svg")))) {
        auto* svg = new CommonSvg(path, size, size);
        svg->setFit(CommonSvgFit::cover);
        return svg;
    }
    if (path.startsWith(QLatin1String("http"))) {
        auto* image = new CommonCachedImage(container, path);
        image->setWidth(size);
        image->setHeight(size);
        image->setFixedSize(size, size);
        image->setFit(CommonSvgFit::cover);
        image->setBorderRadius(CornerRadii::all(size / 2.0));
        return image;
    }
    // A server value that is a plain path is never opened as a local file.
    if (pickedLocalPath && path == *pickedLocalPath) {
        return new LocalAvatarImage(path, size);
    }
    return nullptr;
}

ChangeAvatarSideSheet::ChangeAvatarSideSheet(ProviderContainer& container, ChangeAvatarArgs args,
                                             QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)) {
    setObjectName(QStringLiteral("changeAvatarSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SideSheetBackHeader(
        QString(), [this] { closeAiBehaviorSheet(this); }, nullptr, this);
    column->addWidget(header_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(20);
    customHost_ = new QWidget(content);
    auto* customRow = new QHBoxLayout(customHost_);
    customRow->setContentsMargins(0, 0, 0, 0);
    body->addWidget(customHost_);
    grid_ = new QWidget(content);
    grid_->setObjectName(QStringLiteral("avatarGrid"));
    new QuillToolbarFlow(grid_, 12);
    body->addWidget(grid_);
    body->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 16);
    update_ = new CommonButton(QString(), this);
    update_->setObjectName(QStringLiteral("changeAvatarUpdate"));
    update_->setButtonHeight(44);
    update_->setBgColor(QColor(kAvatarRing));
    update_->setTextColor(Qt::white);
    footer->addWidget(update_);
    column->addLayout(footer);

    container_.listen(changeAvatarProvider(args_), this, [this](const ChangeAvatarState& state) {
        const ChangeAvatarState previous = state_;
        state_ = state;
        onState(previous, state);
    });
    state_ = notifier().state();
    container_.listen(
        aiAvatarsProvider, this,
        [this](const AsyncValue<QList<AiAvatar>>& avatars) {
            avatars_ = avatars;
            rebuildAvatars();
        },
        true);
    onState(ChangeAvatarState{}, state_);
    header_->setTitle(AppLocalizations::orEnglish(this).ai_avatar_change_title());
    update_->setText(AppLocalizations::orEnglish(this).update());
}

QCoro::Task<std::optional<ChangeAvatarResult>>
ChangeAvatarSideSheet::show(QWidget* context, ProviderContainer& container,
                            std::optional<QString> currentId, std::optional<QString> currentPath,
                            std::optional<BotProfileType> profileType) {
    auto* sheet = new ChangeAvatarSideSheet(
        container, ChangeAvatarArgs{std::move(currentPath), std::move(currentId), profileType});
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    const double width = ScreenSizeUtil::getScreenWidth(context) * (desktop ? 0.3 : 1.0);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, RightSheetOptions{.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return sheetResult<ChangeAvatarResult>(result);
}

ChangeAvatarNotifier& ChangeAvatarSideSheet::notifier() const {
    return container_.read(changeAvatarProvider(args_));
}

QList<QWidget*> ChangeAvatarSideSheet::avatarTiles() const {
    QList<QWidget*> tiles;
    for (QWidget* tile : grid_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (tile->property("avatarId").isValid() && !tile->isHidden()) {
            tiles.append(tile);
        }
    }
    return tiles;
}

void ChangeAvatarSideSheet::onState(const ChangeAvatarState& previous,
                                    const ChangeAvatarState& state) {
    rebuildCustomTile();
    rebuildAvatars();
    if (state.canUpdate()) {
        update_->setOnPressed([this] { onUpdate(); });
    } else {
        update_->clearOnPressed();
    }
    if (state.error && state.error != previous.error) {
        const QString message = state.error->kind == AvatarError::Kind::pickFailed
                                    ? AppLocalizations::orEnglish(this).failed_to_select_image()
                                    : state.error->message;
        AppToast::show(message, {.isError = true});
        notifier().clearError();
    }
}

void ChangeAvatarSideSheet::rebuildCustomTile() {
    QLayout* hostLayout = customHost_->layout();
    while (QLayoutItem* item = hostLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const bool active = state_.activeSource == AvatarSource::custom;
    auto* tile = new AvatarTile(84, [this] {
        QCoro::Task<void> picking = notifier().pickAndUploadCustom();
        Q_UNUSED(picking);
    });
    tile->setObjectName(QStringLiteral("customAvatarTile"));
    tile->setMarked(active, active && !state_.isUploading);
    QWidget* visual = state_.customPath ? buildAvatarVisual(container_, *state_.customPath, 80,
                                                            state_.pickedLocalPath)
                                        : nullptr;
    if (visual) {
        visual->setObjectName(QStringLiteral("customAvatarImage"));
        if (state_.isUploading) {
            auto* faded = new QGraphicsOpacityEffect(visual);
            faded->setOpacity(0.4);
            visual->setGraphicsEffect(faded);
        }
        placeCentered(tile, visual);
    } else {
        const AppThemeData& theme = ThemeController::themeOf(this);
        auto* camera = new CommonSvg(QStringLiteral("assets/svgs/camera_plus_icon.svg"), 32, 32,
                                     theme.isDark() ? theme.colorScheme.onSurface : QColor());
        camera->setObjectName(QStringLiteral("customAvatarCamera"));
        placeCentered(tile, camera);
    }
    if (state_.isUploading) {
        auto* spinner = new AppLoadingIndicator(24, 2.4);
        spinner->setObjectName(QStringLiteral("customAvatarUploading"));
        placeCentered(tile, spinner);
    }
    if (active && !state_.isUploading) {
        placeBadge(tile, 22);
    }
    customHost_->layout()->addWidget(tile);
    static_cast<QHBoxLayout*>(customHost_->layout())->addStretch();
    customTile_ = tile;
}

void ChangeAvatarSideSheet::rebuildAvatars() {
    QLayout* layout = grid_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!avatars_.hasValue()) {
        if (avatars_.isLoading()) {
            layout->addWidget(AppLoadingIndicator::centered(24));
        }
        return;
    }
    for (const AiAvatar& avatar : avatars_.value()) {
        const QString id = avatar.id;
        const QString url = avatar.url;
        auto* tile = new AvatarTile(60, [this, url, id] { notifier().selectPredefined(url, id); });
        tile->setObjectName(QStringLiteral("avatarTile_") + id);
        tile->setProperty("avatarId", id);
        const bool chosen =
            state_.activeSource == AvatarSource::predefined && state_.predefinedId == id;
        tile->setMarked(chosen, chosen);
        if (QWidget* visual = buildAvatarVisual(container_, url, 40, std::nullopt)) {
            placeCentered(tile, visual);
        }
        if (chosen) {
            placeBadge(tile, 18);
        }
        layout->addWidget(tile);
    }
}

void ChangeAvatarSideSheet::onUpdate() {
    const std::optional<QString> id = state_.chosenId();
    if (!id) {
        return;
    }
    const bool custom = state_.activeSource == AvatarSource::custom;
    const ChangeAvatarResult result{
        *id, custom ? BotProfileType::attachment : BotProfileType::avatar,
        (custom ? state_.customPath : state_.predefinedUrl).value_or(QString())};
    closeAiBehaviorSheet(this, QVariant::fromValue(result));
}

void ChangeAvatarSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && header_) {
        header_->setTitle(AppLocalizations::orEnglish(this).ai_avatar_change_title());
        update_->setText(AppLocalizations::orEnglish(this).update());
    }
    QWidget::changeEvent(event);
}
