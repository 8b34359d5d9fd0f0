#include "shell/BrandFileBinding.h"

#include "core/ui/QtText.h"
#include "core/Seam.h"
#include "market/BrandFileDownload.h"
#include "shell/BrandFileUpdate.h"

#include <QImageReader>

namespace korvane {

bool IsDecodablePicture(const std::string& path) {
    QImageReader reader(ToQ(path));
    return !reader.read().isNull();
}

namespace {

// Brand files are kept only when they decode as pictures.
class TPictureBrandFileDownload final : public IBrandFileDownload {
public:
    void StartFileUpdate(const std::string& localFile, const std::string& url, std::string* brandValue) override {
        korvane::StartFileUpdate(localFile, url, brandValue, IsDecodablePicture);
    }
};

} // namespace

void BindBrandFileDownload() {
    static TPictureBrandFileDownload download;
    BindSeam<IBrandFileDownload>(&download);
}

} // namespace korvane
