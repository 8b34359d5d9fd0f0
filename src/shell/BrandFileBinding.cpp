#include "shell/BrandFileBinding.h"

#include "core/ui/QtText.h"
#include "shell/BrandFileUpdate.h"

#include <QImageReader>

namespace korvane {

bool IsDecodablePicture(const std::string& path) {
    QImageReader reader(ToQ(path));
    return !reader.read().isNull();
}

void TPictureBrandFileDownload::StartFileUpdate(const std::string& localFile, const std::string& url,
                                                std::string* brandValue) {
    korvane::StartFileUpdate(localFile, url, brandValue, IsDecodablePicture);
}

} // namespace korvane
