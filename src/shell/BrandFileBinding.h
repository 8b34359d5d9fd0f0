#pragma once
#include "market/BrandFileDownload.h"

#include <string>

namespace korvane {

// True when the file decodes as a picture (splash bitmap or icon).
bool IsDecodablePicture(const std::string& path);

// The server settings' brand URLs download their files, kept only when they decode as pictures.
// The composition step binds one.
class TPictureBrandFileDownload final : public IBrandFileDownload {
public:
    void StartFileUpdate(const std::string& localFile, const std::string& url, std::string* brandValue) override;
};

} // namespace korvane
