#include "common_widget/type_ahead/common_type_ahead_base.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_menu_host.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/suggestions_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/debouncer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kTypeAheadBrand = 0xFF1D2AA6;
constexpr qreal kTypeAheadOutline = 0.3;
constexpr int kTypeAheadGap = 4;
constexpr int kTypeAheadRadius = 5;

QColor typeAheadLineColor(const QWidget* context, bool divider) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    if (!theme.isDark()) {
        return QColor::fromRgba(kTypeAheadBrand);
    }
    return divider ? theme.dividerColor : theme.colorScheme.outline();
}

} // namespace

// One suggestion: what itemBuilder made, tinted while highlighted or hovered, a thin divider
// below all but the last. A tap selects it.
class TypeAheadSuggestionRow : public QWidget {
    Q_OBJECT
public:
    TypeAheadSuggestionRow(CommonTypeAheadBase* owner, int index, QWidget* content, bool last)
        : owner_(owner), index_(index), last_(last) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, last ? 0 : 1);
        if (content) {
            layout->addWidget(content);
        }
    }

    int index() const { return index_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        update();
    }
    bool isHighlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (highlighted_ || underMouse()) {
            QColor wash = ThemeController::themeOf(this).colorScheme.onSurface;
            wash.setAlphaF(highlighted_ ? 0.08 : 0.05);
            p.fillRect(rect(), wash);
        }
        if (!last_) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(typeAheadLineColor(this, true), kTypeAheadOutline));
            p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The list, and this row with it, goes before the item is reported.
            QPointer<CommonTypeAheadBase> owner = owner_;
            const int index = index_;
            if (owner) {
                owner->selectRow(index);
            }
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void enterEvent(QEnterEvent* event) override {
        update();
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QWidget::leaveEvent(event);
    }

private:
    QPointer<CommonTypeAheadBase> owner_;
    int index_;
    bool last_;
    bool highlighted_ = false;
};

// The list below the field: a thin progress bar while asking, then the rows, the empty
// row or the error row, on the surface colour with a thin outline.
class TypeAheadSuggestionsBox : public QWidget {
    Q_OBJECT
public:
    TypeAheadSuggestionsBox() {
        setObjectName(QStringLiteral("typeAheadSuggestions"));
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        progress_ = new QProgressBar;
        progress_->setRange(0, 0);
        progress_->setTextVisible(false);
        progress_->setFixedHeight(3);
        progress_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(progress_);
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->viewport()->setAutoFillBackground(false);
        layout->addWidget(scroll_);
    }

    QScrollArea* scroll() const { return scroll_; }
    QProgressBar* progress() const { return progress_; }

    QList<TypeAheadSuggestionRow*> rows() const { return rows_; }

    // Replaces the content; `rows` are the suggestion rows among it (may be empty).
    void setContent(QWidget* content, QList<TypeAheadSuggestionRow*> rows) {
        rows_ = std::move(rows);
        if (content) {
            content->setAutoFillBackground(false);
        }
        scroll_->setWidget(content);
        scroll_->setVisible(content != nullptr);
    }

    QSize sizeHint() const override {
        int height = 2;
        if (progress_->isVisible()) {
            height += progress_->height();
        }
        if (QWidget* content = scroll_->widget(); content && scroll_->isVisible()) {
            height += content->sizeHint().height();
        }
        return {width(), std::min(height, maxHeight_)};
    }
    void setMaxHeight(int height) { maxHeight_ = height; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, kTypeAheadRadius, kTypeAheadRadius);
        p.fillPath(path, ThemeController::themeOf(this).colorScheme.surface);
        p.setPen(QPen(typeAheadLineColor(this, false), kTypeAheadOutline));
        p.drawPath(path);
    }

private:
    QProgressBar* progress_;
    QScrollArea* scroll_;
    QList<TypeAheadSuggestionRow*> rows_;
    int maxHeight_ = CommonTypeAheadBase::kDefaultMaxListHeight;
};

