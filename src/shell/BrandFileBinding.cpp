#include "shell/BrandFileBinding.h"

#include "core/ui/QtText.h"
#include "market/SettingsContainer.h"
#include "shell/BrandFileUpdate.h"

#include <QImageReader>

namespace korvane {

bool IsDecodablePicture(const std::string& path) {
    QImageReader reader(ToQ(path));
    return !reader.read().isNull();
}

void BindBrandFileDownload() {
    SettingsContainer().LoadEffects().StartFileUpdate = [](const std::string& localFile,
                                                           const std::string& url, std::string* brandValue) {
        StartFileUpdate(localFile, url, brandValue, IsDecodablePicture);
    };
}

} // namespace korvane
