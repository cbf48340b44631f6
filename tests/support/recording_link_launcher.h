#pragma once

#include "utils/common/external_link_util.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

// Takes the place of the desktop's link launcher: records what it is asked to open and
// answers `answer`, or throws when `throws` is set. Installed for the life of an
// InstalledLinkLauncher.
class RecordingLinkLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override {
        launched.append(url.toString());
        if (throws) {
            throw std::runtime_error("no browser here");
        }
        co_return answer;
    }
    QStringList launched;
    bool answer = true;
    bool throws = false;
};

class InstalledLinkLauncher {
public:
    InstalledLinkLauncher() { ExternalLinkUtil::setLauncher(launcher_); }
    ~InstalledLinkLauncher() { ExternalLinkUtil::setLauncher(nullptr); }
    InstalledLinkLauncher(const InstalledLinkLauncher&) = delete;
    InstalledLinkLauncher& operator=(const InstalledLinkLauncher&) = delete;

    RecordingLinkLauncher* operator->() const { return launcher_.get(); }
    const std::shared_ptr<RecordingLinkLauncher>& launcher() const { return launcher_; }

private:
    std::shared_ptr<RecordingLinkLauncher> launcher_ = std::make_shared<RecordingLinkLauncher>();
};
