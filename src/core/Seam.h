#pragma once
#include <atomic>

namespace korvane {

// The attachment points between subsystems. A subsystem that needs a later one declares a small
// interface in its own folder and calls it through Seam<Interface>(); the later subsystem, or an
// adapter in app/, implements it, and the composition step binds it with BindSeam. The
// implementation is not owned; binding null unbinds, and an unbound seam answers null, which each
// interface's header says the meaning of. Binding and reading are atomic, so a worker thread may
// read a seam that the main thread binds.
template <class Interface> inline std::atomic<Interface*> BoundSeam{nullptr};

template <class Interface> void BindSeam(Interface* implementation) {
    BoundSeam<Interface>.store(implementation);
}

template <class Interface> Interface* Seam() {
    return BoundSeam<Interface>.load();
}

} // namespace korvane
