#pragma once
#include <string>

namespace korvane {

// True when the file decodes as a picture (splash bitmap or icon).
bool IsDecodablePicture(const std::string& path);

// Makes the server settings' brand URLs download their files (start-up).
void BindBrandFileDownload();

} // namespace korvane
