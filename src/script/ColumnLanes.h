#pragma once
#include <cmath>
#include <cstring>
#include <type_traits>

namespace korvane {

// Two doubles in one vector register, worked on by one instruction: the column forms run over
// two bars (or two parts of a column) at a time. Bit operations on them stay in that register
// rather than going through an integer one and back.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = decltype(Lanes{} < Lanes{});

inline Lanes LoadLanes(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreLanes(double* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// v in a double or in both lanes, for code written once for either.
template <class T> T Fill(double v) {
    if constexpr (std::is_same_v<T, Lanes>)
        return Lanes{v, v};
    else
        return v;
}

inline bool AnyLane(LaneMask m) {
    return (m[0] | m[1]) != 0;
}

inline double Abs(double v) {
    return std::fabs(v);
}
inline Lanes Abs(Lanes v) {
    constexpr long long magnitude = 0x7fffffffffffffff; // every bit but the sign
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & LaneMask{magnitude, magnitude});
}

} // namespace korvane
