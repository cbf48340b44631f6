/*
 * Builds a rich text editor in a bordered box under a toolbar, with an optional checkbox row, all
 * working on one shared controller. Toolbar taps format the controller's selection; its changed
 * signal then runs the backspace correction and relights the buttons from the selection's style,
 * so a tap never sets a button's state itself. In title mode the first line is kept a bold
 * heading, and the same signal also dims the toolbar on the title, plains new body lines and
 * places two painted placeholders. The styling_ flag keeps those edits from re-entering through
 * the signals.
 */
#include "common_widget/rich_text/quill_editor_with_toolbar.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/color_picker/show_quill_color_picker.h"
#include "common_widget/fields/myanmar_quill_syllable_guard.h"
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/rich_text/quill_body_placeholder_tap.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/rich_text/quill_zoom_view.h"
#include "common_widget/rich_text/rich_text_backspace_correction.h"
#include "common_widget/rich_text/rich_text_bridge.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "framework/async/real_time_source.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/delta/quill_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QChildEvent>
#include <QCoroTask>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr qreal kFadedOpacity = 0.3;
constexpr int kFadeMs = 200;
constexpr int kFrameMs = 16;
constexpr int kBoxPadding = 12;
constexpr int kBoxMarginY = 6;
constexpr qreal kBorderWidth = 1.5;
constexpr qreal kBoxRadius = 5;
// Used for the box border and for the inactive toolbar icons of the light theme, so both change
// together.
constexpr QRgb kFieldOutline = 0xFF979DD6;
// Share of the window's height that the editing area asks for: 280 in a window 1000 high.
constexpr qreal kMinHeightShare = 0.28;
// Both tops are in unscrolled viewport coordinates and have to agree with the title's style in
// applyStyles: 2 + 18 * 1.2 + 12 = 35.6, just short of the body's 36.
constexpr int kTitlePlaceholderTop = 2;
constexpr int kBodyPlaceholderTop = 36;
// Dynamic property that carries a button's lit state: refreshToolbar writes it and isActive reads
// it.
const char kActiveProperty[] = "quillActive";
const char kIconDir[] = "assets/svgs/editor/";

QString icon(const char* name) {
    return QString::fromLatin1(kIconDir) + QString::fromLatin1(name) + QStringLiteral(".svg");
}

QFont placeholderFont(const QWidget* context, int size, int weight, qreal lineHeight) {
    return AppTheme::font(ThemeController::themeOf(context),
                          AppTextStyle{size, weight, lineHeight});
}

// The bordered box around the editing area.
class EditorBox : public QWidget {
public:
    EditorBox(QWidget* parent, std::optional<QColor> border)
        : QWidget(parent), border_(std::move(border)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // The host's border colour wins in both themes; only without one does the theme decide.
        const QColor border = border_.value_or(theme.isDark() ? theme.colorScheme.outline()
                                                              : QColor::fromRgba(kFieldOutline));
        // A pen is centred on its path, so moving the path in by half the width (0.75) keeps the
        // whole stroke inside the widget. Without it the outer half would be cut off.
        const qreal inset = kBorderWidth / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kBoxRadius,
                            kBoxRadius);
        painter.fillPath(path, theme.colorScheme.surface);
        painter.setPen(QPen(border, kBorderWidth));
        painter.drawPath(path);
    }

private:
    std::optional<QColor> border_;
};

// The toolbar strip: the theme's surface, or the host's decoration.
class ToolbarStrip : public QWidget {
public:
    ToolbarStrip(QWidget* parent, std::optional<QuillToolbarDecoration> decoration)
        : QWidget(parent), decoration_(std::move(decoration)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a decoration the strip is a plain rectangle in the theme's surface colour, read
        // at each paint so that it follows a theme change.
        if (!decoration_) {
            painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
            return;
        }
        QPainterPath path;
        // The half pixel keeps the one pixel border line inside the widget and on whole pixels.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            decoration_->borderRadius, decoration_->borderRadius);
        // An invalid colour means that part is left out; with both invalid nothing is painted and
        // the parent shows through.
        if (decoration_->background.isValid()) {
            painter.fillPath(path, decoration_->background);
        }
        if (decoration_->border.isValid()) {
            painter.setPen(decoration_->border);
            painter.drawPath(path);
        }
    }

private:
    std::optional<QuillToolbarDecoration> decoration_;
};

// Keeps the overlays and the editing area the size of the stack. An overlay
// with children takes clicks only on them; elsewhere the text gets them.
class EditorStack : public QWidget {
public:
    explicit EditorStack(QWidget* parent) : QWidget(parent) {}

    // Asks for no width of its own and for a share of the window's height, or for nothing while
    // there is no window to measure. The layout may still shrink the stack down to the 28 of
    // minimumSizeHint.
    QSize sizeHint() const override {
        const QWidget* top = window();
        return {0, int(top ? top->height() * kMinHeightShare : 0)};
    }
    QSize minimumSizeHint() const override { return {0, 28}; }

