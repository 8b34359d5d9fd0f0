/*
 * Owns the news window, registered with the window manager as the single instance of its class
 * until this object goes, and forwards the upload command to ShowActivityLogUpload.
 */
#include "services/ui/NewsServices.h"

#include "services/ui/ActivityLogUploadDialog.h"
#include "services/ui/NewsWindow.h"
#include "shell/WindowManager.h"

namespace korvane {

TNewsServices::TNewsServices() : news_(std::make_unique<TfmReutersNews>()) {
    WindowManager().RegisterSingleInstance(news_->WindowClassName(), news_.get());
}

TNewsServices::~TNewsServices() {
    WindowManager().RemoveSingleInstance(news_.get());
}

void TNewsServices::ShowActivityLogUpload() {
    korvane::ShowActivityLogUpload();
}

} // namespace korvane
