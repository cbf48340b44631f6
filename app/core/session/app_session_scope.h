#pragma once

#include <QWidget>

#include <memory>

class ProviderContainer;
class TimeSource;

// Owns the provider container of the signed-in session and follows the
// application lifecycle. A session reset swaps the container; the old one is
// disposed once the views have moved to the new one.
class AppSessionScope : public QWidget {
    Q_OBJECT
public:
    // `timeSource` (optional) is handed to every container the scope creates.
    explicit AppSessionScope(QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~AppSessionScope() override;

    ProviderContainer* container() const { return container_.get(); }
    void resetSession();

    // Sets the child built against the container (the application view).
    void setChild(QWidget* child);

signals:
    void containerChanged(ProviderContainer* container);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<ProviderContainer> createContainer();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void afterFirstFrame();
    // Registers push for the first container as soon as its session is signed in.
    void registerPushOnceAuthenticated();

    TimeSource* timeSource_;
    std::unique_ptr<ProviderContainer> container_;
    bool firstFrameScheduled_ = false;
    // Context of the wait for a signed-in session; null when none runs.
    QObject* pushWatch_ = nullptr;
};
