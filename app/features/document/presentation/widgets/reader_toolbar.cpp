/*
 * Provides the painted toolbar row, its icon button and a ready-made bar that holds just the zoom
 * controls. Controls sit in one horizontal layout in the order they are added, and flexible spaces
 * push later ones to the right. Colours are looked up while painting, so a theme or palette change
 * needs no more than a repaint, whereas translated names are set again on a language change.
 */
#include "features/document/presentation/widgets/reader_toolbar.h"

#include "features/document/presentation/widgets/pdf_viewer_toolbar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

ReaderToolbar::ReaderToolbar(const QList<QWidget*>& controls, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(48);
    setAccessibleName(AppLocalizations::orEnglish(this).documentTexts().document_reader_toolbar());
    // update() has several overloads; qOverload picks the one without arguments, which fits a
    // signal used only as a trigger.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
    row_ = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top one, which leaves room for the divider
    // painted along the lower edge.
    row_->setContentsMargins(8, 4, 8, 5);
    row_->setSpacing(4);
    for (QWidget* control : controls) {
        if (control) {
            addControl(control);
        } else {
            addFlexibleSpace();
        }
    }
}

void ReaderToolbar::addControl(QWidget* control) {
    // Adding to the layout also makes the control a child of this toolbar, so one created without
    // a parent is owned from here on.
    row_->addWidget(control, 0, Qt::AlignVCenter);
}

void ReaderToolbar::addFlexibleSpace() {
    row_->addStretch(1);
}

void ReaderToolbar::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.dividerColor);
}

void ReaderToolbar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    } else if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(
            AppLocalizations::orEnglish(this).documentTexts().document_reader_toolbar());
    }
    QWidget::changeEvent(event);
}

ReaderToolbarButton::ReaderToolbarButton(const QString& iconPath, const QString& tooltip,
                                         std::function<void()> action, QWidget* parent)
    : InkIconButton(iconPath, tooltip, parent) {
    setIconSize(20);
    setBoxSize(QSizeF(32, 32));
    setCornerRadius(6);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(32, 32);
    // The handler reads action_ at tap time, so setAction() can swap the action without connecting
    // again.
    setOnTap([this] {
        if (action_) {
            action_();
        }
    });
    setAction(std::move(action));
}

void ReaderToolbarButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(bool(action_));
}

QColor ReaderToolbarButton::iconTint() const {
    // The base paints the theme's disabled colour instead while disabled.
    return ThemeController::themeOf(this).colors.mutedText;
}

DocumentZoomBar::DocumentZoomBar(ProviderContainer& container, QWidget* parent)
    : ReaderToolbar({}, parent) {
    controls_ = new DocumentZoomControls(container, QString(), this);
    addFlexibleSpace();
    addControl(controls_);
    // Fills in the reset button's name, which was passed as an empty string above.
    retranslate();
}

void DocumentZoomBar::retranslate() {
    controls_->setFitLabel(AppLocalizations::orEnglish(this).documentTexts().reset_zoom());
}

void DocumentZoomBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    ReaderToolbar::changeEvent(event);
}