CommonTypeAheadBase::CommonTypeAheadBase(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), field_(new CommonTextField(this)),
      debouncer_(timeSource ? std::make_unique<Debouncer>(std::chrono::milliseconds(kDebounceMs),
                                                          *timeSource)
                            : std::make_unique<Debouncer>(std::chrono::milliseconds(kDebounceMs))),
      host_(new AnchoredMenuHost(this)), ownController_(new TextController(this)),
      controller_(ownController_), ownSuggestions_(new SuggestionsController(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field_->setTextInputAction(TextInputAction::next);
    setFocusProxy(field_);
    host_->onDismiss = [this] { closeSuggestions(); };
    host_->onLayerResized = [this] { place(); };
    connect(field_, &CommonTextField::changed, this, &CommonTypeAheadBase::onUserEdit);
    if (QLineEdit* line = field_->lineEdit()) {
        line->installEventFilter(this);
    }
    connect(ownController_, &TextController::changed, this, [this](const QString& text) {
        if (!syncing_ && field_->text() != text) {
            field_->setText(text);
        }
    });
    setSuggestionsController(nullptr);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        applyLabelColor();
        rebuildSuffix();
    });
    applyLabelColor();
    rebuildSuffix();
}

CommonTypeAheadBase::~CommonTypeAheadBase() {
    host_->onDismiss = nullptr;
    host_->hide();
}

void CommonTypeAheadBase::setLabel(const QString& label) {
    field_->setLabelText(label);
}

void CommonTypeAheadBase::setHintText(const QString& hint) {
    field_->setHintText(hint);
}

void CommonTypeAheadBase::setController(TextController* controller) {
    if (controller_ && controller_ != ownController_) {
        disconnect(controller_, nullptr, this, nullptr);
    }
    controller_ = controller ? controller : ownController_;
    if (controller_ != ownController_) {
        connect(controller_, &TextController::changed, this, [this](const QString& text) {
            if (!syncing_ && field_->text() != text) {
                field_->setText(text);
            }
        });
    }
    field_->setText(controller_->text());
}

TextController* CommonTypeAheadBase::controller() const {
    return controller_;
}

void CommonTypeAheadBase::setSuggestionsController(SuggestionsController* controller) {
    if (suggestions_) {
        suggestions_->setOpen(false);
        disconnect(suggestions_, nullptr, this, nullptr);
    }
    suggestions_ = controller ? controller : ownSuggestions_;
    connect(suggestions_, &SuggestionsController::openRequested, this,
            &CommonTypeAheadBase::openSuggestions);
    connect(suggestions_, &SuggestionsController::closeRequested, this,
            &CommonTypeAheadBase::closeSuggestions);
    connect(suggestions_, &SuggestionsController::refreshRequested, this, [this] {
        if (isSuggestionsOpen()) {
            debouncer_->dispose();
            runQuery();
        }
    });
    suggestions_->setOpen(isSuggestionsOpen());
}

SuggestionsController* CommonTypeAheadBase::suggestionsController() const {
    return suggestions_;
}

void CommonTypeAheadBase::setOnTextChanged(std::function<void(const QString&)> onTextChanged) {
    onTextChanged_ = std::move(onTextChanged);
}

void CommonTypeAheadBase::setOnClear(std::function<void()> onClear) {
    const bool had = static_cast<bool>(onClear_);
    onClear_ = std::move(onClear);
    if (had != static_cast<bool>(onClear_)) {
        rebuildSuffix();
    }
}

void CommonTypeAheadBase::setClearOnly(bool clearOnly) {
    clearOnly_ = clearOnly;
    rebuildSuffix();
}

void CommonTypeAheadBase::setShowChevron(bool show) {
    showChevron_ = show;
    rebuildSuffix();
}

void CommonTypeAheadBase::setBorderColor(const QColor& color) {
    if (color.isValid()) {
        field_->setBorderColor(color);
    }
}

void CommonTypeAheadBase::setContentPadding(std::optional<QMargins> padding) {
    field_->setContentPadding(padding);
}

void CommonTypeAheadBase::setFieldHeight(std::optional<qreal> height) {
    field_->setFieldHeight(height);
}

void CommonTypeAheadBase::setEmptyBuilder(std::function<QWidget*()> emptyBuilder) {
    emptyBuilder_ = std::move(emptyBuilder);
    rebuildList();
}

