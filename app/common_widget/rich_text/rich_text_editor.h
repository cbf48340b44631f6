#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"
#include "common_widget/rich_text/rich_text_styles.h"

#include <QPointer>
#include <QTextEdit>

class RichTextController;

// The editing area of a rich-text controller: shows its document, keeps the
// selection and the typing attributes in step with it, draws the embeds through
// the registered builders, shows a placeholder while the document is empty and
// follows the controller's read-only flag. The host owns the controller; focus
// and scrolling are this widget's own (it is a QTextEdit).
class RichTextEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEditor(RichTextController* controller, QWidget* parent = nullptr);
    ~RichTextEditor() override;

    RichTextController* controller() const { return controller_; }

    // The clipboard format of a copied piece of a document (delta operations
    // as JSON), so that mentions and formats survive copy and paste.
    static constexpr char kDeltaMimeType[] = "application/x-velmora-rich-text-delta";

    void setPlaceholder(const QString& text);
    const QString& placeholder() const { return placeholder_; }
    bool isShowingPlaceholder() const;

    // Styles of every block kind and the custom attribute style; the document
    // is restyled. Without a call: the theme's defaults, following the theme.
    void setEditorStyles(const RichTextStyles& styles);
    // Registered on the controller's document after those it has.
    void addEmbedBuilders(const QList<EmbedBuilder>& builders);

    // Padding around the text inside the area.
    void setEditorPadding(const QMargins& padding);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void syncFromController();
    void pushSelection();
    void applyTheme();

    QPointer<RichTextController> controller_;
    QString placeholder_;
    bool customStyles_ = false;
    bool syncing_ = false;
};
