#pragma once
#include <string>

namespace korvane {

// What loading the brand settings asks of the application shell: downloads `url` into
// `localFile` on its own thread when the sizes differ, then stores the URL in `rememberedAddress`
// and rewrites the brand settings. The shell binds it at start-up; unbound, the brand files are
// left as they are. Main thread.
class IBrandFileDownload {
public:
    virtual void StartFileUpdate(const std::string& localFile, const std::string& url,
                                 std::string* rememberedAddress) = 0;

protected:
    ~IBrandFileDownload() = default;
};

} // namespace korvane