void CommonTypeAheadBase::setMaxListHeight(int height) {
    maxListHeight_ = std::max(0, height);
    place();
}

QLineEdit* CommonTypeAheadBase::lineEdit() const {
    return field_->lineEdit();
}

QString CommonTypeAheadBase::text() const {
    return field_->text();
}

bool CommonTypeAheadBase::isSuggestionsOpen() const {
    return host_->isShown() && !box_.isNull();
}

QWidget* CommonTypeAheadBase::suggestionsBox() const {
    return isSuggestionsOpen() ? box_.data() : nullptr;
}

QList<QWidget*> CommonTypeAheadBase::rows() const {
    QList<QWidget*> out;
    if (box_) {
        for (TypeAheadSuggestionRow* row : box_->rows()) {
            out.append(row);
        }
    }
    return out;
}

void CommonTypeAheadBase::openSuggestions() {
    if (!isSuggestionsOpen()) {
        auto* box = new TypeAheadSuggestionsBox();
        box_ = box;
        host_->show(box);
        suggestions_->setOpen(true);
        rebuildList();
    }
    scheduleQuery();
}

void CommonTypeAheadBase::closeSuggestions() {
    debouncer_->dispose();
    // An answer still on its way belongs to the closed list.
    ++run_;
    loading_ = false;
    highlighted_ = -1;
    if (host_->isShown()) {
        host_->hide();
    }
    box_ = nullptr;
    if (suggestions_) {
        suggestions_->setOpen(false);
    }
}

void CommonTypeAheadBase::selectRow(int index) {
    if (index < 0 || index >= itemCount()) {
        return;
    }
    closeSuggestions();
    reportSelected(index);
}

void CommonTypeAheadBase::deliverItems(quint64 run) {
    if (!isCurrentRun(run)) {
        return;
    }
    loading_ = false;
    shown_ = itemCount() > 0 ? Shown::items : Shown::empty;
    errorText_.clear();
    highlighted_ = -1;
    rebuildList();
}

void CommonTypeAheadBase::deliverError(quint64 run, std::exception_ptr error) {
    if (!isCurrentRun(run)) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    loading_ = false;
    shown_ = Shown::error;
    errorText_ = AppLocalizationsExt::resolve_error(texts, error, texts.failed_to_load());
    highlighted_ = -1;
    rebuildList();
}

void CommonTypeAheadBase::onUserEdit(const QString& text) {
    syncing_ = true;
    controller_->setText(text);
    syncing_ = false;
    if (onTextChanged_) {
        onTextChanged_(text);
    }
    openSuggestions();
}

void CommonTypeAheadBase::scheduleQuery() {
    debouncer_->run([this] { runQuery(); });
}

void CommonTypeAheadBase::runQuery() {
    const quint64 run = ++run_;
    loading_ = true;
    rebuildList();
    startQuery(field_->text(), run);
}

void CommonTypeAheadBase::rebuildSuffix() {
    const bool clear = static_cast<bool>(onClear_);
    const bool chevron = showChevron_ && !(clear && clearOnly_);
    clearButton_ = nullptr;
    chevron_ = nullptr;
    if (!clear && !chevron) {
        field_->setSuffix(nullptr);
        return;
    }
    auto* suffix = new QWidget;
    auto* row = new QHBoxLayout(suffix);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addStretch();
    if (clear) {
        auto* button = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
        button->setBoxSize(QSizeF(24, 24));
        button->setIconSize(14);
        button->setCircular(true);
        button->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
        button->setFocusPolicy(Qt::NoFocus);
        button->setOnTap([this] {
            if (onClear_) {
                onClear_();
            }
        });
        row->addWidget(button);
        clearButton_ = button;
    }
    if (chevron) {
        auto* icon = new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 18, 18);
        icon->setUseThemeColor(true);
        row->addWidget(icon);
        chevron_ = icon;
    }
    field_->setSuffix(suffix);
    if (clearButton_) {
        clearButton_->setAccessibleName(AppLocalizations::orEnglish(this).clear_field());
    }
}

