#include "features/ask/presentation/widgets/llm_model_picker.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "framework/state/provider_container.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QMouseEvent>
#include <QPainter>

namespace ask {

namespace {

constexpr int kModelPickerHeight = 30;
constexpr int kModelPickerChevron = 14;

} // namespace

LlmModelPicker::LlmModelPicker(ProviderContainer& container, QString providerKey, QWidget* parent)
    : QWidget(parent), container_(container), providerKey_(std::move(providerKey)) {
    setObjectName(QStringLiteral("llmModelPicker"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    container_.listen(aiBehaviorModelsProvider(providerKey_), this,
                      [this](const AsyncValue<QStringList>&) { refresh(); });
    container_.listen(effectiveLlmModelProvider(providerKey_), this,
                      [this](const std::optional<QString>&) { refresh(); });
    refresh();
}

void LlmModelPicker::refresh() {
    const AsyncValue<QStringList>& models =
        container_.read(aiBehaviorModelsProvider(providerKey_)).state();
    models_ = models.hasValue() ? models.value() : QStringList();
    if (models.hasError() && !models.hasValue()) {
        label_ = QStringLiteral("No models available");
    } else if (models.hasValue() && models_.isEmpty()) {
        label_ = QStringLiteral("No models available");
    } else {
        label_ = container_.read(effectiveLlmModelProvider(providerKey_)).value_or(QString());
    }
    updateGeometry();
    update();
}

CommonPopupMenu* LlmModelPicker::open() {
    if (models_.isEmpty() || menu_) {
        return nullptr;
    }
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    const QString current =
        container_.read(effectiveLlmModelProvider(providerKey_)).value_or(QString());
    auto* menu = new CommonPopupMenu(8);
    for (const QString& model : models_) {
        const QColor color = model == current ? QColor::fromRgba(0xFF1D2AA6) : scheme.onSurface;
        menu->addItem(new CommonPopupMenuItem(color, model, QString(), model));
    }
    const QPointer<LlmModelPicker> self(this);
    connect(menu, &CommonPopupMenu::selected, menu, [self](const QVariant& value) {
        if (self) {
            self->container_.read(selectedLlmModelProvider(self->providerKey_))
                .set(value.toString());
        }
    });
    connect(menu, &CommonPopupMenu::closed, menu, [self, menu] {
        if (self && self->menu_ == menu) {
            self->menu_ = nullptr;
        }
        menu->deleteLater();
    });
    menu_ = menu;
    menu->popupAt(mapToGlobal(QPoint(0, height())));
    return menu;
}

QSize LlmModelPicker::sizeHint() const {
    const QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{12, 500, 1.2});
    const int text = QFontMetrics(font).horizontalAdvance(label_);
    return {12 + text + 4 + kModelPickerChevron + 10, kModelPickerHeight};
}

void LlmModelPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor border = theme.colorScheme.outlineVariant();
    border.setAlphaF(0.4);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(AppTheme::font(theme, AppTextStyle{12, 500, 1.2}));
    painter.setPen(theme.colorScheme.onSurface);
    const QRect text(12, 0, width() - 12 - kModelPickerChevron - 10, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label_);
    const QRect chevron(width() - kModelPickerChevron - 8, (height() - kModelPickerChevron) / 2,
                        kModelPickerChevron, kModelPickerChevron);
    painter.drawPixmap(chevron,
                       SvgPixmap::render(QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                                         chevron.size(), devicePixelRatioF(),
                                         theme.colorScheme.onSurfaceVariant()));
}

void LlmModelPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
    }
}

} // namespace ask
