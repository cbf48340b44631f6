#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ProviderContainer;
class QPainter;
class RichTextController;
class RichTextDocument;

// A template body drawn read-only at 12 px with a line height of 1.4, without padding, its
// images through SignatureImageEmbedBuilder. A body that is not a delta list shows as plain
// text. Painted, not a text editor: lists draw it into their rows (paintAt).
class SignaturePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int fontPixelSize = 12;
    static constexpr qreal lineHeight = 1.4;

    SignaturePreview(ProviderContainer& container, QString content, QWidget* parent = nullptr);
    ~SignaturePreview() override;

    const QString& content() const { return content_; }
    // Another body: a new document and controller, the old controller disposed.
    void setContent(const QString& content);
    RichTextController* controller() const { return controller_; }
    // The text shown, each image as U+FFFC.
    QString plainText() const;

    // The body's document: empty for an empty body, plain text for one that is not a list.
    static RichTextDocument documentOf(const QString& content);

    // Lays the body out at `width` and draws it with its top-left at the painter's origin.
    void paintAt(QPainter& painter, int width);
    int contentHeightFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // An image arrived or failed: the size may have changed.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyStyles();

    ProviderContainer& container_;
    QString content_;
    QPointer<RichTextController> controller_;
};
