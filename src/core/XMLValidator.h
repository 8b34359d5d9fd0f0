#pragma once
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// Binds the attributes of a server element to a model's fields once (in the model's
// constructor); Apply then copies every attribute of an element into its field in creation
// order. Used on the thread that owns the model. Failures are exceptions: a missing required
// attribute throws std::runtime_error "Not find <name> attribute"; a bad integer throws
// std::invalid_argument. The first failure stops the walk.

class TXMLValidatorList;

class TXMLValidator {
public:
    virtual ~TXMLValidator() = default;
    virtual void Validate(const pugi::xml_node& node) = 0;

    const std::string& AttrName() const { return attrName_; }
    bool HasDefault() const { return hasDefault_; }

protected:
    TXMLValidator(std::string attrName, bool hasDefault);
    [[noreturn]] void RaiseMissing() const;

private:
    std::string attrName_;
    bool hasDefault_;
};

class TXMLIntValidator : public TXMLValidator {
public:
    // A required attribute; the new validator is appended to (and owned by) the list.
    static TXMLIntValidator& Create(TXMLValidatorList& list, int32_t* target, std::string attrName);
    static TXMLIntValidator& CreateOptional(TXMLValidatorList& list, int32_t def, int32_t* target,
                                            std::string attrName);
    void Validate(const pugi::xml_node& node) override;

private:
    TXMLIntValidator(int32_t* target, int32_t def, std::string attrName, bool hasDefault);
    int32_t* target_;
    int32_t default_;
};

class TXMLStrValidator : public TXMLValidator {
public:
    static TXMLStrValidator& Create(TXMLValidatorList& list, std::string* target, std::string attrName);
    static TXMLStrValidator& CreateOptional(TXMLValidatorList& list, std::string def, std::string* target,
                                            std::string attrName);
    void Validate(const pugi::xml_node& node) override;

private:
    TXMLStrValidator(std::string* target, std::string def, std::string attrName, bool hasDefault);
    std::string* target_;
    std::string default_;
};

// The same for required text attributes by one table of member pointers that every object of
// a class shares: a class with tens of thousands of objects (trades) keeps no binding in each.
template <class T> struct TXMLStrField {
    const char* AttrName;
    std::string T::*Member;
};
const char* RequiredAttrValue(const pugi::xml_node& node, const char* attrName);
template <class T, size_t N>
void ApplyStrFields(const TXMLStrField<T> (&fields)[N], T& object, const pugi::xml_node& node) {
    for (const TXMLStrField<T>& field : fields)
        object.*field.Member = RequiredAttrValue(node, field.AttrName);
}

class TXMLValidatorList {
public:
    TXMLValidator& Add(std::unique_ptr<TXMLValidator> validator);
    void Clear() { items_.clear(); }
    void Apply(const pugi::xml_node& node) const;
    size_t Count() const { return items_.size(); }

private:
    std::vector<std::unique_ptr<TXMLValidator>> items_;
};

} // namespace korvane
