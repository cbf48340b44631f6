#pragma once

#include <QCoroTask>
#include <QWidget>

class AsyncValueWidget;
class PbxAudioGridView;
class PbxStepFooter;
class PbxStepHeader;
class ProviderContainer;
class QLabel;
class QScrollArea;

// The PBX's sounds and the local files waiting for upload, with the drop zone, previews,
// removal and upload. The first tab of the connected page and the audio step of the setup
// sheet (`inSetup`: no success toast, a "Skip", and the step moves on by itself).
class PbxAudioLibrary : public QWidget {
    Q_OBJECT
public:
    PbxAudioLibrary(ProviderContainer& container, bool inSetup, QWidget* parent = nullptr);

    bool isInSetup() const { return inSetup_; }
    PbxAudioGridView* grid() const { return grid_; }
    QWidget* dropZone() const { return dropZone_; }
    AsyncValueWidget* soundsSwitch() const { return sounds_; }
    PbxStepFooter* footer() const { return footer_; }

    QCoro::Task<void> upload();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    bool inSetup_;
    // Every provider is listened to: refresh may read them all.
    bool listening_ = false;
    PbxStepHeader* header_ = nullptr;
    QLabel* attachLabel_ = nullptr;
    QWidget* dropZone_ = nullptr;
    AsyncValueWidget* sounds_ = nullptr;
    PbxAudioGridView* grid_ = nullptr;
    PbxStepFooter* footer_ = nullptr;
};
