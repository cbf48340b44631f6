#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_override.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class AppLocalizationsScope;
class Navigator;

// The composer's small controls in a real window under the offscreen platform: a container
// on virtual time with a signed-in user and pictures that never finish loading, a navigator
// for dialogs and an application localisation scope over everything.
class ComposerControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays `widget` out in the window at `width`.
    template <class W> W* place(W* widget, int width = 420) {
        placeWidget(widget, width);
        return widget;
    }
    void placeWidget(QWidget* widget, int width);
    static Attachment attachment(const QString& id, AttachmentType type, const QString& name);
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1));

    std::vector<ProviderOverride> extraOverrides;
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
    AppLocalizationsScope* scope = nullptr;
};
