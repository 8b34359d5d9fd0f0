/*
 * Decides whether a properties dialog may close on a given result.
 */
#include "dialogs/EditTargets.h"

#include "core/ui/LayoutDialog.h"

namespace korvane {

bool TakeEdits(int result, const TEditTargets& targets) {
    // Cancel and any other result close without checks or writes.
    if (result != mrOk)
        return true;
    if (targets.Check && !targets.Check())
        return false;
    if (!targets.HasTarget)
        return true;
    if (targets.DefaultsMode)
        targets.SaveDefaults();
    else
        targets.WriteObject();
    return true;
}

} // namespace korvane
