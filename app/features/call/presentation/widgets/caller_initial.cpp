/*
 * Shows a caller's picture with a painted initial as its fallback. CallerInitial builds the avatar
 * and hands it a CallerInitialDisc, which reads the owner's settings and initial each time it
 * paints. Nothing is cached in the disc, so a repaint is enough to bring it up to date.
 */
#include "features/call/presentation/widgets/caller_initial.h"

#include "common_widget/images/common_cached_avatar.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

QString firstGraphemeOf(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The boundary is counted in UTF-16 units, so a letter with combining marks or a surrogate
    // pair stays whole. Without a usable boundary one unit is taken.
    const qsizetype end = finder.toNextBoundary();
    return end <= 0 ? text.left(1) : text.left(end);
}

} // namespace

// The initial disc drawn under (and instead of) the picture.
class CallerInitialDisc : public QWidget {
public:
    explicit CallerInitialDisc(CallerInitial* owner) : owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override {
        const int side = qCeil(owner_->settings_.size);
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& settings = owner_->settings_;
        const auto& colors = appColors(this);
        const qreal side = settings.size;
        // The disc is centred in the widget. A ringed one is inset by 1 because the 2-wide pen
        // straddles the path: at size 48 the ellipse is 46 across and the ring's outer edge lands
        // on 48.
        QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
        painter.setBrush(colors.brandTintBg);
        if (settings.ringed) {
            painter.setPen(QPen(colors.avatarRing, 2));
            disc.adjust(1, 1, -1, -1);
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawEllipse(disc);
        QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 500, 1.0});
        // QFont does not accept a pixel size of zero or less, so tiny settings are raised to 1.
        font.setPixelSize(std::max(1, qRound(settings.fontSize)));
        painter.setFont(font);
        painter.setPen(colors.accent);
        painter.drawText(disc, Qt::AlignCenter, owner_->initial());
    }

private:
    CallerInitial* owner_;
};

CallerInitial::CallerInitial(ProviderContainer& container, Settings settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
    // The parameter has been moved from by now, so the values are read from settings_.
    const QString url = settings_.imageUrl.trimmed();
    avatar_ = new CommonCachedAvatar(container, url, settings_.size / 2, settings_.name, this);
    avatar_->setBackgroundColor(appColors(this).brandTintBg);
    disc_ = new CallerInitialDisc(this);
    avatar_->setFallback(disc_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(avatar_);
    setFixedSize(sizeHint());
}

QString CallerInitial::initialOf(const QString& name, const QString& fallbackText) {
    // Names are trimmed first: " anna" gives "A", while "+49 30" starts with no letter and gives
    // the fallback's first character, which keeps its case. A blank name does the same.
    const QString fallback = firstGraphemeOf(fallbackText.trimmed());
    const QString first = firstGraphemeOf(name.trimmed());
    if (first.isEmpty()) {
        return fallback;
    }
    static const QRegularExpression letter(QStringLiteral("^\\p{L}"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return letter.match(first).hasMatch() ? first.toUpper() : fallback;
}

QString CallerInitial::initial() const {
    return initialOf(settings_.name, AppLocalizations::orEnglish(this).unknown_caller());
}

QString CallerInitial::pictureUrl() const {
    return avatar_->fullUrl();
}

QSize CallerInitial::sizeHint() const {
    // Rounded up so a fractional size is not cut off: 47.5 gives a 48 pixel box.
    const int side = qCeil(settings_.size);
    return {side, side};
}

void CallerInitial::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The fallback initial comes from the translated "unknown caller" text, so a language
        // change can alter it.
        disc_->update();
    }
    QWidget::changeEvent(event);
}
