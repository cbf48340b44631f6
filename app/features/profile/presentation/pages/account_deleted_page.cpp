/*
 * Lays out a centred, scrolling warning with a login button, and floats a hand-painted language
 * pill over its top right corner. The page holds a localization scope of its own. A tap on the
 * pill only switches that scope's locale; the LanguageChange event that follows reaches
 * changeEvent(), and retranslate() refills the texts from the scope. The widgets are built with
 * empty texts, so the constructor has to end with retranslate(). Widths, wrapped heights and the
 * place of the pill depend on the page size and are set in resizeEvent().
 */
#include "features/profile/presentation/pages/account_deleted_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/profile/presentation/widgets/deletion_warning_frame.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/profile_texts.h"
#include "shared/theme/text_look.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kTogglePillGrey = 0xFFE5E7EB;

// The 64 × 28 pill: "MY" and the Myanmar flag, or the English flag and "EN".
class LanguagePill : public QWidget {
public:
    explicit LanguagePill(QWidget* parent) : QWidget(parent) { setFixedSize(64, 28); }
    // The pill is painted by hand, so a new state shows only after the update() here.
    void setMyanmar(bool myanmar) {
        myanmar_ = myanmar;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(kTogglePillGrey));
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        // Two 26 × 20 halves fill the 64 × 28 pill with 4 px gaps: 4 + 26 + 4 + 26 + 4 = 64 across
        // and 4 + 20 + 4 = 28 down. The flag's half loses 3 px on each side, which leaves it 20 ×
        // 20.
        const QRectF left(4, 4, 26, 20);
        const QRectF right(34, 4, 26, 20);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor(0xFF111827));
        if (myanmar_) {
            painter.drawText(left, Qt::AlignCenter, QStringLiteral("MY"));
            CommonSvg::paint(painter, right.adjusted(3, 0, -3, 0),
                             QStringLiteral("assets/svgs/my_language_icon.svg"));
        } else {
            CommonSvg::paint(painter, left.adjusted(3, 0, -3, 0),
                             QStringLiteral("assets/svgs/eng_language_icon.svg"));
            painter.drawText(right, Qt::AlignCenter, QStringLiteral("EN"));
        }
    }

private:
    bool myanmar_ = false;
};

} // namespace

AccountDeletedPage::AccountDeletedPage(ProviderContainer& container, QString retainedUntil,
                                       QWidget* parent)
    : QWidget(parent), container_(container), retainedUntil_(std::move(retainedUntil)),
      scope_(new AppLocalizationsScope(this, AppLocalizationsScope::Kind::Local)) {
    setObjectName(QStringLiteral("accountDeletedPage"));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the body grow to the height of the viewport, so that the stretches above and below its
    // content can centre it. A body taller than the viewport scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 48, 24, 48);
    bodyColumn->setSpacing(24);
    bodyColumn->addStretch(1);
    bodyColumn->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/quorvane_half_icon.svg"), 200, 200), 0,
        Qt::AlignHCenter);
    // Holds the warning frame and the retention text at one shared width, which resizeEvent()
    // fixes.
    block_ = new QWidget(body);
    auto* blockColumn = new QVBoxLayout(block_);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(16);
    auto* frame = new DeletionWarningFrame(block_);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(16, 14, 16, 14);
    frameRow->setSpacing(10);
    frameRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/danger_icon.svg"), 22, 22,
                                      QColor(DeletionWarningFrame::kRed)));
    banner_ = new QLabel(frame);
    banner_->setObjectName(QStringLiteral("accountDeletedBanner"));
    banner_->setWordWrap(true);
    applyTextStyle(banner_, appTextTheme(this).bodyLargeSemiBold);
    banner_->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(DeletionWarningFrame::kRed).name(QColor::HexArgb)));
    frameRow->addWidget(banner_, 1);
    blockColumn->addWidget(frame);
    retention_ = new QLabel(block_);
    retention_->setObjectName(QStringLiteral("accountDeletedRetention"));
    retention_->setWordWrap(true);
    retention_->setAlignment(Qt::AlignHCenter);
    applyTextStyle(retention_, appTextTheme(this).bodyMedium);
    blockColumn->addWidget(retention_);
    bodyColumn->addWidget(block_, 0, Qt::AlignHCenter);
    login_ = new CommonButton(QString(), body);
    login_->setObjectName(QStringLiteral("accountDeletedLoginNow"));
    login_->setButtonWidth(130);
    login_->setButtonHeight(50);
    // Nothing waits for the logout: a QCoro task starts when it is called and runs on after its
    // Task object is gone.
    login_->setOnPressed([this] {
        // The ordinary logout: the session scope is reset, back to the sign-in screen.
        QCoro::Task<void> signingOut = container_.read(authControllerProvider).logout();
        Q_UNUSED(signingOut);
    });
    bodyColumn->addWidget(login_, 0, Qt::AlignHCenter);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll);

    // The pill's well is a child of the page but in no layout, so resizeEvent() has to place it.
    // raise() keeps it above the scroll area, which covers the whole page.
    togglePill_ = new LanguagePill(nullptr);
    toggle_ = new CommonInkWell(
        togglePill_, [this] { toggleLanguage(); }, this);
    toggle_->setObjectName(QStringLiteral("accountDeletedLanguageToggle"));
    toggle_->setBorderRadius(14);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->raise();
    // Starts in the application's language; the toggle changes this page only. Set once the
    // page is built: the change is announced to every window, this page among them.
    const AppLocalizations* application = AppLocalizations::of(parent);
    // Without localizations above the page it starts in English, as it does for an application
    // language other than Myanmar.
    scope_->setLocale(application && isMyanmar(*application) ? AppLocale::myanmar()
                                                             : AppLocale::english());
    // Fills the texts here without counting on setLocale() to have sent a LanguageChange.
    retranslate();
}