    // Takes the overlay over as a child and puts it on top, so overlays added later lie above
    // earlier ones. The filter goes on the overlay and on its direct children, because a mask
    // depends on where those children are.
    void addOverlay(QWidget* overlay) {
        overlay->setParent(this);
        overlays_.append(overlay);
        overlay->installEventFilter(this);
        for (QWidget* part :
             overlay->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            part->installEventFilter(this);
        }
        overlay->setGeometry(rect());
        overlay->show();
        // Needed because the editor and the zoom view are siblings in the same stack and would
        // otherwise compete for the top place.
        overlay->raise();
        updateMask(overlay);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // There is no layout here: each child widget, the editor as well as the overlays, is
        // stretched over the full stack by hand.
        for (QObject* child : children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) {
                widget->setGeometry(rect());
            }
        }
    }

    // The masks follow the overlays' children wherever their layouts put them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ChildAdded:
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                // A child that joins an overlay later needs the filter too, or its moves and its
                // showing would not reach the mask.
                if (event->type() == QEvent::ChildAdded) {
                    if (auto* part =
                            qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                        part->installEventFilter(this);
                    }
                }
                // The event may come from an overlay or from one of its direct children; both lead
                // to the same overlay. Events from deeper widgets find a parent that is not in
                // overlays_ and change nothing.
                QWidget* overlay = overlays_.contains(widget) ? widget : widget->parentWidget();
                if (overlays_.contains(overlay)) {
                    updateMask(overlay);
                }
            }
            break;
        default:
            break;
        }
        // The events are only observed, so the overlay and its children still handle them as
        // usual.
        return QWidget::eventFilter(watched, event);
    }

private:
    // Joins the rectangles of the overlay's direct children into its mask. Two buttons in opposite
    // corners give two small areas, and a click between them falls through to the text.
    static void updateMask(QWidget* overlay) {
        // Children count before they are shown, so the mask holds from the start.
        QRegion region;
        for (const QWidget* part :
             overlay->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // isHidden() is true only for a child hidden on purpose, unlike !isVisible(), which
            // also holds while the parent has not been shown. Child windows such as popups have
            // screen coordinates and don't belong in the mask.
            if (!part->isHidden() && !part->isWindow()) {
                region += part->geometry();
            }
        }
        // With no child to count the mask is dropped, so the overlay shows and takes clicks over
        // its whole area.
        if (region.isEmpty()) {
            overlay->clearMask();
        } else {
            overlay->setMask(region);
        }
    }

    QList<QWidget*> overlays_;
};

