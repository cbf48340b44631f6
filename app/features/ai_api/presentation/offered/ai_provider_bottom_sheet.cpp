#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

// One provider: the header (icon, name, status) and, while open, the key field and button.
class AiProviderKeyTile : public QWidget {
public:
    AiProviderKeyTile(AiProviderBottomSheet& sheet, const AiProvider& provider)
        : sheet_(sheet), key_(provider.provider) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(8);

        auto* headerRow = new QWidget;
        auto* row = new QHBoxLayout(headerRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        icon_ = new CommonSvg(provider.icon, 48, 48);
        name_ = new QLabel;
        status_ = new CommonSvg(QString(), 22, 22);
        row->addWidget(icon_);
        row->addWidget(name_, 1);
        row->addWidget(status_);
        header_ = new CommonInkWell(headerRow, [this] { sheet_.toggle(key_); });
        header_->setBorderRadius(8);
        column->addWidget(header_);

        body_ = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body_);
        bodyColumn->setContentsMargins(0, 0, 0, 4);
        bodyColumn->setSpacing(8);
        label_ = new QLabel(QStringLiteral("API Key"));
        field_ = new CommonTextField;
        field_->setMaxLines(1);
        field_->setText(sheet_.typed_.value(key_));
        QObject::connect(field_, &CommonTextField::changed, this, [this](const QString& text) {
            sheet_.typed_.insert(key_, text);
            refreshButton();
        });
        button_ = new CommonButton;
        button_->setButtonHeight(50);
        bodyColumn->addWidget(label_);
        bodyColumn->addWidget(field_);
        bodyColumn->addWidget(button_);
        column->addWidget(body_);
        // Opening and closing slide the body over 250 ms.
        slide_ = new QVariantAnimation(this);
        slide_->setDuration(250);
        slide_->setEasingCurve(QEasingCurve::InOutCubic);
        QObject::connect(slide_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& v) { body_->setMaximumHeight(v.toInt()); });
        QObject::connect(slide_, &QVariantAnimation::finished, this, [this] {
            body_->setMaximumHeight(QWIDGETSIZE_MAX);
            body_->setVisible(open_);
        });
        setProvider(provider);
    }

    const QString& key() const { return key_; }
    QWidget* header() const { return header_; }
    CommonTextField* field() const { return field_; }
    CommonButton* button() const { return button_; }
    QWidget* status() const { return status_; }

    void setProvider(const AiProvider& provider) { provider_ = provider; }

    // `animate`: a change of open or closed slides; the sheet's first build does not.
    void refresh(bool open, bool busy, bool animate) {
        const bool changed = animate && built_ && open != open_;
        open_ = open;
        busy_ = busy;
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        const AppThemeData& theme = ThemeController::themeOf(this);
        name_->setText(AiProviderLabels::localizedName(texts, key_));
        name_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
        icon_->setIconPath(provider_.icon);
        if (!provider_.isSetup) {
            status_->setIconPath(QStringLiteral("assets/svgs/link_strike_icon.svg"));
            status_->setColor(QColor::fromRgba(0xFF9E9E9E));
        } else if (open) {
            status_->setIconPath(QStringLiteral("assets/svgs/already_link_icon.svg"));
            status_->setColor(theme.colorScheme.primary);
        } else {
            status_->setIconPath(QStringLiteral("assets/svgs/check_circle_icon.svg"));
            status_->setColor(QColor());
        }
        // A key the server did not return cannot be masked; the example shows instead.
        const bool hasSavedKey = provider_.isSetup && !provider_.maskedApiKey().isEmpty();
        field_->setHintText(hasSavedKey
                                ? provider_.maskedApiKey()
                                : QString::fromLatin1(AiProviderBottomSheet::exampleKeyHint));
        label_->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
        button_->setText(provider_.isSetup ? texts.update() : texts.ai_test_key());
        if (changed) {
            slide_->stop();
            const int from = body_->isVisible() ? body_->height() : 0;
            body_->setMaximumHeight(from);
            body_->setVisible(true);
            slide_->setStartValue(from);
            slide_->setEndValue(open ? body_->sizeHint().height() : 0);
            slide_->start();
        } else if (slide_->state() != QAbstractAnimation::Running) {
            body_->setVisible(open);
        }
        built_ = true;
        refreshButton();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!open_) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ThemeController::themeOf(this).colorScheme.outline(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    void refreshButton() {
        button_->setIsLoading(busy_);
        // Blanks count: a key of blanks is the user's to send.
        if (!field_->text().isEmpty() && !busy_) {
            setOnPressedTask(*button_, [this] { return sheet_.submit(key_); });
        } else {
            button_->clearOnPressed();
        }
    }

    AiProviderBottomSheet& sheet_;
    QString key_;
    AiProvider provider_;
    bool open_ = false;
    bool busy_ = false;
    bool built_ = false;
    QVariantAnimation* slide_ = nullptr;
    CommonInkWell* header_ = nullptr;
    CommonSvg* icon_ = nullptr;
    QLabel* name_ = nullptr;
    CommonSvg* status_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* label_ = nullptr;
    CommonTextField* field_ = nullptr;
    CommonButton* button_ = nullptr;
};

