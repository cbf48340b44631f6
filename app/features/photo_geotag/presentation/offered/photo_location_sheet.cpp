/*
 * Builds and shows the panel for a photo's location: a map, a card with the recorded place when
 * there is one, and a row with the compass and the coordinates. show picks the desktop or mobile
 * form, creates the widget and waits until the side sheet closes. The constructor builds the
 * layout once from the stamp and ends with applyColors, which changeEvent repeats after a palette
 * or style change so that the labels and the compass follow the theme.
 */
#include "features/photo_geotag/presentation/offered/photo_location_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "features/photo_geotag/presentation/providers/photo_geotag_providers.h"
#include "features/photo_geotag/presentation/widgets/compass_glyph.h"
#include "features/photo_geotag/presentation/widgets/slippy_map_view.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// PlaceTile paints its 20-pixel glyph at 12, 12, which is (44 - 20) / 2, so a new side here needs
// a new offset there to keep the glyph centred.
constexpr int kPlaceTileSide = 44;
constexpr int kCompassSide = 18;

// A square in the pale brand tint with the location glyph in the viewer's tint.
class PlaceTile : public QWidget {
public:
    explicit PlaceTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(kPlaceTileSide, kPlaceTileSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colours are looked up on every paint, so a theme change needs only a repaint here
        // and nothing from applyColors.
        painter.setBrush(appColors(this).brandTintBg);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // The accent the image viewer's chrome uses.
        CommonSvg::paint(painter, QRectF(12, 12, 20, 20),
                         QStringLiteral("assets/svgs/location_icon.svg"), appColors(this).accent);
    }
};

// A bordered box.
class PlaceCard : public QWidget {
public:
    explicit PlaceCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen is centred on its path, so the path runs half a pixel inside the edge: in
        // a card 100 wide it goes from 0.5 to 99.5 and the line fills the outermost pixels.
        // Without the inset, half the line would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

QString PhotoLocationSheet::coordinatesText(const GeoStamp& stamp) {
    return stamp.latitudeLabel() + QStringLiteral(",  ") + stamp.longitudeLabel();
}

PhotoLocationSheet::PhotoLocationSheet(ProviderContainer& container, GeoStamp stamp, bool desktop,
                                       QWidget* parent)
    : QWidget(parent), stamp_(std::move(stamp)) {
    setObjectName(QStringLiteral("photoLocationSheet"));
    auto* column = new QVBoxLayout(this);
    // On desktop the close button takes the first row, under a smaller top margin. The flag is not
    // kept, so a later change of window size does not alter the layout.
    column->setContentsMargins(16, desktop ? 8 : 16, 16, 16);
    column->setSpacing(12);
    if (desktop) {
        auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                        AppLocalizations::orEnglish(this).close(), this);
        close->setObjectName(QStringLiteral("photoLocationClose"));
        close->setThemeTinted(true);
        // The button is a child of the sheet and goes with it, so the captured pointer is valid
        // whenever a tap arrives.
        close->setOnTap([this] { Route::closeRouteOf(this); });
        column->addWidget(close, 0, Qt::AlignRight);
    }
    map_ = new SlippyMapView(container.read(mapTileClientProvider), stamp_.latitude,
                             stamp_.longitude, 16, this);
    // The map has the column's only stretch, so it takes the spare height while the other rows
    // keep theirs.
    column->addWidget(map_, 1);

    // Without a place the card and its labels are not created and their pointers stay null; the
    // same holds for placeDetail_ when the place has only a name.
    if (stamp_.place) {
        placeCard_ = new PlaceCard(this);
        placeCard_->setObjectName(QStringLiteral("photoLocationPlace"));
        auto* row = new QHBoxLayout(placeCard_);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        placeTile_ = new PlaceTile(placeCard_);
        row->addWidget(placeTile_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        placeName_ = new QLabel(stamp_.place->name, placeCard_);
        placeName_->setObjectName(QStringLiteral("photoLocationPlaceName"));
        placeName_->setWordWrap(true);
        QFont bold = placeName_->font();
        bold.setBold(true);
        placeName_->setFont(bold);
        texts->addWidget(placeName_);
        if (stamp_.place->detail) {
            placeDetail_ = new QLabel(*stamp_.place->detail, placeCard_);
            placeDetail_->setObjectName(QStringLiteral("photoLocationPlaceDetail"));
            placeDetail_->setWordWrap(true);
            texts->addWidget(placeDetail_);
        }
        row->addLayout(texts, 1);
        column->addWidget(placeCard_);
    }

    auto* coordinatesRow = new QHBoxLayout();
    coordinatesRow->setSpacing(8);
    compass_ = new CompassGlyph(kCompassSide, appColors(this).accent, this);
    coordinatesRow->addWidget(compass_);
    coordinates_ = new QLabel(coordinatesText(stamp_), this);
    coordinates_->setObjectName(QStringLiteral("photoLocationCoordinates"));
    coordinates_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont medium = coordinates_->font();
    medium.setWeight(QFont::Medium);
    coordinates_->setFont(medium);
    coordinatesRow->addWidget(coordinates_, 1);
    column->addLayout(coordinatesRow);
    applyColors();
}

// Uses compass_ and coordinates_ without a check, so it may run only once both exist; the
// constructor therefore calls it last. placeDetail_ is checked because a stamp may lack it.
void PhotoLocationSheet::applyColors() {
    const QColor accent = appColors(this).accent;
    compass_->setColor(accent);
    QPalette palette = coordinates_->palette();
    palette.setColor(QPalette::WindowText, accent);
    coordinates_->setPalette(palette);
    if (placeDetail_) {
        QPalette secondary = placeDetail_->palette();
        secondary.setColor(QPalette::WindowText,
                           ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
        placeDetail_->setPalette(secondary);
    }
}

void PhotoLocationSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // applyColors sets palettes on child widgets only, which sends no new PaletteChange to the
    // sheet, so this does not loop.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyColors();
    }
}

QCoro::Task<void> PhotoLocationSheet::show(QWidget* context, ProviderContainer& container,
                                           GeoStamp stamp) {
    auto* sheet =
        new PhotoLocationSheet(container, std::move(stamp), ScreenSizeUtil::isDesktopSize(context));
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet);
    co_await shown;
}