// The title mode's two placeholders, drawn over the editing area.
class TitlePlaceholders : public QWidget {
public:
    TitlePlaceholders(QWidget* parent, RichTextEditor* editor) : QWidget(parent), editor_(editor) {
        // The layer covers the whole viewport, so without this it would take the clicks meant for
        // the text and for the tap area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Only stores what to paint; updateTitlePlaceholders decides which of the two texts shows.
    void set(const QString& title, const QString& body, bool showTitle, bool showBody) {
        title_ = title;
        body_ = body;
        showTitle_ = showTitle;
        showBody_ = showBody;
        update();
    }
    bool showsTitle() const { return showTitle_; }
    bool showsBody() const { return showBody_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setPen(ThemeController::themeOf(this).hintColor);
        // The layer stays put while the text scrolls, so the scroll offset is taken off by hand:
        // scrolled by 20, the title's placeholder is drawn at 2 - 20 = -18 and is partly clipped
        // away.
        const int offset = editor_->verticalScrollBar()->value();
        if (showTitle_) {
            // Size, weight and line height match the title style set in applyStyles, so typed text
            // appears where the placeholder was.
            painter.setFont(placeholderFont(this, 18, 700, 1.2));
            painter.drawText(QRect(0, kTitlePlaceholderTop - offset, width(), 30),
                             Qt::AlignLeft | Qt::AlignTop, title_);
        }
        if (showBody_) {
            painter.setFont(placeholderFont(this, 16, 400, 1.15));
            painter.drawText(QRect(0, kBodyPlaceholderTop - offset, width(), height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body_);
        }
    }

private:
    RichTextEditor* editor_;
    QString title_;
    QString body_;
    bool showTitle_ = false;
    bool showBody_ = false;
};

} // namespace

// Lays the host's character format over the placeholder style and returns a changed copy.
// Properties missing from the given format keep the value they had, and the other block styles
// pass through untouched. When there was no placeholder style the result holds just the host's
// format.
QuillDefaultStyles QuillEditorWithToolbar::mergePlaceholderStyle(const QuillDefaultStyles& styles,
                                                                 const QTextCharFormat& style) {
    QuillDefaultStyles merged = styles;
    QuillBlockStyle placeholder;
    if (styles.placeholder) {
        placeholder.textStyle = styles.placeholder->textStyle;
        placeholder.verticalSpacing = styles.placeholder->verticalSpacing;
        placeholder.lineSpacing = styles.placeholder->lineSpacing;
        placeholder.decoration = styles.placeholder->decoration;
    }
    placeholder.textStyle.merge(style);
    // Side spacing is dropped even when the incoming style has some.
    placeholder.horizontalSpacing = {};
    merged.placeholder = placeholder;
    return merged;
}

// Creates the parts from top to bottom, then fills the toolbar and applies the styles, and only
// then connects to the controller, so that the handlers find their widgets in place. The
// controller must not be null, and it is used here but not owned by the code shown in the
// destructor.
QuillEditorWithToolbar::QuillEditorWithToolbar(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), controller_(params_.controller) {
    // The picker's task runs on its own: it applies its answer to the controller itself.
    colorPickerLauncher = [](QWidget* context, RichTextController* controller, bool isBackground) {
        showQuillColorPicker(context, controller, isBackground);
    };
    Q_ASSERT(controller_);
    setObjectName(QStringLiteral("QuillEditorWithToolbar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    toolbarWrap_ = new QWidget(this);
    auto* toolbarRow = new QHBoxLayout(toolbarWrap_);
    toolbarRow->setContentsMargins(0, 0, 0, 0);
    toolbar_ = new ToolbarStrip(toolbarWrap_, params_.toolbarDecoration);
    toolbar_->setObjectName(QStringLiteral("QuillToolbar"));
    // This flow becomes the toolbar's layout; makeButton, toolbarButtons and setDesktopLayout all
    // reach it through toolbar_->layout().
    auto* flow = new QuillToolbarFlow(toolbar_, 4);
    flow->setContentsMargins(params_.toolbarPadding);
    flow->setRowAlignment(params_.toolbarAlignment);
    toolbarRow->addWidget(toolbar_);
    column->addWidget(toolbarWrap_);
    toolbarOpacity_ = new QGraphicsOpacityEffect(toolbar_);
    toolbarOpacity_->setOpacity(1.0);
    // The toolbar takes ownership of the effect. toolbarOpacity_ stays as the handle that
    // fadeToolbar moves.
    toolbar_->setGraphicsEffect(toolbarOpacity_);

    boxWrap_ = new QWidget(this);
    auto* boxRow = new QHBoxLayout(boxWrap_);
    boxRow->setContentsMargins(0, kBoxMarginY, 0, kBoxMarginY);
    box_ = new EditorBox(boxWrap_, params_.borderColor);
    box_->setObjectName(QStringLiteral("QuillEditorBox"));
    boxRow->addWidget(box_);
    boxColumn_ = new QVBoxLayout(box_);
    boxColumn_->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    boxColumn_->setSpacing(8);
    stack_ = new EditorStack(box_);
    editor_ = new RichTextEditor(controller_, stack_);
    editor_->setEditorPadding(params_.editorPadding);
    if (params_.zoomable) {
        zoomView_ = new QuillZoomView(editor_, stack_);
    }
    boxColumn_->addWidget(stack_, 1);
    // A given height is meant for the content, so the box adds its padding on both sides: 200
    // becomes 200 + 2 * 12 = 224. A header shares that space with the text. Without a height the
    // box stretches to fill the column.
    if (params_.editorHeight) {
        box_->setFixedHeight(*params_.editorHeight + 2 * kBoxPadding);
        column->addWidget(boxWrap_, 0);
    } else {
        column->addWidget(boxWrap_, 1);
    }
    // Focus given to the whole control goes on to the text.
    setFocusProxy(editor_);

    QList<EmbedBuilder> builders = mentionEmbedBuilders(params_.imageCache);
    builders.append(params_.embedBuilders);
    editor_->addEmbedBuilders(builders);

    if (params_.titleMode) {
        // Both title mode widgets are children of the viewport, so they lie over the text and are
        // clipped with it. No layout places them; updateTitlePlaceholders sets their geometry.
        titleLayer_ = new TitlePlaceholders(editor_->viewport(), editor_);
        bodyTapArea_ = new QuillBodyPlaceholderTap(editor_->viewport(), [this] {
            // Once a second line exists there is nothing to add, so a late tap does nothing.
            if (!controller_ || hasSecondLine_) {
                return;
            }
            // A new body line before the final line break, the caret at its start.
            QString text = controller_->plainText();
            const int breakAt = int(text.indexOf(u'\n'));
            // With a single line the only break is the last character. For "Title" and its break
            // the length is 6: the new break goes in at 5, and the caret lands at 6, the start of
            // the new line.
            controller_->replaceText(controller_->length() - 1, 0, QStringLiteral("\n"));
            editor_->setFocus(Qt::MouseFocusReason);
            controller_->setCaret(breakAt + 1);
        });
        bodyTapArea_->hide();
    } else {
        editor_->setPlaceholder(params_.placeholder);
    }
    for (QWidget* overlay : params_.overlays) {
        // stack_ is held as a plain QWidget but is always created as an EditorStack above, which
        // is what makes this cast valid.
        static_cast<EditorStack*>(stack_)->addOverlay(overlay);
    }
    if (params_.editorHeader) {
        setEditorHeader(params_.editorHeader);
    }

    checkboxWrap_ = new QWidget(this);
    auto* checkRow = new QHBoxLayout(checkboxWrap_);
    checkRow->setContentsMargins(params_.horizontalMargin, 0, params_.horizontalMargin, 0);
    if (params_.showOptionCheckbox && params_.optionLabel) {
        optionLabel_ = new QLabel(*params_.optionLabel);
        applyTextStyle(optionLabel_, appTextTheme(optionLabel_).bodyMedium);
        optionCheckbox_ = new CommonCheckBox(params_.optionValue, {}, optionLabel_, checkboxWrap_);
        optionCheckbox_->setOnTap([this] {
            if (params_.onOptionChanged) {
                // Passes the flipped value to the host. The checkbox itself is not changed here.
                params_.onOptionChanged(!optionCheckbox_->value());
            }
        });
        checkRow->addWidget(optionCheckbox_);
        checkRow->addStretch(1);
        column->addWidget(checkboxWrap_);
    } else {
        checkboxWrap_->hide();
    }
    if (params_.editorHeight) {
        // With a fixed box height this takes up the spare room, so the parts stay together at the
        // top.
        column->addStretch(1);
    }

    buildToolbar();
    layoutMargins();
    applyStyles();

    // Myanmar input: the backspace correction runs first on every
    // notification, and one syllable guard watches the editing area.
    correction_ = std::make_unique<RichTextBackspaceCorrection>(controller_);
    // The guard is made a child of this control, but the destructor still disposes of it first,
    // while the editor is alive.
    guard_ = new MyanmarQuillSyllableGuard(editor_);
    guard_->setParent(this);
    // Qt runs slots in the order they were connected, so the correction comes before the toolbar
    // refresh, and both come before the title mode handlers connected below.
    connections_.append(connect(controller_, &RichTextController::changed, this, [this] {
        correction_->onChange();
        refreshToolbar();
    }));
    if (params_.titleMode) {
        connections_.append(connect(controller_, &RichTextController::documentChanged, this,
                                    [this] { styleTitle(); }));
        // The focus check comes first because it only reads; plaining the body line may edit the
        // document, and the placeholders are then worked out from the result.
        connections_.append(connect(controller_, &RichTextController::changed, this, [this] {
            updateTitleFocus();
            keepBodyLinesPlain();
            updateTitlePlaceholders();
        }));
        // Scrolling changes no text, so the placeholders and the tap area need this extra call to
        // move along.
        connect(editor_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &QuillEditorWithToolbar::updateTitlePlaceholders);
        editor_->viewport()->installEventFilter(this);
        titleFocused_ = !titleFocused_;
        updateTitleFocus();
        updateTitlePlaceholders();
        // The first showing has no animation. With both ends of the fade equal, a timer started by
        // the call above keeps setting this same value until it stops.
        toolbarOpacity_->setOpacity(titleFocused_ ? kFadedOpacity : 1.0);
        fadeFrom_ = fadeTo_ = toolbarOpacity_->opacity();
    }
    // The connection is bound to this object and so ends with it; it is not needed in
    // connections_.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        applyStyles();
        refreshToolbar();
        update();
    });
    retranslate();
    refreshToolbar();
}

// Qt would cut these connections by itself, but only in the base class destructor, when members
// such as correction_ are already gone. A controller that outlives this control could otherwise
// call a handler in between.
QuillEditorWithToolbar::~QuillEditorWithToolbar() {
    for (const QMetaObject::Connection& connection : connections_) {
        disconnect(connection);
    }
    if (guard_) {
        guard_->dispose();
    }
}

// Makes a button and appends it to the toolbar, so the order of calls is the order on screen. The
// object name is more than a label: retranslate finds the button's text by it, and refreshToolbar
// its state.
InkIconButton* QuillEditorWithToolbar::makeButton(const QString& iconPath, const QString& name,
                                                  std::function<void()> onTap) {
    auto* button = new InkIconButton(iconPath, toolbar_);
    const int iconSide = params_.touchPlatform ? 16 : 13;
    const int padding = params_.touchPlatform ? 4 : 0;
    button->setIconSize(iconSide);
    // The padding is added on both sides: 16 + 2 * 4 = 24 on touch platforms, and a bare 13
    // elsewhere.
    button->setBoxSize(QSizeF(iconSide + 2 * padding, iconSide + 2 * padding));
    button->setObjectName(name);
    button->setOnTap(std::move(onTap));
    button->setProperty(kActiveProperty, false);
    toolbar_->layout()->addWidget(button);
    return button;
}

// Creates the built-in buttons in display order, then the host's. Buttons that an option leaves
// out are never created, so code that looks for one must go through builtIn_.
void QuillEditorWithToolbar::buildToolbar() {
    const auto add = [this](const char* iconName, const char* name, std::function<void()> onTap) {
        builtIn_.append(makeButton(icon(iconName), QString::fromLatin1(name), std::move(onTap)));
        return builtIn_.last();
    };
    if (params_.showFontSize) {
        // The menu opens under its own button, so the handler needs the button's pointer and can
        // only be set once the button exists.
        InkIconButton* size = add("font_size", "fontSize", {});
        size->setOnTap([this, size] {
            // Looked up at each tap, so the menu is in the language of that moment.
            const AppLocalizations* l10n = &AppLocalizations::orEnglish(this);
            openMenu(size,
                     {{l10n->widgetTexts().editor_size_small(), QStringLiteral("small")},
                      {l10n->widgetTexts().editor_size_large(), QStringLiteral("large")},
                      {l10n->widgetTexts().editor_size_huge(), QStringLiteral("huge")},
                      {l10n->widgetTexts().editor_normal(), QJsonValue::Null}},
                     QStringLiteral("size"));
        });
    }
    add("bold", "bold", [this] { toggleInline(QStringLiteral("bold")); });
    add("italic", "italic", [this] { toggleInline(QStringLiteral("italic")); });
    add("underline", "underline", [this] { toggleInline(QStringLiteral("underline")); });
    if (params_.showColors) {
        add("text_color", "textColor", [this] {
            // The launcher is read at the tap and not copied, so replacing it later takes effect,
            // and an empty one turns the button into a no-op.
            if (colorPickerLauncher) {
                colorPickerLauncher(this, controller_, false);
            }
        });
        add("highlight", "highlightColor", [this] {
            if (colorPickerLauncher) {
                colorPickerLauncher(this, controller_, true);
            }
        });
    }
    if (!params_.touchPlatform) {
        // Left is the default alignment and is stored as no attribute at all, hence null and not
        // "left".
        add("align_left", "alignLeft", [this] { toggleLine("align", QJsonValue::Null); });
        add("align_center", "alignCenter", [this] { toggleLine("align", "center"); });
        add("align_right", "alignRight", [this] { toggleLine("align", "right"); });
        add("align_justify", "alignJustify", [this] { toggleLine("align", "justify"); });
    }
    if (params_.showHeaderStyle) {
        InkIconButton* heading = add("heading", "heading", {});
        heading->setOnTap([this, heading] {
            const AppLocalizations* l10n = &AppLocalizations::orEnglish(this);
            openMenu(heading,
                     {{l10n->widgetTexts().editor_heading_1(), 1},
                      {l10n->widgetTexts().editor_heading_2(), 2},
                      {l10n->widgetTexts().editor_heading_3(), 3},
                      {l10n->widgetTexts().editor_normal(), QJsonValue::Null}},
                     QStringLiteral("header"));
        });
    }
    add("list_numbered", "orderedList", [this] { toggleLine("list", "ordered"); });
    add("list_bulleted", "bulletList", [this] { toggleLine("list", "bullet"); });
    add("code_block", "codeBlock", [this] { toggleLine("code-block", true); });
    // Touch platforms get one button with a menu in place of the four alignment buttons. Its
    // pointer is kept because refreshToolbar treats it apart from the rest.
    if (params_.touchPlatform) {
        alignmentMenuButton_ = makeButton(icon("align_left"), QStringLiteral("alignmentMenu"),
                                          [this] { openAlignmentMenu(); });
        alignmentMenuButton_->setIconSize(20);
        alignmentMenuButton_->setBoxSize(QSizeF(28, 28));
        builtIn_.append(alignmentMenuButton_);
    }
    for (const ToolbarButton& button : params_.toolbarButtons) {
        addToolbarButton(button);
    }
}

QWidget* QuillEditorWithToolbar::addToolbarButton(const ToolbarButton& button) {
    InkIconButton* made =
        makeButton(button.iconAsset, QStringLiteral("hostButton"), button.onPressed);
    made->setToolTip(button.tooltip);
    made->setAccessibleName(button.tooltip);
    // The host's pictures keep their own size and colours.
    made->setIconSize(20);
    made->setBoxSize(QSizeF(24, 24));
    made->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
    // Kept out of builtIn_ on purpose: retranslate would replace the host's tooltip with an empty
    // text, and refreshToolbar would recolour the icon.
    extra_.append(made);
    return made;
}

// Lists the built-in and the host's buttons as they stand in the layout. Layout items without a
// widget are passed over.
QList<QWidget*> QuillEditorWithToolbar::toolbarButtons() const {
    QList<QWidget*> buttons;
    for (int i = 0; i < toolbar_->layout()->count(); ++i) {
        if (QWidget* widget = toolbar_->layout()->itemAt(i)->widget()) {
            buttons.append(widget);
        }
    }
    return buttons;
}

// False for null and for a button without the property. Host buttons and the alignment menu button
// keep the false they were created with.
bool QuillEditorWithToolbar::isActive(const QWidget* button) {
    return button && button->property(kActiveProperty).toBool();
}

qreal QuillEditorWithToolbar::toolbarOpacity() const {
    return toolbarOpacity_->opacity();
}

// Sets the texts of the built-in buttons from their object names. A new built-in button needs an
// entry in this table, as a missing name gives an empty tooltip.
void QuillEditorWithToolbar::retranslate() {
    const AppLocalizations* l10n = &AppLocalizations::orEnglish(this);
    const QHash<QString, QString> names{
        {"fontSize", l10n->widgetTexts().editor_font_size()},
        {"bold", l10n->widgetTexts().editor_bold()},
        {"italic", l10n->widgetTexts().editor_italic()},
        {"underline", l10n->widgetTexts().editor_underline()},
        {"textColor", l10n->widgetTexts().editor_text_color()},
        {"highlightColor", l10n->widgetTexts().editor_highlight_color()},
        {"alignLeft", l10n->widgetTexts().editor_align_left()},
        {"alignCenter", l10n->widgetTexts().editor_align_center()},
        {"alignRight", l10n->widgetTexts().editor_align_right()},
        {"alignJustify", l10n->widgetTexts().editor_align_justify()},
        {"heading", l10n->widgetTexts().editor_heading()},
        {"orderedList", l10n->widgetTexts().editor_numbered_list()},
        {"bulletList", l10n->widgetTexts().editor_bulleted_list()},
        {"codeBlock", l10n->widgetTexts().editor_code_block()},
        {"alignmentMenu", l10n->widgetTexts().editor_alignment()},
    };
    for (InkIconButton* button : builtIn_) {
        const QString name = names.value(button->objectName());
        button->setToolTip(name);
        button->setAccessibleName(name);
    }
    if (params_.titleMode) {
        // The body's placeholder falls back to a translated text, so it has to be set again too.
        updateTitlePlaceholders();
    }
}

void QuillEditorWithToolbar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QColor QuillEditorWithToolbar::inactiveColor() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor::fromRgba(kFieldOutline);
}

