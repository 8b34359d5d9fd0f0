#include "script/NameTable.h"

#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/Signal.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

void TexprVar::CheckSameClass(const TexprVar& other) const {
    if (typeid(*this) != typeid(other))
        throw EexprVarException(std::string("Can not assign ") + other.ClassName() + " to " + ClassName());
}

void TexprVar::Assign(const TexprVar& other) {
    CheckSameClass(other);
    Name = other.Name;
    Value = other.Value;
}

void TmountExprVar::Assign(const TexprVar& other) {
    TexprVar::Assign(other);
    Tree = static_cast<const TmountExprVar&>(other).Tree;
    OwnsTree = false;
}

void TexprDataProvider::Assign(const TexprVar& other) {
    TexprVar::Assign(other);
    Stream = static_cast<const TexprDataProvider&>(other).Stream;
}

void TexprFunc::Assign(const TexprVar& other) {
    TexprVar::Assign(other);
    const auto& o = static_cast<const TexprFunc&>(other);
    ArgKinds = o.ArgKinds;
    KeepsResults = o.KeepsResults;
    Callback = o.Callback;
    Prepare = o.Prepare;
    Series = o.Series;
    Columns = o.Columns;
    HasPrepare = o.HasPrepare;
    CurrentArgs = o.CurrentArgs;
}

void TcustomFunc::Assign(const TexprVar& other) {
    TexprFunc::Assign(other);
    const auto& o = static_cast<const TcustomFunc&>(other);
    Definition = o.Definition;
    ParamNames = o.ParamNames;
    AcceptsUndefined = true;
}

void TcustomFunc::LoadFromDefinition() {
    Name = Definition->ShortName;
    AcceptsUndefined = true;
    ParamNames.clear();
    ArgKinds.clear();
    for (int i = 0; i < Definition->Parameters.Count(); ++i) {
        const TSignalProperty* p = Definition->Parameters.GetItem(i);
        ParamNames.push_back(p->Name);
        const auto* list = dynamic_cast<const TIntegerInListSP*>(p);
        ArgKinds.push_back(list && list->ListKind == "price" ? _pKindVector : _pKindSimple);
    }
}

int TcustomFunc::ParamIndex(const std::string& name, TpKinds& kind) const {
    for (size_t i = 0; i < ParamNames.size(); ++i)
        if (SameText(ParamNames[i], name)) {
            kind = ArgKinds[i];
            return static_cast<int>(i);
        }
    return -1;
}

TVarSet::TVarSet() = default;
TVarSet::~TVarSet() = default;

TexprVar* TVarSet::Find(const std::string& name) const {
    for (const auto& v : items_)
        if (SameText(v->Name, name))
            return v.get();
    return nullptr;
}

TexprVar& TVarSet::Add(std::unique_ptr<TexprVar> var, bool unique) {
    if (unique && Exists(var->Name))
        throw EexprVarException("Var " + var->Name + " alredy exist !");
    items_.push_back(std::move(var));
    return *items_.back();
}

TexprVar& TVarSet::AddConstant(const std::string& name, TScriptValue value) {
    return AddVar(std::make_unique<TexprVar>(name, value));
}

TexprDataProvider& TVarSet::AddDataArray(const std::string& name, IdataStream* stream) {
    if (Exists(name))
        throw EexprVarException("Input data vector " + name + " alredy exist !");
    items_.push_back(std::make_unique<TexprDataProvider>(name, stream));
    return static_cast<TexprDataProvider&>(*items_.back());
}

TexprFunc& TVarSet::AddFunction(const std::string& name, const std::vector<TpKinds>& kinds,
                                bool keepsResults) {
    if (FindOverload(name, kinds))
        throw EexprVarException("Function " + name + " alredy exist !");
    auto f = std::make_unique<TexprFunc>();
    f->Name = name;
    f->ArgKinds = kinds;
    f->KeepsResults = keepsResults;
    items_.push_back(std::move(f));
    return static_cast<TexprFunc&>(*items_.back());
}

TexprFunc* TVarSet::FindOverload(const std::string& name, const std::vector<TpKinds>& kinds) const {
    for (const auto& v : items_) {
        auto* f = dynamic_cast<TexprFunc*>(v.get());
        if (!f || f->ArgKinds.size() != kinds.size() || !SameText(f->Name, name))
            continue;
        bool match = true;
        for (size_t i = 0; i < kinds.size() && match; ++i)
            match = (f->ArgKinds[i] == _pKindString) == (kinds[i] == _pKindString);
        if (match)
            return f;
    }
    return nullptr;
}

