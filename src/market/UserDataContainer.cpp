#include "market/UserDataContainer.h"

#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "market/UsersContainer.h"
#include "platform/PrivateFiles.h"

#include <filesystem>

namespace korvane {

namespace {

constexpr const char* UserDataMagic = "KV7USERDATA20X4QM"; // marks the file kind; not checked on reading

// The user's own folder, readable by the user alone; one that cannot be made shows up as a
// failed save.
void MakeFolderOf(const std::string& path) {
    CreatePrivateFolder(std::filesystem::path(path).parent_path().string());
}

} // namespace

std::string TUserDataContainer::CurrentPath() {
    const TKOUser* user = UsersContainer().CurrentUser();
    if (!user)
        return UsersFolder() + "offline.xml";
    return UsersFolder() + SafePathComponent(user->market_maker_id) + "/" + SafePathComponent(user->login) +
           ".xml";
}

void TUserDataContainer::Load() {
    path_ = CurrentPath();
    MakeFolderOf(path_);
    root_ = pugi::xml_node();
    document_.reset();
    if (std::filesystem::exists(path_)) {
        std::string error;
        if (LoadXMLFile(path_, document_, &error) && document_.document_element()) {
            root_ = document_.document_element();
        } else {
            MoveUnreadableFileAside(path_, error);
            ShowMessageBox("Critical error in Load " + path_, "Error", TMsgDlgType::mtWarning);
        }
    }
    if (!root_) {
        document_.reset();
        root_ = document_.append_child("UserData");
        root_.append_attribute("MagicCode").set_value(UserDataMagic);
    }
}

bool TUserDataContainer::Save() {
    MakeFolderOf(path_);
    if (!path_.empty() && SaveXMLFile(document_, path_, TFileAccess::OwnerOnly))
        return true;
    ShowMessageBox("Critical error in Save " + path_, "Error", TMsgDlgType::mtWarning);
    return false;
}

TUserDataContainer& UserDataContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TUserDataContainer* container = new TUserDataContainer;
    return *container;
}

} // namespace korvane