QColor QuillEditorWithToolbar::activeColor() const {
    return ThemeController::themeOf(this).isDark() ? QColor::fromRgba(0xFF6A76E6)
                                                   : QColor::fromRgba(0xFF1D2AA6);
}

// Reads the selection's style once and lights each built-in button from it. It runs on every
// change of the controller and after a theme change, since the icon colours depend on both.
void QuillEditorWithToolbar::refreshToolbar() {
    if (!controller_) {
        return;
    }
    const QJsonObject style = controller_->selectionStyle();
    const QString align = style.value(QStringLiteral("align")).toString();
    // Maps a button's name to the attribute behind it; the two can differ, as with textColor and
    // "color". Inline formats need a true value, while size, heading, colours and code block light
    // up for any value.
    const auto activeFor = [&](const QString& name) {
        if (name == u"bold" || name == u"italic" || name == u"underline") {
            return style.value(name).toBool();
        }
        if (name == u"textColor") {
            return style.contains(QStringLiteral("color"));
        }
        if (name == u"highlightColor") {
            return style.contains(QStringLiteral("background"));
        }
        if (name == u"fontSize") {
            return style.contains(QStringLiteral("size"));
        }
        if (name == u"heading") {
            return style.contains(QStringLiteral("header"));
        }
        if (name == u"alignLeft") {
            // Text without an align attribute is left aligned, so no value counts as left.
            return align.isEmpty() || align == u"left";
        }
        if (name == u"alignCenter") {
            return align == u"center";
        }
        if (name == u"alignRight") {
            return align == u"right";
        }
        if (name == u"alignJustify") {
            return align == u"justify";
        }
        if (name == u"orderedList") {
            return style.value(QStringLiteral("list")).toString() == u"ordered";
        }
        if (name == u"bulletList") {
            return style.value(QStringLiteral("list")).toString() == u"bullet";
        }
        if (name == u"codeBlock") {
            return style.contains(QStringLiteral("code-block"));
        }
        return false;
    };
    for (InkIconButton* button : builtIn_) {
        // This button has no lit state. It shows the current alignment through its picture, with
        // left as the fallback.
        if (button == alignmentMenuButton_) {
            button->setIconPath(icon(align == u"center"    ? "align_center"
                                     : align == u"right"   ? "align_right"
                                     : align == u"justify" ? "align_justify"
                                                           : "align_left"));
            button->setIconColor(inactiveColor());
            continue;
        }
        const bool active = activeFor(button->objectName());
        button->setProperty(kActiveProperty, active);
        button->setIconColor(active ? activeColor() : inactiveColor());
    }
}

