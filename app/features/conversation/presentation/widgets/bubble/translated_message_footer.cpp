/*
 * Builds the strip under a translated message: a divider, a button that switches between original
 * and translation, and a globe at the far end. The constructor picks the controls from the pending
 * flag and the callbacks it is given, then leaves the wording to retranslate, which runs again on
 * each language change. A click only runs the caller's callback; the footer does not change its
 * own label in response.
 */
#include "features/conversation/presentation/widgets/bubble/translated_message_footer.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "l10n/texts/translate_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TranslatedMessageFooter::TranslatedMessageFooter(bool showingOriginal,
                                                 std::function<void()> onToggle,
                                                 std::function<void()> onChangeLanguage,
                                                 bool pending, QWidget* parent)
    : QWidget(parent), showingOriginal_(showingOriginal), pending_(pending) {
    setObjectName(QStringLiteral("translatedMessageFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(appColors(this).divider.name()));
    column->addWidget(divider);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(QStringLiteral("translationToggle"));
    toggle_->setFlat(true);
    // While a translation is pending the button is disabled and emits no clicks, so it serves as a
    // status label.
    toggle_->setEnabled(!pending);
    toggle_->setCursor(pending ? Qt::ArrowCursor : Qt::PointingHandCursor);
    toggle_->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:none;font-size:10px;text-align:left;}")
            .arg(appColors(this).accent.name()));
    // Calling an empty std::function throws, so a missing callback gets no connection. The lambda
    // keeps its own copy because the parameter ends with the constructor.
    if (onToggle) {
        connect(toggle_, &QPushButton::clicked, this, [onToggle] { onToggle(); });
    }
    row->addWidget(toggle_);
    row->addStretch(1);
    // The globe changes the language only when asked for and nothing is being translated;
    // otherwise it is a plain mark.
    const QColor globeColor = appColors(this).mutedText;
    // Created without a parent; both branches below must give it one, which then owns it.
    auto* globeIcon =
        new CommonSvg(QStringLiteral("assets/svgs/globe_icon.svg"), 14, 14, globeColor);
    if (onChangeLanguage && !pending) {
        auto* globe = new QPushButton(this);
        globe->setObjectName(QStringLiteral("translationLanguage"));
        globe->setFlat(true);
        // Twice the icon's width: the stretch pushes the 14 px icon to the right, and the 14 px
        // left of it take clicks too.
        globe->setFixedSize(28, 14);
        globe->setCursor(Qt::PointingHandCursor);
        globe->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        auto* globeRow = new QHBoxLayout(globe);
        globeRow->setContentsMargins(0, 0, 0, 0);
        globeRow->addStretch(1);
        globeIcon->setParent(globe);
        // Presses on the icon go to the button beneath it.
        globeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        globeRow->addWidget(globeIcon);
        connect(globe, &QPushButton::clicked, this, [onChangeLanguage] { onChangeLanguage(); });
        row->addWidget(globe);
        // Set in this branch alone, so retranslate has to test it before use.
        language_ = globe;
    } else {
        globeIcon->setParent(this);
        globeIcon->setObjectName(QStringLiteral("translationGlobe"));
        row->addWidget(globeIcon);
    }
    column->addLayout(row);
    // Has to come after the controls exist, since it writes to toggle_ and, if there is one, to
    // language_.
    retranslate();
}

QString TranslatedMessageFooter::toggleText() const {
    return toggle_->text();
}

void TranslatedMessageFooter::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Pending wins over the other flag. Otherwise the label names what a click asks for, not what
    // is on show: with the original showing, it offers the translated text.
    toggle_->setText(pending_           ? texts.conversationTexts().bubble_translating()
                     : showingOriginal_ ? texts.bubble_show_translated_text()
                                        : texts.bubble_show_original_text());
    if (language_) {
        // A bare globe says nothing to a screen reader.
        const QString name = texts.translateTexts().translate_to_language();
        language_->setAccessibleName(name);
        language_->setToolTip(name);
    }
}

void TranslatedMessageFooter::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Without this the label and the globe's name would stay in the language the footer was built
    // in.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
