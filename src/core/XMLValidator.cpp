#include "core/XMLValidator.h"

#include "core/XMLUtils.h"

#include <stdexcept>

namespace korvane {

TXMLValidator::TXMLValidator(std::string attrName, bool hasDefault)
    : FAttrName(std::move(attrName)), FHasDefault(hasDefault) {}

void TXMLValidator::RaiseMissing() const {
    throw std::runtime_error("Not find " + FAttrName + " attribute");
}

TXMLIntValidator::TXMLIntValidator(int32_t* target, int32_t def, std::string attrName, bool hasDefault)
    : TXMLValidator(std::move(attrName), hasDefault), FTarget(target), FDefault(def) {}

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
        *FTarget = FDefault;
        return;
    }
    int32_t v = 0;
    if (!VariantToInt(attr.value(), v))
        throw std::invalid_argument("Could not convert \"" + std::string(attr.value()) + "\" of attribute " +
                                    AttrName() + " into an integer");
    *FTarget = v;
}

TXMLStrValidator::TXMLStrValidator(std::string* target, std::string def, std::string attrName,
                                   bool hasDefault)
    : TXMLValidator(std::move(attrName), hasDefault), FTarget(target), FDefault(std::move(def)) {}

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
        *FTarget = FDefault;
        return;
    }
    *FTarget = attr.value();
}

TXMLValidator& TXMLValidatorList::Add(std::unique_ptr<TXMLValidator> validator) {
    FItems.push_back(std::move(validator));
    return *FItems.back();
}

void TXMLValidatorList::Apply(const pugi::xml_node& node) const {
    for (const auto& v : FItems)
        v->Validate(node);
}

} // namespace korvane