// Turns the format off when the selection's style has it and on otherwise: bold text gets null,
// plain text gets true.
void QuillEditorWithToolbar::toggleInline(const QString& key) {
    const bool on = controller_->selectionStyle().value(key).toBool();
    controller_->formatSelection(key, on ? QJsonValue(QJsonValue::Null) : QJsonValue(true));
    // The tap may have moved the focus to the button; giving it back lets the user go on typing.
    editor_->setFocus(Qt::OtherFocusReason);
}

// Choosing the value already set clears it, another value replaces it: on a numbered list
// "ordered" sends null, while "bullet" turns the list into a bulleted one.
void QuillEditorWithToolbar::toggleLine(const QString& key, const QJsonValue& value) {
    const QJsonValue current = controller_->selectionStyle().value(key);
    // A null value means clear, so it is passed on as it is and never counts as a repeat.
    const bool same = !value.isNull() && current == value;
    controller_->formatSelection(key, same ? QJsonValue(QJsonValue::Null) : value);
    editor_->setFocus(Qt::OtherFocusReason);
}

// Opens a menu whose entries each set one attribute to a fixed value. popup() returns at once, so
// the choice arrives later, when the control or its controller may be gone; the handler checks
// both. The menu deletes itself when it closes.
void QuillEditorWithToolbar::openMenu(InkIconButton* anchor,
                                      const QList<std::pair<QString, QJsonValue>>& entries,
                                      const QString& key) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(key + QStringLiteral("Menu"));
    QPointer<QuillEditorWithToolbar> self(this);
    for (const auto& [label, value] : entries) {
        menu->addAction(label, this, [self, key, value] {
            if (self && self->controller_) {
                self->controller_->formatSelection(key, value);
            }
        });
    }
    // The menu's corner goes to the lower left corner of the button.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void QuillEditorWithToolbar::openAlignmentMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("alignmentMenu"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The pictures are rendered once with this tint, which is enough because a menu is built anew
    // for each opening.
    const QColor tint = theme.isDark() ? theme.colorScheme.onSurface : QColor::fromRgba(0xFF1D2AA6);
    const AppLocalizations* l10n = &AppLocalizations::orEnglish(this);
    // The attribute values and the names below are matched by position, so both lists must keep
    // the same order and the count used in the loop.
    const std::pair<const char*, QJsonValue> choices[] = {
        {"align_left", QJsonValue::Null},
        {"align_center", "center"},
        {"align_right", "right"},
        {"align_justify", "justify"},
    };
    const QString names[] = {
        l10n->widgetTexts().editor_align_left(), l10n->widgetTexts().editor_align_center(),
        l10n->widgetTexts().editor_align_right(), l10n->widgetTexts().editor_align_justify()};
    QPointer<QuillEditorWithToolbar> self(this);
    for (int i = 0; i < 4; ++i) {
        // Rendered for the screen's pixel ratio, so that the picture stays sharp on high density
        // screens.
        const QPixmap picture =
            SvgPixmap::render(icon(choices[i].first), QSize(20, 20), devicePixelRatioF(), tint);
        QAction* action = menu->addAction(QIcon(picture), names[i]);
        const QJsonValue value = choices[i].second;
        connect(action, &QAction::triggered, menu, [self, value] {
            // The control may be gone by the time the menu answers.
            if (self && self->controller_) {
                self->controller_->formatSelection(QStringLiteral("align"), value);
            }
        });
    }
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; }"));
    menu->popup(alignmentMenuButton_->mapToGlobal(QPoint(0, alignmentMenuButton_->height())));
}

