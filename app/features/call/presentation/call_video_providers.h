#pragma once

#include "features/call/domain/repositories/call_video_renderer.h"
#include "framework/state/provider.h"

// Makes the renderer of each video view. Until the media engine hands frames over, the
// renderer starts at once, keeps its source and never shows a frame, so the views show their
// placeholders.
extern const Provider<CallVideoRendererFactory> callVideoRendererFactoryProvider;
