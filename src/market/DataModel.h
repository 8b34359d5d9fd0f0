#pragma once
#include <memory>

namespace korvane {

// Common base of the shared trade and order models, so that one link (an order's parent) can
// name either. Models are shared: whoever holds a pointer keeps the model alive.
class IDataModel {
public:
    virtual ~IDataModel() = default;
};

using IDataModelPtr = std::shared_ptr<IDataModel>;

} // namespace korvane
