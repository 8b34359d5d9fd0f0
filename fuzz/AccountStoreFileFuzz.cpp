// The two files kept per computer and per user: "AccountsTr.xml" and the per-user data file.
// An unreadable file is moved aside and replaced; nothing may crash.
#include "fuzz/FuzzSupport.h"
#include "market/AccountTRGroupContainer.h"
#include "market/UserDataContainer.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    {
        TAccountTRGroupContainer store(fuzz::WriteInput("AccountsTr.xml", data, size));
        store.GetTR("1");
        store.GetChecked("1");
        store.GetGroup("2");
        store.Save("1", "2.5", false, "g");
    }
    std::filesystem::create_directories(fuzz::Home() + "users");
    fuzz::WriteInput("users/offline.xml", data, size);
    TUserDataContainer user;
    user.Load();
    user.Save();
    return 0;
}
