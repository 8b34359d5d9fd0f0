/*
 * Keeps the item wrappers and layouts of customisable toolbars and stores only each layout's name
 * and current item list. These are written as "Toolbar" elements with "Item" children, either in a
 * file in the language data folder or under the desktop document's root. Presets and wrappers are
 * never written, so after a read they are empty until the owner fills them.
 */
#include "shell/ToolbarLayout.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/XMLFile.h"
#include "core/XMLUtils.h"

#include <cassert>
#include <cstring>
#include <filesystem>

namespace korvane {

namespace {

constexpr const char* ToolbarsElement = "Toolbars";

} // namespace

const TToolbarItemWrapper* TToolbarWrapper::FindByName(const std::string& name) const {
    for (const auto& item : items_)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

// An empty caption falls back to the name. Items are held by unique_ptr, so pointers from
// FindByName stay valid as the list grows, until Clear.
void TToolbarWrapper::Add(const std::string& name, int imageIndex, const std::string& caption) {
    items_.push_back(std::make_unique<TToolbarItemWrapper>(
        TToolbarItemWrapper{this, name, imageIndex, caption.empty() ? name : caption}));
}

// Replaces the list in document order; an Item without a Name attribute adds an empty entry.
void TToolbarLayout::ReadXML(const pugi::xml_node& toolbar) {
    CurrentItems.clear();
    for (pugi::xml_node item : toolbar.children("Item"))
        CurrentItems.push_back(item.attribute("Name").value());
}

void TToolbarLayout::WriteItems(pugi::xml_node toolbar) const {
    for (const std::string& name : CurrentItems) {
        pugi::xml_node item = toolbar.append_child("Item");
        WriteAttr(item, "Name", name);
    }
}

TToolbarLayout& TToolbarLayoutManager::AddLayout(std::unique_ptr<TToolbarLayout> layout) {
    assert(layout);
    // On a duplicate name, the passed-in layout is destroyed and the existing one is answered.
    if (TToolbarLayout* existing = FindLayout(layout->Name))
        return *existing;
    layouts_.push_back(std::move(layout));
    return *layouts_.back();
}

TToolbarLayout* TToolbarLayoutManager::FindLayout(const std::string& name) const {
    for (const auto& layout : layouts_)
        if (layout->Name == name)
            return layout.get();
    return nullptr;
}

void TToolbarLayoutManager::ReadXML(const pugi::xml_node& element) {
    // Earlier layouts are discarded along with their presets and wrappers, so SetUpToolbarLayout
    // captures again on next use. A Toolbar without a Name attribute becomes a layout named "".
    layouts_.clear();
    for (pugi::xml_node toolbar : element.children("Toolbar")) {
        auto layout = std::make_unique<TToolbarLayout>(toolbar.attribute("Name").value());
        layout->ReadXML(toolbar);
        AddLayout(std::move(layout));
    }
}

void TToolbarLayoutManager::WriteXML(pugi::xml_node element) const {
    for (const auto& layout : layouts_) {
        pugi::xml_node toolbar = element.append_child("Toolbar");
        WriteAttr(toolbar, "Name", layout->Name);
        layout->WriteItems(toolbar);
    }
}

std::string TToolbarLayoutManager::FileName() {
    return ProgramFolder() + LanguageDataDir() + "Toolbars.xml";
}

void TToolbarLayoutManager::LoadFromFile() {
    // A missing file is not an error and leaves the layouts as they are.
    if (!std::filesystem::exists(FileName()))
        return;
    pugi::xml_document doc;
    std::string error;
    if (!LoadXMLFile(FileName(), doc, &error)) {
        LogLevelMessage("Toolbar layouts not read: " + error, LogName::InternalError, LogLevel::Error);
        return;
    }
    // A document whose root has another name is ignored and keeps the current layouts.
    if (std::strcmp(doc.document_element().name(), ToolbarsElement) == 0)
        ReadXML(doc.document_element());
}

void TToolbarLayoutManager::SaveToFile() const {
    pugi::xml_document doc;
    WriteXML(doc.append_child(ToolbarsElement));
    if (!SaveXMLFile(doc, FileName()))
        LogLevelMessage("Toolbar layouts not written: " + FileName(), LogName::InternalError,
                        LogLevel::Error);
}

// The desktop index is not used; a document without a "Toolbars" child keeps the current layouts.
void TToolbarLayoutManager::LoadDesktopPart(int, pugi::xml_document& doc) {
    if (pugi::xml_node element = doc.document_element().child(ToolbarsElement))
        ReadXML(element);
}

void TToolbarLayoutManager::SaveDesktopPart(int, pugi::xml_document& doc) {
    // Appends a new child on each call.
    WriteXML(doc.document_element().append_child(ToolbarsElement));
}

} // namespace korvane
