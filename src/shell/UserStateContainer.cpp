#include "shell/UserStateContainer.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "market/UserDataContainer.h"
#include "shell/WindowManager.h"

namespace korvane {

void TUserStateContainer::Load() {
    try {
        TUserDataContainer& data = UserDataContainer();
        data.Load();
        for (IUserStateList* list : lists_)
            list->LoadFromUserData(data.Root());
        WindowManager().SetIndicatorEventsFlagOnCharts(0);
    } catch (const std::exception& e) {
        LogFailure("Loading the user state", e);
    }
}

void TUserStateContainer::Save() {
    try {
        TUserDataContainer& data = UserDataContainer();
        if (data.Path().empty())
            return; // nothing was loaded: no user file to write
        for (IUserStateList* list : lists_)
            list->SaveToUserData(data.Root());
        data.Save();
    } catch (const std::exception& e) {
        LogFailure("Saving the user state", e);
    }
}

void TUserStateContainer::PostSave() {
    PostToMainThread([this] { Save(); });
}

TUserStateContainer& UserStateContainer() {
    // Lives until the process ends: a save posted late still finds it.
    static TUserStateContainer* container = new TUserStateContainer;
    return *container;
}

} // namespace korvane