QString AccountDeletedPage::pageLanguage() const {
    return scope_->locale().languageCode;
}

void AccountDeletedPage::toggleLanguage() {
    // Any language other than "my" switches to Myanmar. No text is touched here: that is left to
    // changeEvent().
    scope_->setLocale(pageLanguage() == QLatin1String("my") ? AppLocale::english()
                                                            : AppLocale::myanmar());
}

void AccountDeletedPage::retranslate() {
    if (block_ && block_->width() > 0) {
        // Queued so that the height is measured after the new text is set further down: the other
        // language may wrap to a different number of lines at the same width. With the page as
        // context, the call is dropped if the page is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] { retention_->setMinimumHeight(retention_->heightForWidth(block_->width())); },
            Qt::QueuedConnection);
    }
    // Read from the page's own scope; the application's catalogue could be in the other language.
    const AppLocalizations& catalogue = scope_->localizations();
    const ProfileTexts& texts = catalogue.profileTexts();
    banner_->setText(texts.profile_account_deleted_banner());
    retention_->setText(texts.profile_account_deleted_retained().arg(retainedUntil_));
    login_->setText(texts.profile_login_now());
    login_->setAccessibleName(texts.profile_login_now());
    const bool myanmar = pageLanguage() == QLatin1String("my");
    // The cast holds because the constructor puts nothing but a LanguagePill into togglePill_.
    // LanguagePill is local to this file, so the header can only name it as a QWidget.
    static_cast<LanguagePill*>(togglePill_)->setMyanmar(myanmar);
    // The pill draws its letters itself and has no label to read out, so the accessible name
    // carries the current language too.
    toggle_->setAccessibleName(texts.profile_page_language_toggle() + QStringLiteral(": ") +
                               (myanmar ? QStringLiteral("MY") : QStringLiteral("EN")));
}

void AccountDeletedPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void AccountDeletedPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 40 % of the page but at least 280 px: a page 1000 px wide gives 400, one of 500 gives 280
    // instead of 200. The minimum applies below 700 px.
    const int blockWidth = std::max(280, int(width() * 0.4));
    block_->setFixedWidth(blockWidth);
    // Centred in the column, the wrapped texts get the height their width needs.
    retention_->setMinimumHeight(retention_->heightForWidth(blockWidth));
    // The banner is narrower than the block by 64 px: the frame's side margins (16 + 16), the icon
    // (22) and the spacing (10). Change this number together with the frame's layout in the
    // constructor.
    banner_->setMinimumHeight(banner_->heightForWidth(blockWidth - 64));
    toggle_->adjustSize();
    // Keeps the pill 24 px from the top and right edges. It must follow adjustSize(), since the
    // position is worked out from the final width.
    toggle_->move(width() - toggle_->width() - 24, 24);
}
