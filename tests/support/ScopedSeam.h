#pragma once
// Binds a test's own implementation of a seam for one scope, and unbinds it at the end.
#include "core/Seam.h"

namespace korvane::test {

template <class Interface> class ScopedSeam {
public:
    explicit ScopedSeam(Interface* implementation) { BindSeam<Interface>(implementation); }
    ~ScopedSeam() { BindSeam<Interface>(nullptr); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
};

} // namespace korvane::test