// Builds the styles in layers, where a later layer wins: the theme's defaults, the host's blocks,
// this control's code block, the title and last the host's placeholder format. The editor gets
// them only when all are in place. A theme change runs it all again from the start.
void QuillEditorWithToolbar::applyStyles() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    RichTextStyles styles = RichTextStyles::defaultsFor(theme);
    if (params_.styles) {
        styles = styles.withBlocks(*params_.styles);
    }
    // The code block of this control: the theme's text on its container colour.
    QuillBlockStyle code = styles.blocks.code.value_or(QuillBlockStyle{});
    code.textStyle.setForeground(theme.colorScheme.onSurface);
    code.horizontalSpacing = {};
    code.decoration = QuillBlockDecoration{theme.colorScheme.surfaceContainer(), 8};
    styles.blocks.code = code;
    if (params_.titleMode) {
        QuillBlockStyle title;
        // Taken from the theme's own h3 and not from the host's, so the title looks the same
        // whatever blocks the host passes. It has to be h3 because styleTitle marks the first line
        // as header 3.
        title.textStyle = RichTextStyles::defaultsFor(theme).blocks.h3->textStyle;
        title.textStyle.setProperty(QTextFormat::FontPixelSize, 18);
        title.textStyle.setProperty(QTextFormat::LineHeight, 120.0);
        title.textStyle.setProperty(QTextFormat::LineHeightType,
                                    int(QTextBlockFormat::ProportionalHeight));
        title.verticalSpacing = {2, 12};
        styles.blocks.h3 = title;
    }
    if (params_.placeholderStyle) {
        // Comes after the host's blocks are in, so that their placeholder style is the base for
        // the merge.
        styles.blocks = mergePlaceholderStyle(styles.blocks, *params_.placeholderStyle);
    }
    // Highlighted text in black or white, whichever reads on the highlight.
    styles.attributeStyle = quillHighlightContrastStyle;
    styles_ = styles;
    editor_->setEditorStyles(styles_);
}

