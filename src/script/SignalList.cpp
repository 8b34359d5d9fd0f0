#include "script/SignalList.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "platform/FileStamp.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/DefinitionPackage.h"
#include "script/TradingSystemDefinitions.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace korvane {

namespace {

std::unique_ptr<TSignalList> g_indicators;
std::unique_ptr<TSignalList> g_tradingSystems;

constexpr const char* UserIndicatorsCategory = "User's Indicators";

// "RSI(2)" gives base "RSI" and 2; a name without a numeric "(n)" at its end is its own base
// with 1.
std::pair<std::string, long long> SplitNumberedName(const std::string& name) {
    if (name.size() >= 3 && name.back() == ')') {
        const size_t open = name.rfind('(');
        const std::string digits =
            open == std::string::npos ? std::string() : name.substr(open + 1, name.size() - open - 2);
        if (!digits.empty() && digits.size() <= 18 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {name.substr(0, open), std::stoll(digits)};
    }
    return {name, 1};
}

} // namespace

// The files of the folder whose extension is ext (ignoring case), in name order.
std::vector<std::string> TSignalList::FilesWithExtension(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code typeError;
        if (it->is_regular_file(typeError) && SameText(path.extension().string(), "." + ext))
            names.push_back(path.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TSignalList::TSignalList(int kind) : kind_(static_cast<TSignalLibraryKind>(kind)) {
    if (kind != 1 && kind != 2)
        throw std::invalid_argument("Class unsupported.");
}

TSignalList::~TSignalList() {
    userFunctions_.Clear(); // the user functions point at the definitions
}

std::unique_ptr<TSignal> TSignalList::CreateItem() const {
    if (kind_ == TSignalLibraryKind::Indicators)
        return TSignal::CreateUser();
    ITradingSystemDefinitions* systems = Seam<ITradingSystemDefinitions>();
    if (!systems)
        throw std::logic_error("Trading-system definitions are not available");
    return systems->CreateDefinition();
}

const char* TSignalList::RootName() const {
    return kind_ == TSignalLibraryKind::Indicators ? "KOIndictor" : "KOTradingSystem";
}

const char* TSignalList::Extension() const {
    return kind_ == TSignalLibraryKind::Indicators ? IndicatorExtension : TradingSystemExtension;
}

std::string TSignalList::GetUserFolder() const {
    return kind_ == TSignalLibraryKind::Indicators ? IndicatorScriptsFolder() : TradingSystemFolder();
}

std::string TSignalList::GetStandardFolder() const {
    return kind_ == TSignalLibraryKind::Indicators ? StdIndicatorsFolder() : StdTradingSystemFolder();
}

void TSignalList::LoadFolder(const std::string& folder, int folderKind) {
    loading_ = true;
    for (const char* ext : {IndicatorExtension, TradingSystemExtension}) {
        for (const std::string& name : FilesWithExtension(folder, ext)) {
            try {
                std::string bytes;
                if (!ReadWholeFile(folder + name, bytes))
                    throw EDefinitionPackageError("The file cannot be read");
                pugi::xml_document doc;
                ReadDefinitionDocument(bytes, doc);
                const pugi::xml_node root = doc.document_element();
                if (!IsDefinitionRoot(root, RootName()))
                    continue;
                std::unique_ptr<TSignal> definition = CreateItem();
                // A definition read only in part is kept all the same.
                definition->LoadFromXML(root);
                definition->FolderKind = folderKind;
                definition->FileName = fs::path(name).stem().string();
                definition->Folder = folder;
                Add(std::move(definition));
            } catch (const std::exception& e) {
                LogFailure("Loading the definition " + folder + name, e);
            }
        }
    }
    loading_ = false;
}

void TSignalList::Changed() {
    if (!loading_)
        SignalLibraryWaiters().NotifyAll(this, WaiterItemChanged);
}

TEventWaiterList& SignalLibraryWaiters() {
    static TEventWaiterList waiters;
    return waiters;
}

TSignal& TSignalList::Add(std::unique_ptr<TSignal> definition) {
    if (FindByID(definition->ID))
        definition->ID = NewIndicatorId();
    definition->OwnerList = this;
    TSignal& added = *definition;
    items_.push_back(std::move(definition));
    userFunctions_.AddUserFunction(added);
    Changed();
    return added;
}

std::unique_ptr<TSignal> TSignalList::Remove(TSignal& definition) {
    const auto it =
        std::find_if(items_.begin(), items_.end(), [&](const auto& d) { return d.get() == &definition; });
    if (it == items_.end())
        return nullptr;
    std::unique_ptr<TSignal> taken = std::move(*it);
    items_.erase(it);
    userFunctions_.RemoveUserFunction(definition);
    Changed();
    return taken;
}

void TSignalList::RefreshUserFunction(TSignal& definition) {
    if (TcustomFunc* f = userFunctions_.FindUserFunction(definition))
        f->LoadFromDefinition();
}

TSignal* TSignalList::FindByID(const std::string& id) const {
    int index = -1;
    return FindIndexByID(id, index) ? items_[static_cast<size_t>(index)].get() : nullptr;
}

bool TSignalList::FindIndexByID(const std::string& id, int& index) const {
    for (index = 0; index < Count(); ++index)
        if (items_[static_cast<size_t>(index)]->ID == id)
            return true;
    index = -1;
    return false;
}

bool TSignalList::FindIndexByName(const std::string& name, int& index) const {
    for (index = 0; index < Count(); ++index)
        if (items_[static_cast<size_t>(index)]->SigName == name)
            return true;
    index = -1;
    return false;
}

void TSignalList::SortByName() {
    SortList(items_, [](const std::unique_ptr<TSignal>& a, const std::unique_ptr<TSignal>& b) {
        const int byName = QString::localeAwareCompare(QString::fromStdString(a->SigName),
                                                       QString::fromStdString(b->SigName));
        if (byName != 0)
            return byName;
        return QString::localeAwareCompare(QString::fromStdString(a->ID), QString::fromStdString(b->ID));
    });
}

void TSignalList::RefreshAll() {
    for (const auto& d : items_)
        d->Refresh();
}

void TSignalList::MakeNameUnique(TSignal& definition) const {
    MakeNameUniqueExcept(definition, {});
}

void TSignalList::MakeNameUniqueExcept(TSignal& definition, const std::string& id) const {
    auto isOther = [&](const TSignal& d) { return &d != &definition && (id.empty() || d.ID != id); };
    const bool clash = std::any_of(items_.begin(), items_.end(), [&](const auto& d) {
        return isOther(*d) && d->SigName == definition.SigName;
    });
    if (!clash)
        return;
    const std::string base = SplitNumberedName(definition.SigName).first;
    std::set<long long> taken;
    for (const auto& d : items_)
        if (isOther(*d)) {
            const auto [otherBase, number] = SplitNumberedName(d->SigName);
            if (otherBase == base)
                taken.insert(number);
        }
    long long n = 2;
    while (taken.count(n))
        ++n;
    definition.SigName = base + "(" + std::to_string(n) + ")";
}

namespace {

TFuncCategory& UserIndicatorsEntries() {
    TFuncCategories& catalogue = FunctionCatalogue();
    TFuncCategory* category = catalogue.GetCategory(UserIndicatorsCategory);
    return category ? *category : catalogue.AddCategory(UserIndicatorsCategory);
}

// "Name(P1 : NUMBER,P2 : DATA ARRAY) => Out1,Out2", the notes as its description.
void AddUserFunctionEntry(TFuncCategory& category, const TcustomFunc& f) {
    std::string signature = f.Name + "(";
    for (size_t p = 0; p < f.ParamNames.size(); ++p)
        signature += (p ? "," : "") + f.ParamNames[p] + " : " +
                     (f.ArgKinds[p] == _pKindVector ? "DATA ARRAY" : "NUMBER");
    signature += ")";
    std::string outputs;
    for (int o = 0; o < f.Definition->GetOutputCount(); ++o)
        outputs += (o ? "," : "") + f.Definition->GetOutputVarName(o);
    if (!outputs.empty())
        signature += " => " + outputs;
    category.AddFunction(f.Name, signature, "?", f.Definition->Notes, f.ArgCount());
}

} // namespace

void TSignalList::RegisterUserFunctionsInCatalogue() const {
    TFuncCategory& category = UserIndicatorsEntries();
    category.Items().clear(); // the library's whole list, also when it is loaded again
    for (int i = 0; i < userFunctions_.Count(); ++i)
        if (const auto* f = dynamic_cast<const TcustomFunc*>(userFunctions_.Item(i)); f && f->Definition)
            AddUserFunctionEntry(category, *f);
}

void TSignalList::RegisterUserFunctionInCatalogue(const TSignal& definition) const {
    for (int i = 0; i < userFunctions_.Count(); ++i)
        if (const auto* f = dynamic_cast<const TcustomFunc*>(userFunctions_.Item(i)); f && f->Definition == &definition) {
            AddUserFunctionEntry(UserIndicatorsEntries(), *f);
            return;
        }
}

TSignalList* IndicatorLibrary() {
    return g_indicators.get();
}
TSignalList* TradingSystemLibrary() {
    return g_tradingSystems.get();
}

void InitSignalLibraries() {
    PriceSourceItems();
    MAKindItems();
    PropertyTypeDescriptors();
    g_indicators = std::make_unique<TSignalList>(1);
    g_tradingSystems = std::make_unique<TSignalList>(2);
    g_indicators->LoadFolder(g_indicators->GetStandardFolder(), 0);
    g_indicators->LoadFolder(g_indicators->GetUserFolder(), 1);
    g_indicators->RegisterUserFunctionsInCatalogue();
    g_tradingSystems->LoadFolder(g_tradingSystems->GetStandardFolder(), 0);
    g_tradingSystems->LoadFolder(g_tradingSystems->GetUserFolder(), 1);
    g_tradingSystems->SortByName();
    g_indicators->SortByName();
}

void FreeSignalLibraries() {
    if (TFuncCategory* category = FunctionCatalogue().GetCategory(UserIndicatorsCategory))
        category->Items().clear();
    g_tradingSystems.reset();
    g_indicators.reset();
}

} // namespace korvane
