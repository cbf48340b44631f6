/*
 * Provides the two views around a clear: one with an endless progress bar, and one that shows the
 * freed size and then calls back after a delay. The progress view holds no timing of its own; its
 * bar animates only while shown. The success view starts a single-shot timer at the end of its
 * constructor and cancels it on destruction if it is still pending. Both refresh their texts on a
 * language change, and the success view also on a theme change.
 */
#include "features/storage/presentation/widgets/storage_clear_views.h"

#include "common_widget/common_svg.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/async/real_time_source.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// An indeterminate bar: a third of the track sweeping across it.
class StorageIndeterminateBar : public QWidget {
public:
    explicit StorageIndeterminateBar(QWidget* parent) : QWidget(parent) {
        setFixedSize(260, 6);
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(1200);
        // A loop count of -1 repeats the 1.2 s sweep until the animation is stopped.
        animation_->setLoopCount(-1);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    // Tying the animation to visibility avoids repaints for a hidden bar. Each time it is shown
    // again, the sweep starts from the left.
    void showEvent(QShowEvent*) override { animation_->start(); }
    void hideEvent(QHideEvent*) override { animation_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setBrush(storageTrackColor(theme));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        const double t = animation_->currentValue().toDouble();
        const double span = width() / 3.0;
        // The segment starts and ends fully outside the track, so the jump between loops is not
        // seen. With a width of 260 the span is about 86.7: left is -86.7 at t = 0, 86.7 (centred)
        // at 0.5 and 260 at 1.
        const double left = -span + t * (width() + span);
        painter.setClipRect(rect());
        painter.setBrush(theme.colors.accent);
        painter.drawRoundedRect(QRectF(left, 0, span, height()), 3, 3);
    }

private:
    QVariantAnimation* animation_;
};

// Text and colour are left to the caller; the given parent owns the label.
QLabel* storageViewText(int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(parent);
    AppFonts::apply(*label, pixelSize, weight);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

StorageClearProgressView::StorageClearProgressView(QWidget* parent)
    : QWidget(parent), label_(storageViewText(14, QFont::Normal, this)) {
    setObjectName(QStringLiteral("storageClearProgressView"));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(new CommonSvg(QStringLiteral("assets/svgs/storage_cleaning_illustration.svg"),
                                    180, 140, QColor(), this),
                      0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(new StorageIndeterminateBar(this), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(label_);
    column->addStretch();
    label_->setText(AppLocalizations::orEnglish(this).storageTexts().storage_cleaning_data());
}

void StorageClearProgressView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        label_->setText(AppLocalizations::orEnglish(this).storageTexts().storage_cleaning_data());
    }
    QWidget::changeEvent(event);
}

// Without a time source the shared real one is used. A source passed in must outlive the view,
// because time_ is a reference that the destructor may still use.
StorageClearSuccessView::StorageClearSuccessView(qint64 freedBytes, std::function<void()> onDone,
                                                 TimeSource* timeSource, QWidget* parent)
    : QWidget(parent), freedBytes_(freedBytes), onDone_(std::move(onDone)),
      time_(timeSource ? *timeSource : RealTimeSource::instance()),
      title_(storageViewText(28, QFont::Bold, this)),
      message_(storageViewText(14, QFont::Normal, this)) {
    setObjectName(QStringLiteral("storageClearSuccessView"));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* picture = new QLabel(this);
    QImageReader reader(
        AssetResolver::resolve(QStringLiteral("assets/images/storage_cleared_success.png")));
    const QSize source = reader.size();
    // If the size cannot be read, the picture label stays empty and the rest of the view works as
    // usual.
    if (source.isValid()) {
        // Scaled to 440 pixels wide with the proportions kept: a 600 by 300 source becomes 440 by
        // 220. A QSize of width 0 still counts as valid, so the divisor is held at 1 or more.
        reader.setScaledSize(QSize(440, source.height() * 440 / std::max(1, source.width())));
        QPixmap pixmap = QPixmap::fromImage(reader.read());
        // At a ratio of 2 the 440 pixels take up 220 logical units, which keeps the picture sharp
        // on high-density screens.
        pixmap.setDevicePixelRatio(2);
        picture->setPixmap(pixmap);
    }
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(title_);
    column->addSpacing(10);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addStretch();
    retranslate();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { retranslate(); });
    // The view owns the timer: once it is destroyed the callback never runs.
    timer_ = time_.singleShot(kShownMs, this, [this] {
        // Zero means that no timer is pending. It is set before the callback, so the destructor
        // does not cancel a timer that has already fired.
        timer_ = 0;
        if (onDone_) {
            onDone_();
        }
    });
}

StorageClearSuccessView::~StorageClearSuccessView() {
    // A view closed before the delay is over still has its timer pending.
    if (timer_ != 0) {
        time_.cancel(timer_);
    }
}

QString StorageClearSuccessView::messageText() const {
    return message_->text();
}

// Sets colours as well as texts, which is why the theme signal is connected to it too.
void StorageClearSuccessView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setText(texts.storageTexts().storage_successfully());
    // A copy of the palette is changed and set back, so the title's other colour roles are kept.
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, theme.isDark()
                                                    ? theme.colorScheme.onSurface
                                                    : QColor::fromRgba(kStorageSuccessTitle));
    title_->setPalette(titlePalette);
    // The size is formatted anew from freedBytes_ each time, since the placeholder is gone once
    // the message has been filled in.
    message_->setText(
        QString(texts.storageTexts().storage_cleared_message())
            .replace(QStringLiteral("{size}"), UtilFileSizeFormatter::format(freedBytes_)));
    applyTextColor(message_, AppTextColorRole::mutedText);
}

void StorageClearSuccessView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