// A decorated toolbar and a toolbar on a touch platform span the full width; otherwise the toolbar
// lines up with the box. The vertical margin is repeated because setContentsMargins replaces all
// four sides.
void QuillEditorWithToolbar::layoutMargins() {
    const int margin = params_.touchPlatform ? 0 : params_.horizontalMargin;
    toolbarWrap_->layout()->setContentsMargins(params_.toolbarDecoration ? 0 : margin, 0,
                                               params_.toolbarDecoration ? 0 : margin, 0);
    boxWrap_->layout()->setContentsMargins(params_.horizontalMargin, kBoxMarginY,
                                           params_.horizontalMargin, kBoxMarginY);
}

// Puts the header above the text inside the box, which becomes its parent. A different earlier
// header is deleted, later and not at once, since it may be handling an event right now. Null just
// removes the current one.
void QuillEditorWithToolbar::setEditorHeader(QWidget* header) {
    if (header_ && header_ != header) {
        header_->deleteLater();
    }
    header_ = header;
    if (header) {
        header->setParent(box_);
        boxColumn_->insertWidget(0, header);
    }
}

void QuillEditorWithToolbar::setPlaceholder(const QString& text) {
    params_.placeholder = text;
    // In title mode this text belongs to the empty title and is painted by the placeholder layer,
    // not by the editor.
    if (params_.titleMode) {
        updateTitlePlaceholders();
    } else {
        editor_->setPlaceholder(text);
    }
}

// Switches between the two layouts at run time and overwrites the margin and the alignment given
// at construction: 12 and left for desktop, 0 and centred otherwise.
void QuillEditorWithToolbar::setDesktopLayout(bool desktop) {
    desktopLayout_ = desktop;
    params_.horizontalMargin = desktop ? 12 : 0;
    params_.toolbarAlignment = desktop ? Qt::AlignLeft : Qt::AlignHCenter;
    static_cast<QuillToolbarFlow*>(toolbar_->layout())->setRowAlignment(params_.toolbarAlignment);
    // layoutMargins covers the toolbar and the box only, so the checkbox row is set here.
    checkboxWrap_->layout()->setContentsMargins(params_.horizontalMargin, 0,
                                                params_.horizontalMargin, 0);
    layoutMargins();
}

void QuillEditorWithToolbar::setBottomPadding(int padding) {
    bottomPadding_ = padding;
    // Always starts from the configured padding, so calls don't add up: with a bottom of 10,
    // passing 300 gives 310, and passing 0 later gives 10 again.
    QMargins margins = params_.editorPadding;
    margins.setBottom(margins.bottom() + padding);
    editor_->setEditorPadding(margins);
}

// --- title mode ---

bool QuillEditorWithToolbar::eventFilter(QObject* watched, QEvent* event) {
    // No layout keeps the layer and the tap area at the viewport's size, so a resize has to place
    // them again. The event itself is passed on.
    if (titleLayer_ && watched == editor_->viewport() && event->type() == QEvent::Resize) {
        updateTitlePlaceholders();
    }
    return QWidget::eventFilter(watched, event);
}

// Keeps the first line a bold heading after each document change. It writes only what is missing,
// so a title that is already styled causes no further edit.
void QuillEditorWithToolbar::styleTitle() {
    // The edits below change the document and can bring this handler back; the flag ends that
    // loop.
    if (styling_ || !controller_) {
        return;
    }
    styling_ = true;
    const QTextBlock title = controller_->textDocument()->firstBlock();
    QJsonObject attrs = rich_text_bridge::lineAttributes(title);
    // A heading level already on the line is kept; only a line without one becomes level 3.
    if (!attrs.contains(QStringLiteral("header"))) {
        attrs.insert(QStringLiteral("header"), 3);
        rich_text_bridge::setLineAttributes(title, attrs, controller_->styles());
    }
    const QTextBlock block = controller_->textDocument()->firstBlock();
    bool allBold = true;
    // A fragment is a run of text with one format, so a single run that is not bold is enough to
    // format the whole line.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!rich_text_bridge::inlineAttributes(it.fragment().charFormat())
                 .value(QStringLiteral("bold"))
                 .toBool()) {
            allBold = false;
            break;
        }
    }
    // A block's length counts its closing separator: an empty title has length 1 and is skipped,
    // while "abc" has length 4 and is formatted from its start to start + 3.
    if (block.length() > 1 && !allBold) {
        rich_text_bridge::formatInline(controller_->textDocument(), block.position(),
                                       block.position() + block.length() - 1,
                                       QStringLiteral("bold"), true, controller_->styles());
    }
    styling_ = false;
}

