#include "features/document/presentation/video_poster_providers.h"

const ProviderFamily<std::optional<VideoPoster>, QString> videoPosterProvider(
    [](Ref&, const QString&) -> std::optional<VideoPoster> { return std::nullopt; },
    {.name = "videoPoster", .autoDispose = true});
