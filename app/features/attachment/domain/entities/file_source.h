#pragma once

// Where a picked file came from.
enum class FileSource { camera, gallery, file, document };