void QuillEditorWithToolbar::updateTitleFocus() {
    // Relies on the text ending with a line break, which is dropped here so that a document of one
    // line has no break at all.
    const QString text = controller_->plainText().chopped(1);
    const qsizetype firstBreak = text.indexOf(u'\n');
    // The title has the focus when there is a bare caret on the first line. With "Title" and a
    // body, the break is at 5: a caret at 5 is still in the title, and one at 6 is in the body. A
    // selection never counts, so the toolbar stays usable for it.
    const bool focused = controller_->isCollapsed() &&
                         (firstBreak < 0 || controller_->selectionBase() <= firstBreak);
    // Runs on every change, so without this early return each keystroke would start the fade over.
    if (focused == titleFocused_) {
        return;
    }
    titleFocused_ = focused;
    // Faded and inert: its buttons take no clicks, also ones sent to them directly.
    toolbar_->setEnabled(!focused);
    fadeToolbar(focused ? kFadedOpacity : 1.0);
}

// Dims at once but brightens over 200 ms, on the given time source or the real clock. The source
// is captured by reference in the timer, so it must live as long as the fade.
void QuillEditorWithToolbar::fadeToolbar(qreal target) {
    TimeSource& time = params_.timeSource ? *params_.timeSource : RealTimeSource::instance();
    // Stops a fade still under way, or its next step would overwrite the new value.
    time.cancel(fadeTimer_);
    if (target < toolbarOpacity_->opacity()) {
        // Fading out is at once: the toolbar must not look usable on the title.
        toolbarOpacity_->setOpacity(target);
        return;
    }
    // Starts from the opacity of the moment, so that an interrupted fade goes on without a jump.
    fadeFrom_ = toolbarOpacity_->opacity();
    fadeTo_ = target;
    fadeStartMs_ = time.elapsedMs();
    fadeTimer_ = time.periodic(kFrameMs, this, [this, &time] {
        // Progress comes from the clock and not from the number of steps, so late steps don't
        // lengthen the fade. From 0.3 to 1, after 100 ms, t is 0.5 and the opacity 0.65; the clamp
        // makes the last step land exactly on the target.
        const qreal t = std::clamp(qreal(time.elapsedMs() - fadeStartMs_) / kFadeMs, 0.0, 1.0);
        toolbarOpacity_->setOpacity(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
        if (t >= 1.0) {
            time.cancel(fadeTimer_);
        }
    });
}

// Enter at the end of the title can carry the title's look into the new line. This takes it off
// when the caret stands on an empty line after the first one; lines with text, selections and the
// title itself are left alone.
void QuillEditorWithToolbar::keepBodyLinesPlain() {
    if (styling_ || !controller_->isCollapsed() || controller_->length() <= 1) {
        return;
    }
    const QString text = controller_->plainText();
    const qsizetype firstBreak = text.indexOf(u'\n');
    const int caret = controller_->selectionBase();
    if (firstBreak < 0 || caret <= firstBreak) {
        return;
    }
    const QTextBlock line = controller_->textDocument()->findBlock(caret);
    // Length 1 is the separator alone, so anything longer already holds text.
    if (!line.isValid() || line.length() > 1) {
        return;
    }
    // Shared with styleTitle: the edits below signal changes again, and neither method may start
    // over inside them.
    styling_ = true;
    QJsonObject attrs = rich_text_bridge::lineAttributes(line);
    if (attrs.contains(QStringLiteral("header"))) {
        // Only the heading goes; other attributes of the line, such as a list, are written back as
        // they were.
        attrs.remove(QStringLiteral("header"));
        rich_text_bridge::setLineAttributes(line, attrs, controller_->styles());
    }
    if (controller_->selectionStyle().value(QStringLiteral("bold")).toBool()) {
        controller_->formatSelection(QStringLiteral("bold"), QJsonValue::Null);
    }
    styling_ = false;
}

// Works out from the text alone which placeholders show and whether a tap may start the body, then
// places both widgets. It is called after text changes, scrolling, resizing and retranslation, so
// it must not depend on which of them happened.
void QuillEditorWithToolbar::updateTitlePlaceholders() {
    if (!titleLayer_ || !controller_) {
        return;
    }
    const QString text = controller_->plainText();
    const qsizetype b = text.indexOf(u'\n');
    // The title is empty when the text starts with a break or has none. Spaces count as a title
    // here, whereas the body is trimmed before the check.
    titleEmpty_ = b <= 0;
    QString body = b < 0 ? QString() : text.mid(b + 1);
    body.remove(u'\n');
    bodyEmpty_ = body.trimmed().isEmpty();
    // True when something follows the first break. "Title" with one break has size 6 and 5 + 1 < 6
    // fails; a second break makes it 7, so an empty second line counts.
    hasSecondLine_ = b >= 0 && b + 1 < text.size();
    const QString bodyText = params_.bodyPlaceholder.isEmpty()
                                 ? AppLocalizations::orEnglish(this).write_something()
                                 : params_.bodyPlaceholder;
    auto* layer = static_cast<TitlePlaceholders*>(titleLayer_);
    layer->setGeometry(editor_->viewport()->rect());
    layer->set(params_.placeholder, bodyText, titleEmpty_, bodyEmpty_);
    bodyTapArea_->setAccessibleName(bodyText);
    layer->raise();
    // Once an empty second line exists, its placeholder still shows but the tap area goes away,
    // and clicks reach the text directly.
    const bool tappable = bodyEmpty_ && !hasSecondLine_;
    // Starts at the body placeholder and moves with the scroll position. A viewport 300 high gives
    // a height of 264; a very low one still gets 24, so there is something to hit.
    bodyTapArea_->setGeometry(0, kBodyPlaceholderTop - editor_->verticalScrollBar()->value(),
                              editor_->viewport()->width(),
                              std::max(24, editor_->viewport()->height() - kBodyPlaceholderTop));
    bodyTapArea_->setVisible(tappable);
    bodyTapArea_->raise();
}
