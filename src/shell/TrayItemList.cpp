#include "shell/TrayItemList.h"

#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/XMLFile.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace korvane {

const std::vector<std::string>& TrayMenuDefaultItems() {
    static const std::vector<std::string> names = {"DesktopTemplatesTBSubItem",
                                                   "SeparatorItem",
                                                   "LoginTBItem",
                                                   "LogoutTBItem",
                                                   "ChangePasswdTBItem",
                                                   "SeparatorItem",
                                                   "TBI_ExportProperties",
                                                   "TBI_importProperties",
                                                   "SeparatorItem",
                                                   "IndikatorBuilderTBItem",
                                                   "TradingSystems",
                                                   "SeparatorItem",
                                                   "IndicatorsQuickListTBItem",
                                                   "TrSystemsQuickListTBItem",
                                                   "SeparatorItem",
                                                   "AlertsTBItem",
                                                   "RunningTradingSystems",
                                                   "SeparatorItem",
                                                   "AutoHideTBItem",
                                                   "ArangebyDefaultTBItem",
                                                   "CloseAllMenuTBItem",
                                                   "SeparatorItem",
                                                   "helpTBItem",
                                                   "ForumTBItem",
                                                   "SeparatorItem",
                                                   "traceRoutTBItem",
                                                   "ActivityLogUploadTBItem",
                                                   "SeparatorItem",
                                                   "CustomizeIconMenuTBItem",
                                                   "SeparatorItem",
                                                   "ExitTBItem"};
    return names;
}

void TTrayItemList::Reset() {
    names_ = TrayMenuDefaultItems();
}

void TTrayItemList::Load(const std::string& path) {
    pugi::xml_document doc;
    if (!LoadXMLFile(path, doc))
        return;
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "icon_menu_list" || !root.child("item"))
        return;
    names_.clear();
    for (const pugi::xml_node item : root.children("item"))
        names_.emplace_back(item.text().get());
}

void TTrayItemList::Save(const std::string& path) const {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child("icon_menu_list");
    for (const std::string& name : names_)
        root.append_child("item").text().set(name.c_str());
    if (!SaveXMLFile(doc, path))
        throw std::runtime_error("cannot write " + path);
}

std::string IconMenuFile() {
    return ProgramFolder() + LanguageDataDir() + "IconMenu.xml";
}

} // namespace korvane
