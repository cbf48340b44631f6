#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"
#include "common_widget/rich_text/rich_text_styles.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CommonCheckBox;
class ImageCache;
class InkIconButton;
class MyanmarQuillSyllableGuard;
class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;
class QuillZoomView;
class RichTextBackspaceCorrection;
class RichTextController;
class RichTextEditor;
class TimeSource;

// The decoration of the toolbar strip when a host gives one: the strip then
// spans the full width and has no background of its own.
struct QuillToolbarDecoration {
    QColor background;
    QColor border;
    qreal borderRadius = 0;
};

// The one rich-text editing control: a formatting toolbar over a bordered
// editing area on the host's controller. The host owns the controller (and
// through the editing area, focus and scrolling), loads and saves the content
// and listens to the controller; this control adds the toolbar, the box, the
// placeholders, the mention chips, an optional title line, an optional option
// checkbox and the Myanmar input corrections.
class QuillEditorWithToolbar : public QWidget {
    Q_OBJECT
public:
    struct ToolbarButton {
        QString iconAsset;
        QString tooltip;
        std::function<void()> onPressed;
    };

    struct Params {
        RichTextController* controller = nullptr;
        QString placeholder;
        bool zoomable = false;
        QList<ToolbarButton> toolbarButtons;
        // Registered after the mention and keyword builders.
        QList<EmbedBuilder> embedBuilders;
        // Block styles over the theme's defaults.
        std::optional<QuillDefaultStyles> styles;
        // Stacked over the editing area, above the text; taken over.
        QList<QWidget*> overlays;
        std::optional<int> editorHeight;
        bool titleMode = false;
        // Empty: "Write something..." in the interface language.
        QString bodyPlaceholder;
        bool showOptionCheckbox = false;
        std::optional<QString> optionLabel;
        bool optionValue = false;
        std::function<void(bool)> onOptionChanged;
        Qt::Alignment toolbarAlignment = Qt::AlignLeft;
        bool showFontSize = false;
        bool showHeaderStyle = false;
        bool showColors = false;
        std::optional<QColor> borderColor;
        int horizontalMargin = 0;
        QMargins editorPadding;
        // Shown inside the box above the text; taken over.
        QWidget* editorHeader = nullptr;
        std::optional<QTextCharFormat> placeholderStyle;
        std::optional<QuillToolbarDecoration> toolbarDecoration;
        QMargins toolbarPadding;
        // Touch platforms get the alignment menu instead of four buttons,
        // larger icons and no side margins.
        bool touchPlatform = false;
        // The pictures of the mention chips; none draws initials only.
        std::shared_ptr<ImageCache> imageCache;
        // Null: real time.
        TimeSource* timeSource = nullptr;
    };

    explicit QuillEditorWithToolbar(Params params, QWidget* parent = nullptr);
    ~QuillEditorWithToolbar() override;

    // The placeholder block style replaced by one whose text style is the old
    // one merged with `style`, with no horizontal spacing and the old vertical
    // and line spacings and decoration.
    static QuillDefaultStyles mergePlaceholderStyle(const QuillDefaultStyles& styles,
                                                    const QTextCharFormat& style);

    // Opens the colour picker for the text colour (false) or the highlight
    // (true): showQuillColorPicker unless replaced (tests record the calls).
    std::function<void(QWidget* context, RichTextController* controller, bool isBackground)>
        colorPickerLauncher;

    RichTextController* controller() const { return controller_; }
    RichTextEditor* editor() const { return editor_; }
    QWidget* toolbar() const { return toolbar_; }
    QWidget* box() const { return box_; }
    CommonCheckBox* optionCheckbox() const { return optionCheckbox_; }
    // The toolbar's buttons in order, found by their accessible names.
    QList<QWidget*> toolbarButtons() const;
    // Whether the button shows its format as active.
    static bool isActive(const QWidget* button);
    bool isTitleFocused() const { return titleFocused_; }
    // The toolbar's opacity now (0.3 while the caret is on the title line).
    qreal toolbarOpacity() const;
    const RichTextStyles& effectiveStyles() const { return styles_; }
    QWidget* titlePlaceholderLayer() const { return titleLayer_; }
    // The zoom and pan view around the editing area; null unless zoomable.
    QuillZoomView* zoomView() const { return zoomView_; }
    QWidget* bodyPlaceholderTapArea() const { return bodyTapArea_; }

    // For hosts that add buttons after building (the composer side sheet).
    QWidget* addToolbarButton(const ToolbarButton& button);
    void setEditorHeader(QWidget* header);
    void setPlaceholder(const QString& text);
    void setDesktopLayout(bool desktop);
    void setBottomPadding(int padding);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    InkIconButton* makeButton(const QString& icon, const QString& name,
                              std::function<void()> onTap);
    void retranslate();
    void applyStyles();
    void refreshToolbar();
    void toggleInline(const QString& key);
    void toggleLine(const QString& key, const QJsonValue& value);
    void openMenu(InkIconButton* anchor, const QList<std::pair<QString, QJsonValue>>& entries,
                  const QString& key);
    void openAlignmentMenu();
    QColor inactiveColor() const;
    QColor activeColor() const;
    void layoutMargins();

    // Title mode.
    void styleTitle();
    void updateTitleFocus();
    void keepBodyLinesPlain();
    void updateTitlePlaceholders();
    void fadeToolbar(qreal target);

    Params params_;
    QPointer<RichTextController> controller_;
    RichTextEditor* editor_ = nullptr;
    QuillZoomView* zoomView_ = nullptr;
    QWidget* toolbarWrap_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QWidget* boxWrap_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* boxColumn_ = nullptr;
    QWidget* stack_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* checkboxWrap_ = nullptr;
    CommonCheckBox* optionCheckbox_ = nullptr;
    QLabel* optionLabel_ = nullptr;
    QGraphicsOpacityEffect* toolbarOpacity_ = nullptr;
    QWidget* titleLayer_ = nullptr;
    QWidget* bodyTapArea_ = nullptr;
    InkIconButton* alignmentMenuButton_ = nullptr;
    QList<InkIconButton*> builtIn_;
    QList<InkIconButton*> extra_;
    RichTextStyles styles_;
    std::unique_ptr<RichTextBackspaceCorrection> correction_;
    MyanmarQuillSyllableGuard* guard_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    bool titleFocused_ = true;
    bool titleEmpty_ = true;
    bool bodyEmpty_ = true;
    bool hasSecondLine_ = false;
    bool styling_ = false;
    bool desktopLayout_ = true;
    int bottomPadding_ = 0;
    std::uint64_t fadeTimer_ = 0;
    qint64 fadeStartMs_ = 0;
    qreal fadeFrom_ = 1.0;
    qreal fadeTo_ = 1.0;
};
