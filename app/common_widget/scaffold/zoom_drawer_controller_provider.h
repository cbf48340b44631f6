#pragma once

#include "framework/state/provider.h"
#include "utils/layout/zoom_drawer_controller.h"

#include <memory>

// The one controller of the narrow layout's drawer. It lives as long as the
// session's container, so a session reset brings a fresh one.
inline const Provider<std::shared_ptr<ZoomDrawerController>>
    zoomDrawerControllerProvider([](Ref&) { return std::make_shared<ZoomDrawerController>(); },
                                 {.name = "zoomDrawerController"});
