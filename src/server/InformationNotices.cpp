/*
 * Passes a notice to the information window bound through Seam; when none is bound, the notice is
 * dropped.
 */
#include "server/InformationNotices.h"

#include "core/Seam.h"

namespace korvane {

void AddInformationNotice(const std::string& text) {
    if (IInformationNotices* notices = Seam<IInformationNotices>())
        notices->AddNotice(text);
}

} // namespace korvane
