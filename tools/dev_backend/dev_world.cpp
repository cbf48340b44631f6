#include "dev_world.h"

void seedWorld(FakeBackend& backend) {
    seedCore(backend);
    seedHeaders(backend);
    seedSocket(backend);
}
