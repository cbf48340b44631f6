#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QPushButton;
class QVideoWidget;

// One photo from the default camera: the live view, "Take photo" and "Cancel". The photo
// is scaled to fit 1920 × 1920 and written as a JPEG of quality 85 into the folder.
class PluginCameraDialog : public QDialog {
    Q_OBJECT
public:
    using Done = std::function<void(QString path, QString error)>;

    PluginCameraDialog(QWidget* parent, QString folder, Done done);
    ~PluginCameraDialog() override;

    static constexpr int kMaxSide = 1920;
    static constexpr int kJpegQuality = 85;

protected:
    void done(int result) override;

private:
    void finishWith(const QString& path, const QString& error);

    QString folder_;
    Done done_;
    QCamera* camera_ = nullptr;
    QImageCapture* capture_ = nullptr;
    QMediaCaptureSession* session_ = nullptr;
    QVideoWidget* view_ = nullptr;
    QPushButton* take_ = nullptr;
};