void CommonTypeAheadBase::rebuildList() {
    if (!box_) {
        return;
    }
    box_->progress()->setVisible(loading_);
    box_->setMaxHeight(maxListHeight_);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QWidget* content = nullptr;
    QList<TypeAheadSuggestionRow*> rows;
    switch (shown_) {
    case Shown::nothing:
    case Shown::loading:
        break;
    case Shown::empty: {
        content = emptyBuilder_ ? emptyBuilder_() : nullptr;
        if (!content) {
            auto* label =
                new QLabel(AppLocalizations::orEnglish(this).widgetTexts().no_items_found());
            label->setAlignment(Qt::AlignCenter);
            label->setContentsMargins(8, 8, 8, 8);
            content = label;
        }
        break;
    }
    case Shown::error: {
        auto* label = new QLabel(errorText_);
        label->setObjectName(QStringLiteral("typeAheadError"));
        label->setWordWrap(true);
        label->setContentsMargins(12, 10, 12, 10);
        label->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.0}));
        applyTextColor(label, AppTextColorRole::error);
        content = label;
        break;
    }
    case Shown::items: {
        content = new QWidget;
        auto* list = new QVBoxLayout(content);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const int count = itemCount();
        for (int i = 0; i < count; ++i) {
            auto* row = new TypeAheadSuggestionRow(this, i, buildRow(i), i == count - 1);
            list->addWidget(row);
            rows.append(row);
        }
        break;
    }
    }
    box_->setContent(content, rows);
    // Nothing to show yet: no empty strip under the field.
    box_->setVisible(loading_ || content != nullptr);
    place();
}

void CommonTypeAheadBase::place() {
    if (!box_ || !host_->isShown()) {
        return;
    }
    QWidget* layer = host_->layer();
    if (!layer) {
        return;
    }
    const QRect anchor = host_->triggerRectInLayer();
    box_->setFixedWidth(std::max(0, anchor.width()));
    box_->setMaxHeight(maxListHeight_);
    const QSize hint = box_->sizeHint();
    box_->setFixedHeight(std::max(2, hint.height()));
    box_->move(anchor.left(), anchor.bottom() + 1 + kTypeAheadGap);
    box_->raise();
}

void CommonTypeAheadBase::setHighlighted(int index) {
    const QList<TypeAheadSuggestionRow*> shownRows =
        box_ ? box_->rows() : QList<TypeAheadSuggestionRow*>();
    if (shownRows.isEmpty()) {
        highlighted_ = -1;
        return;
    }
    highlighted_ = std::clamp(index, 0, int(shownRows.size()) - 1);
    for (TypeAheadSuggestionRow* row : shownRows) {
        row->setHighlighted(row->index() == highlighted_);
    }
    TypeAheadSuggestionRow* row = shownRows.at(highlighted_);
    QScrollArea* scroll = box_->scroll();
    // Centred in the list where the list can scroll that far.
    const int viewport = scroll->viewport()->height();
    const int target = row->y() + row->height() / 2 - viewport / 2;
    scroll->verticalScrollBar()->setValue(
        std::clamp(target, 0, scroll->verticalScrollBar()->maximum()));
}

void CommonTypeAheadBase::applyLabelColor() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    field_->setLabelColor(theme.isDark() ? theme.colorScheme.onSurfaceVariant()
                                         : QColor::fromRgba(kTypeAheadBrand));
}

bool CommonTypeAheadBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_->lineEdit()) {
        if (event->type() == QEvent::FocusIn) {
            openSuggestions();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Down:
                if (!isSuggestionsOpen()) {
                    openSuggestions();
                } else {
                    setHighlighted(highlighted_ + 1);
                }
                return true;
            case Qt::Key_Up:
                if (isSuggestionsOpen()) {
                    setHighlighted(std::max(0, highlighted_ - 1));
                }
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (isSuggestionsOpen() && highlighted_ >= 0) {
                    selectRow(highlighted_);
                    return true;
                }
                break;
            case Qt::Key_Escape:
                if (isSuggestionsOpen()) {
                    closeSuggestions();
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommonTypeAheadBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuildSuffix();
        rebuildList();
    }
    QWidget::changeEvent(event);
}

#include "common_type_ahead_base.moc"
