#include "core/XMLValidator.h"

#include "core/XMLUtils.h"

#include <stdexcept>

namespace korvane {

TXMLValidator::TXMLValidator(std::string attrName, bool hasDefault)
    : attrName_(std::move(attrName)), hasDefault_(hasDefault) {}

namespace {

[[noreturn]] void RaiseMissingAttr(const std::string& attrName) {
    throw std::runtime_error("Not find " + attrName + " attribute");
}

} // namespace

void TXMLValidator::RaiseMissing() const {
    RaiseMissingAttr(attrName_);
}

const char* RequiredAttrValue(const pugi::xml_node& node, const char* attrName) {
    const pugi::xml_attribute attr = node.attribute(attrName);
    if (!attr)
        RaiseMissingAttr(attrName);
    return attr.value();
}

TXMLIntValidator::TXMLIntValidator(int32_t* target, int32_t def, std::string attrName, bool hasDefault)
    : TXMLValidator(std::move(attrName), hasDefault), target_(target), default_(def) {}

TXMLIntValidator& TXMLIntValidator::Create(TXMLValidatorList& list, int32_t* target, std::string attrName) {
    return static_cast<TXMLIntValidator&>(list.Add(
        std::unique_ptr<TXMLValidator>(new TXMLIntValidator(target, 0, std::move(attrName), false))));
}

TXMLIntValidator& TXMLIntValidator::CreateOptional(TXMLValidatorList& list, int32_t def, int32_t* target,
                                                   std::string attrName) {
    return static_cast<TXMLIntValidator&>(list.Add(
        std::unique_ptr<TXMLValidator>(new TXMLIntValidator(target, def, std::move(attrName), true))));
}

void TXMLIntValidator::Validate(const pugi::xml_node& node) {
    const pugi::xml_attribute attr = node.attribute(AttrName().c_str());
    if (!attr) {
        if (!HasDefault())
            RaiseMissing();
        *target_ = default_;
        return;
    }
    int32_t v = 0;
    if (!VariantToInt(attr.value(), v))
        throw std::invalid_argument("Could not convert \"" + std::string(attr.value()) + "\" of attribute " +
                                    AttrName() + " into an integer");
    *target_ = v;
}

TXMLStrValidator::TXMLStrValidator(std::string* target, std::string def, std::string attrName,
                                   bool hasDefault)
    : TXMLValidator(std::move(attrName), hasDefault), target_(target), default_(std::move(def)) {}

TXMLStrValidator& TXMLStrValidator::Create(TXMLValidatorList& list, std::string* target,
                                           std::string attrName) {
    return static_cast<TXMLStrValidator&>(list.Add(
        std::unique_ptr<TXMLValidator>(new TXMLStrValidator(target, {}, std::move(attrName), false))));
}

TXMLStrValidator& TXMLStrValidator::CreateOptional(TXMLValidatorList& list, std::string def,
                                                   std::string* target, std::string attrName) {
    return static_cast<TXMLStrValidator&>(list.Add(std::unique_ptr<TXMLValidator>(
        new TXMLStrValidator(target, std::move(def), std::move(attrName), true))));
}

void TXMLStrValidator::Validate(const pugi::xml_node& node) {
    const pugi::xml_attribute attr = node.attribute(AttrName().c_str());
    if (!attr) {
        if (!HasDefault())
            RaiseMissing();
        *target_ = default_;
        return;
    }
    *target_ = attr.value();
}

TXMLValidator& TXMLValidatorList::Add(std::unique_ptr<TXMLValidator> validator) {
    items_.push_back(std::move(validator));
    return *items_.back();
}

void TXMLValidatorList::Apply(const pugi::xml_node& node) const {
    for (const auto& v : items_)
        v->Validate(node);
}

} // namespace korvane
