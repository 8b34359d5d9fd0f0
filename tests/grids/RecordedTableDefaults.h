#pragma once
// Records the grid kinds whose new defaults the Table properties dialog hands on, while it lives.
#include "gridbase/TableDefaultsApplier.h"
#include "support/ScopedSeam.h"

#include <string>
#include <vector>

namespace korvane::test {

class RecordedTableDefaults final : public ITableDefaultsApplier {
public:
    explicit RecordedTableDefaults(std::vector<std::string>& into) : into_(into) {}
    void ApplyTableDefaults(const std::string& frameClassName) override { into_.push_back(frameClassName); }

private:
    std::vector<std::string>& into_;
    ScopedSeam<ITableDefaultsApplier> bound_{this};
};

} // namespace korvane::test