AiProviderBottomSheet::AiProviderBottomSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    close_->setIconSize(20);
    close_->setBoxSize(QSizeF(28, 28));
    close_->setCircular(true);
    close_->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    column->addWidget(close_, 0, Qt::AlignRight);

    auto* list = new QWidget;
    tilesLayout_ = new QVBoxLayout(list);
    tilesLayout_->setContentsMargins(0, 0, 0, 0);
    tilesLayout_->setSpacing(8);
    tilesLayout_->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    container_.listen(
        apiKeySavedProvider, this,
        [this](const bool& saved) {
            if (!saved) {
                return;
            }
            container_.read(apiKeySavedProvider).set(false);
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        true);
    container_.listen(
        aiProvidersProvider, this,
        [this](const QList<AiProvider>& providers) {
            providers_ = providers;
            rebuildTiles();
        },
        true);
    container_.listen(
        expandedProviderIdProvider, this,
        [this](const std::optional<QString>& key) {
            expanded_ = key;
            refreshTiles();
        },
        true);
    container_.listen(
        aiApiLoadingProviderIdProvider, this,
        [this](const std::optional<QString>& key) {
            busy_ = key;
            refreshTiles();
        },
        true);
    container_.listen(
        aiKeyModeProvider, this, [this](const QString& mode) { keyMode_ = mode; }, true);
    settled_ = true;
}

AiProviderBottomSheet::~AiProviderBottomSheet() = default;

QCoro::Task<void> AiProviderBottomSheet::show(QWidget* context, ProviderContainer& container) {
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context, [&container](QWidget*) { return new AiProviderBottomSheet(container); },
        ModalSheetOptions{.backgroundColor = QColor(Qt::transparent), .isScrollControlled = true});
    co_await shown;
}

void AiProviderBottomSheet::rebuildTiles() {
    QStringList keys;
    for (const AiProvider& provider : std::as_const(providers_)) {
        keys << provider.provider;
    }
    QStringList built;
    for (const AiProviderKeyTile* tile : std::as_const(tiles_)) {
        built << tile->key();
    }
    if (keys != built) {
        for (AiProviderKeyTile* tile : std::as_const(tiles_)) {
            tile->deleteLater();
            tile->hide();
        }
        tiles_.clear();
        for (const AiProvider& provider : std::as_const(providers_)) {
            auto* tile = new AiProviderKeyTile(*this, provider);
            tilesLayout_->insertWidget(tilesLayout_->count() - 1, tile);
            tiles_.append(tile);
        }
    }
    for (int i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setProvider(providers_[i]);
    }
    refreshTiles();
}

void AiProviderBottomSheet::refreshTiles() {
    for (AiProviderKeyTile* tile : std::as_const(tiles_)) {
        tile->refresh(expanded_ == tile->key(), busy_ == tile->key(), settled_);
    }
}

void AiProviderBottomSheet::toggle(const QString& provider) {
    container_.read(expandedProviderIdProvider)
        .set(expanded_ == provider ? std::nullopt : std::optional<QString>(provider));
}

QCoro::Task<void> AiProviderBottomSheet::submit(const QString& provider) {
    AiProvidersNotifier& notifier = container_.read(aiProvidersProvider);
    const QString key = typed_.value(provider);
    return keyMode_ == QLatin1String("individual")
               ? notifier.testAndSaveIndividualApiKey(provider, key)
               : notifier.testAndSaveApiKey(provider, key);
}

AiProviderKeyTile* AiProviderBottomSheet::tile(const QString& provider) const {
    for (AiProviderKeyTile* tile : tiles_) {
        if (tile->key() == provider) {
            return tile;
        }
    }
    return nullptr;
}

QWidget* AiProviderBottomSheet::tileHeader(const QString& provider) const {
    const AiProviderKeyTile* t = tile(provider);
    return t ? t->header() : nullptr;
}

CommonTextField* AiProviderBottomSheet::keyField(const QString& provider) const {
    const AiProviderKeyTile* t = tile(provider);
    return t ? t->field() : nullptr;
}

CommonButton* AiProviderBottomSheet::actionButton(const QString& provider) const {
    const AiProviderKeyTile* t = tile(provider);
    return t ? t->button() : nullptr;
}

QWidget* AiProviderBottomSheet::statusIcon(const QString& provider) const {
    const AiProviderKeyTile* t = tile(provider);
    return t ? t->status() : nullptr;
}

void AiProviderBottomSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refreshTiles();
    }
    QWidget::changeEvent(event);
}
