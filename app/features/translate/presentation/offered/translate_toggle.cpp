/*
 * Draws an icon and a label that act together as one button. The whole widget handles the mouse
 * and keyboard, and either way a tap runs a copy of the callback. The toggle does not flip itself
 * on a tap: the owner changes its own state and calls setShowingSource. Both that call and a
 * language change go through retranslate, which picks the wording from the current flag.
 */
#include "features/translate/presentation/offered/translate_toggle.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

TranslateToggle::TranslateToggle(bool showingSource, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), showingSource_(showingSource), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("translateToggle"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the toggle so that the keys work on it, while a click does not take focus from
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(QStringLiteral("button"));
    const QColor accent = appColors(this).accent;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    auto* icon =
        new CommonSvg(QStringLiteral("assets/svgs/translate_icon.svg"), 12, 12, accent, this);
    // The toggle takes the clicks, not its parts.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("translateToggleText"));
    applyTextStyle(label_, appTextTheme(label_).labelSmall);
    label_->setStyleSheet(QStringLiteral("color:%1;").arg(accent.name()));
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
    // Takes up the spare width, keeping the icon and label together at the leading edge.
    row->addStretch(1);
    // Must come after label_ is created, since it writes the text into it.
    retranslate();
}

void TranslateToggle::setShowingSource(bool showingSource) {
    if (showingSource_ != showingSource) {
        showingSource_ = showingSource;
        retranslate();
    }
}

QString TranslateToggle::text() const {
    return label_->text();
}

void TranslateToggle::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the widget, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        // A copy: the tap may rebuild the view that owns this toggle.
        const std::function<void()> tap = onTap_;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TranslateToggle::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && onTap_) {
        // Copied for the same reason as in mouseReleaseEvent: the callback may destroy this
        // toggle, and onTap_ with it, while it is still running.
        const std::function<void()> tap = onTap_;
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TranslateToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event when the installed translators change, so the wording follows the app
    // language without a rebuild.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void TranslateToggle::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString& text =
        showingSource_ ? texts.bubble_show_translated_text() : texts.bubble_show_original_text();
    label_->setText(text);
    // The accessible name changes along with the label, so a screen reader announces what is on
    // screen.
    setAccessibleName(text);
}
