#pragma once
#include "shell/ActivityLogUploadCommand.h"

#include <memory>

namespace korvane {

class TfmReutersNews;

// The news window, made once and kept until this goes (desktops bring it back by its class), and
// the activity-log upload command. The composition step binds them. Main thread.
class TNewsServices final : public IActivityLogUpload {
public:
    TNewsServices();
    ~TNewsServices();

    void ShowActivityLogUpload() override;
    TfmReutersNews& NewsWindow() const { return *news_; }

private:
    std::unique_ptr<TfmReutersNews> news_;
};

} // namespace korvane
