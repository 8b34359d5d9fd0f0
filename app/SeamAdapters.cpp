#include "SeamAdapters.h"

#include "core/ui/InformationDialog.h"

namespace korvane {

void TInformationWindowNotices::AddNotice(const std::string& text) {
    TInformationDialog::AddMessage(text);
}

} // namespace korvane
