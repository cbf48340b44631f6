#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;

// Where a payment slip comes from: a click opens the file picker, a drop takes the first
// dropped file, Ctrl+V (Cmd+V) while focused takes an image from the pasteboard. It only
// checks a file and hands it over; refusals go to the error callback as server-error keys.
class SlipUploadField : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 5242880;
    static constexpr int previewHeight = 180;
    static constexpr char invalidType[] = "subscription_slip_error_invalid_type";
    static constexpr char tooLarge[] = "subscription_slip_error_too_large";
    static constexpr char unexpected[] = "unexpected_error";

    // `pasted`: the field wrote the file itself (into the private temporary folder).
    using FileSelected = std::function<void(const QString& path, bool pasted)>;

    explicit SlipUploadField(QWidget* parent = nullptr);
    ~SlipUploadField() override;

    void setFile(const std::optional<QString>& path);
    std::optional<QString> file() const { return file_; }
    void setOnFileSelected(FileSelected callback) { onFileSelected_ = std::move(callback); }
    void setOnRemove(std::function<void()> callback) { onRemove_ = std::move(callback); }
    void setOnError(std::function<void(const QString& key)> callback) {
        onError_ = std::move(callback);
    }

    // The text after the last "." in lower case; nothing without one or after a bare ".".
    static std::optional<QString> extensionOf(const QString& path);
    // The key a file is refused with, or nothing when it may be the slip.
    static std::optional<QString> refusalOf(const QString& path);

    // The three ways in, as the events start them.
    QCoro::Task<void> pick();
    void drop(const QList<QUrl>& urls);
    QCoro::Task<void> paste();
    // Where pasted slips are written; appTemporaryDirectory() unless set.
    void setPasteFolder(const QString& folder) { pasteFolder_ = folder; }

    bool isDragHovering() const { return hovering_; }
    // Null in the empty look, and when the file does not decode.
    QWidget* preview() const { return preview_; }
    QLabel* fileName() const { return name_; }
    QPushButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void accept(const QString& path, bool pasted);
    void refuse(const QString& key);
    void setHovering(bool hovering);
    void rebuild();
    void retranslate();

    std::optional<QString> file_;
    FileSelected onFileSelected_;
    std::function<void()> onRemove_;
    std::function<void(const QString&)> onError_;
    std::optional<QString> pasteFolder_;
    bool hovering_ = false;
    // 0 at rest, 1 while a drag hovers; the colours follow it.
    qreal hover_ = 0;
    QVariantAnimation* hoverAnimation_;
    QWidget* body_ = nullptr;
    QLabel* dropTitle_ = nullptr;
    QLabel* browse_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* name_ = nullptr;
    QPushButton* remove_ = nullptr;
};

// The row under the slip field while the slip uploads: a small spinner and
// "Uploading slip…".
class SlipUploadingRow : public QWidget {
    Q_OBJECT
public:
    explicit SlipUploadingRow(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* text_;
};
