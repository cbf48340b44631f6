/*
 * Builds the sheet that asks the user to confirm a disconnect: a warning banner, the caller's
 * widgets in a scroll area, a check box and a confirm button. Ticking the box changes the
 * provider's state; the listener copies that into the sheet and calls refresh, which sets the tick
 * and decides whether the button has a handler. Texts, fonts and colours that depend on language
 * or theme are set apart from this in retranslate, which runs once at construction and again on
 * either change.
 */
#include "common_widget/admin/api_disconnect_sheet.h"

#include "common_widget/admin/api_disconnect_ack_provider.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/view_insets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

const NotifierProvider<ApiDisconnectAckNotifier>
    apiDisconnectAckProvider({.name = "apiDisconnectAck", .autoDispose = true});

namespace {

constexpr QRgb kDisconnectRed = 0xFFEF4444;
constexpr QRgb kWarningFill = 0xFFFFDEDF;

// The dashed red banner over the consequences.
class DisconnectWarningBanner : public QWidget {
public:
    // The layout makes the label a child of the banner, while the sheet keeps its own pointer to
    // set text, font and colour later.
    explicit DisconnectWarningBanner(QLabel* text) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto* disc = new QWidget;
        disc->setFixedSize(30, 30);
        auto* discLayout = new QVBoxLayout(disc);
        discLayout->setContentsMargins(7, 7, 7, 7);
        discLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 16, 16,
                                            QColor::fromRgba(kDisconnectRed)));
        disc->setObjectName(QStringLiteral("disconnectWarningDisc"));
        row->addWidget(disc, 0, Qt::AlignVCenter);
        row->addWidget(text, 1);
        disc_ = disc;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moving in by half a pixel centres a line one pixel wide on the pixel row, so
        // antialiasing does not smear it over two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kWarningFill));
        p.drawRoundedRect(r, 4, 4);
        DottedBorderPainter::paintOutline(p, r, QColor::fromRgba(kDisconnectRed), 1, 4, 4, 3);
        QColor circle = QColor::fromRgba(kDisconnectRed);
        circle.setAlphaF(0.25);
        p.setBrush(circle);
        // The disc child paints no circle itself; its geometry, already in banner coordinates,
        // places this one behind the icon. The disc's side of 30 less two margins of 7 leaves 16
        // for the icon.
        p.drawEllipse(QRectF(disc_->geometry()));
    }

private:
    QWidget* disc_ = nullptr;
};

} // namespace

ApiDisconnectSheet::ApiDisconnectSheet(ProviderContainer& container, QList<QWidget*> children,
                                       std::function<void()> onConfirm, bool isLoading,
                                       QWidget* parent)
    : QWidget(parent), container_(container), onConfirm_(std::move(onConfirm)),
      loading_(isLoading) {
    const QMargins safe = ViewInsets::instance().safeArea();
    auto* column = new QVBoxLayout(this);
    // The safe area is added to the sheet's own margins: a bottom inset of 34 gives 54.
    column->setContentsMargins(24 + safe.left(), 12 + safe.top(), 16 + safe.right(),
                               20 + safe.bottom());
    column->setSpacing(0);

    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    close->setIconSize(20);
    close->setBoxSize(QSizeF(28, 28));
    close->setCircular(true);
    close->setOnTap([this] {
        // Looked up at tap time, so a handler given through setOnClose after construction still
        // takes precedence over popping the navigator.
        if (onClose_) {
            onClose_();
        } else if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    close_ = close;
    column->addWidget(close, 0, Qt::AlignRight);
    column->addSpacing(12);

    warning_ = new QLabel;
    warning_->setWordWrap(true);
    column->addWidget(new DisconnectWarningBanner(warning_));
    column->addSpacing(16);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    for (QWidget* child : children) {
        bodyLayout->addWidget(child);
    }
    bodyLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // Must follow setWidget, which turns background filling on for the widget it is given. With
    // both fills off, what lies behind the scroll area shows through.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The stretch gives spare height to the scroll area, so long content scrolls while the check
    // box and button keep their place below it.
    column->addWidget(scroll, 1);
    column->addSpacing(12);

    ackLabel_ = new QLabel;
    // The callback flips the provider's state and leaves the box alone; the tick follows when the
    // listener below runs refresh.
    ack_ = new CommonCheckBox(
        false, [this] { container_.read(apiDisconnectAckProvider).toggle(); }, ackLabel_);
    column->addWidget(ack_, 0, Qt::AlignLeft);
    column->addSpacing(12);

    confirm_ = new CommonButton;
    confirm_->setButtonWidth(163);
    confirm_->setButtonHeight(46);
    confirm_->setBgColor(QColor::fromRgba(kDisconnectRed));
    confirm_->setTextColor(Qt::white);
    confirm_->setFontSize(16);
    column->addWidget(confirm_, 0, Qt::AlignRight);

    // Registered after ack_ and confirm_ are made, because the listener calls refresh, which uses
    // both.
    container_.listen(
        apiDisconnectAckProvider, this,
        [this](const bool& acknowledged) {
            acknowledged_ = acknowledged;
            refresh();
        },
        true);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { retranslate(); });
    retranslate();
    refresh();
}

ApiDisconnectSheet::~ApiDisconnectSheet() = default;

void ApiDisconnectSheet::setIsLoading(bool loading) {
    loading_ = loading;
    refresh();
}

void ApiDisconnectSheet::setOnClose(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
}

void ApiDisconnectSheet::refresh() {
    ack_->setValue(acknowledged_);
    confirm_->setIsLoading(loading_);
    // The button has a handler only while the box is ticked and nothing is loading. Setting
    // loading on a ticked sheet removes it; setting loading off brings it back without a new tick.
    if (acknowledged_ && !loading_) {
        confirm_->setOnPressed([this] {
            // Calling an empty std::function throws, so a sheet made without a confirm handler
            // does nothing here.
            if (onConfirm_) {
                onConfirm_();
            }
        });
    } else {
        confirm_->clearOnPressed();
    }
}

// Also serves theme changes, since the font, the close icon's colour and the texts are all set
// here. It can run any number of times, as each call overwrites the earlier values.
void ApiDisconnectSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    warning_->setText(texts.widgetTexts().ai_api_decommissioning_warnings());
    warning_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.0}));
    QPalette palette = warning_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kDisconnectRed));
    warning_->setPalette(palette);
    ackLabel_->setText(texts.widgetTexts().i_understand());
    confirm_->setText(texts.confirm());
    close_->setAccessibleName(texts.close());
    // The cast holds because the constructor stores an InkIconButton in close_; putting another
    // kind of widget there would break it.
    static_cast<InkIconButton*>(close_)->setIconColor(theme.colorScheme.onSurface);
}

void ApiDisconnectSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