TcustomFunc& TVarSet::AddUserFunction(TSignal& definition) {
    auto f = std::make_unique<TcustomFunc>();
    f->Definition = &definition;
    f->LoadFromDefinition();
    items_.push_back(std::move(f));
    return static_cast<TcustomFunc&>(*items_.back());
}

TcustomFunc* TVarSet::FindUserFunction(const TSignal& definition) const {
    for (const auto& v : items_)
        if (auto* f = dynamic_cast<TcustomFunc*>(v.get()); f && f->Definition == &definition)
            return f;
    return nullptr;
}

std::unique_ptr<TexprVar> TVarSet::RemoveUserFunction(const TSignal& definition) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (auto* f = dynamic_cast<TcustomFunc*>(it->get()); f && f->Definition == &definition) {
            std::unique_ptr<TexprVar> taken = std::move(*it);
            items_.erase(it);
            return taken;
        }
    return nullptr;
}

namespace {

template <class T> T* Typed(TexprVar* v, const std::string& name, const char* what) {
    if (!v)
        return nullptr;
    T* typed = dynamic_cast<T*>(v);
    if (!typed)
        throw std::runtime_error(name + what);
    return typed;
}

} // namespace

TmountExprVar* TVarSet::FindStatementVar(const std::string& name) const {
    return Typed<TmountExprVar>(Find(name), name, " is not a TMountexprVar");
}

TexprFunc* TVarSet::FindFunction(const std::string& name) const {
    return Typed<TexprFunc>(Find(name), name, " is not a TexprFunc");
}

TexprDataProvider* TVarSet::FindDataArray(const std::string& name) const {
    return Typed<TexprDataProvider>(Find(name), name, " is not a TexprDataProvider");
}

std::unique_ptr<TcustomFunc> TVarSet::CopyUserFunction(const std::string& name) const {
    const TcustomFunc* f = Typed<TcustomFunc>(Find(name), name, " is not a TcustomFunc");
    if (!f)
        return nullptr;
    auto copy = std::make_unique<TcustomFunc>();
    copy->Assign(*f);
    return copy;
}

void TVarSet::SeekDataArrays(int i) const {
    for (const auto& v : items_)
        if (auto* d = dynamic_cast<TexprDataProvider*>(v.get()); d && d->Stream)
            d->Stream->SeekTo(i);
}

void TVarSet::CutStreams(int i) const {
    for (const auto& v : items_)
        if (auto* d = dynamic_cast<TexprDataProvider*>(v.get()); d && d->Stream)
            while (d->Stream->LastIndex() > i) {
                d->Stream->SeekTo(d->Stream->LastIndex());
                d->Stream->DropLast();
            }
}

void TVarSet::AddNull() {
    AddConstant("NULL", UndefinedValue());
}

void TVarSet::AddStdConstants() {
    for (const TstdConst& c : StdConstants())
        AddConstant(c.Name, DefinedValue(c.Value));
}

bool TVarSet::IsConstantName(const std::string& name) {
    const auto& list = StdConstants();
    return std::any_of(list.begin(), list.end(), [&](const TstdConst& c) { return SameText(c.Name, name); });
}

void TNameSpace::Enter(const std::string& name) {
    if (!Contains(name))
        used_.push_back(name);
    if (!IsCompiling(name))
        compiling_.push_back(name);
}

void TNameSpace::Leave(const std::string& name) {
    std::erase_if(compiling_, [&](const std::string& n) { return SameText(n, name); });
}

bool TNameSpace::IsCompiling(const std::string& name) const {
    return std::any_of(compiling_.begin(), compiling_.end(),
                       [&](const std::string& n) { return SameText(n, name); });
}

bool TNameSpace::Contains(const std::string& name) const {
    return std::any_of(used_.begin(), used_.end(), [&](const std::string& n) { return SameText(n, name); });
}

void TNameSpace::Clear() {
    used_.clear();
    compiling_.clear();
}

std::unique_ptr<TcustomFunc> Tpackage::FindUserFunction(const std::string& name) const {
    for (TVarSet* table : tables_)
        if (dynamic_cast<TcustomFunc*>(table->Find(name)))
            return table->CopyUserFunction(name);
    return nullptr;
}

void Tpackage::AddTable(TVarSet* table) {
    if (std::find(tables_.begin(), tables_.end(), table) == tables_.end())
        tables_.push_back(table);
}

void Tpackage::AddAllFrom(const Tpackage& other) {
    for (TVarSet* table : other.tables_)
        AddTable(table);
}

} // namespace korvane
