#include "core/ui/BalloonPlacement.h"

#include <cmath>

namespace korvane {

namespace {

constexpr int T = BalloonTail;
constexpr int K = BalloonTailOffset;

struct Fit {
    int firstFallback;
    int secondFallback;
};

// The two fit tests of each orientation: the first asks whether the body has room on the side
// the tail points away from, the second whether it fits along the edge.
bool FirstTest(int o, int W, int H, int L, int R, int U, int Dn) {
    switch (o) {
    case 1:
    case 2:
        return H - T > Dn;
    case 3:
    case 4:
        return W - T > L;
    case 5:
    case 6:
        return W - T > R;
    default:
        return H - T > U;
    }
}

bool SecondTest(int o, int W, int H, int L, int R, int U, int Dn) {
    switch (o) {
    case 1:
        return W - T - K > L;
    case 2:
        return W + T - K > R;
    case 3:
        return H - T - K > Dn;
    case 4:
        return H + T - K > U;
    case 5:
        return H - T - K > Dn;
    case 6:
        return H - T - K > U;
    case 7:
        return W - 2 * T - K > L;
    default:
        return W - 2 * T - K > R;
    }
}

constexpr Fit Fallbacks[9] = {{0, 0}, {7, 2}, {8, 1}, {5, 4}, {5, 3}, {3, 6}, {4, 5}, {1, 8}, {1, 7}};

void Take(TBalloonPlacement& p, int o, int W, int H, int px, int py) {
    p.Orientation = o;
    using P = TBalloonPoint;
    switch (o) {
    case 1:
        p.Left = px - W + K + T, p.Top = py;
        p.A = P{W - K - T, 0}, p.B = P{W - K - T, T + 1}, p.C = P{W - K - 2 * T - 1, T + 1};
        p.D = P{W - K - T - 1, 1}, p.E = P{W - K - T - 1, T}, p.F = P{W - K - 2 * T, T};
        break;
    case 2:
        p.Left = px - K - T, p.Top = py;
        p.A = P{K + T, 0}, p.B = P{K + T, T}, p.C = P{K + 2 * T, T};
        p.D = P{K + T, 1}, p.E = P{K + T, T}, p.F = P{K + 2 * T - 1, T};
        break;
    case 3:
        p.Left = px - W, p.Top = py - K - T;
        p.A = P{W + 1, K + T}, p.B = P{W - T, K + T}, p.C = P{W - T, K + 2 * T};
        p.D = P{W - 1, K + T}, p.E = P{W - T - 1, K + T}, p.F = P{W - T - 1, K + 2 * T};
        break;
    case 4:
        p.Left = px - W, p.Top = py - H + K + T;
        p.A = P{W, H - K - T}, p.B = P{W - T - 1, H - K - T}, p.C = P{W - T - 1, H - K - 2 * T};
        p.D = P{W - 3, H - K - T - 1}, p.E = P{W - T - 1, H - K - T - 1},
        p.F = P{W - T - 1, H - K - 2 * T + 1};
        break;
    case 5:
        p.Left = px, p.Top = py - T - K;
        p.A = P{0, K + T + 1}, p.B = P{T, K + T + 1}, p.C = P{T, K + 2 * T + 1};
        p.D = p.A, p.E = p.B, p.F = p.C;
        break;
    case 6:
        p.Left = px, p.Top = py - H + T + K;
        p.A = P{0, H - K - T}, p.B = P{T, H - K - T}, p.C = P{T, H - K - 2 * T};
        p.D = P{1, H - K - T - 1}, p.E = P{T, H - K - T - 1}, p.F = p.C;
        break;
    case 7:
        p.Left = px - W + T + K, p.Top = py - H;
        p.A = P{W - T - K, H}, p.B = P{W - T - K, H - T}, p.C = P{W - 2 * T - K, H - T};
        p.D = P{W - T - K - 1, H - 1}, p.E = P{W - T - K - 1, H - T - 1},
        p.F = P{W - 2 * T - K - 1, H - T - 1};
        break;
    default:
        p.Left = px - K - T, p.Top = py - H;
        p.A = P{T + K, H}, p.B = P{T + K, H - T}, p.C = P{2 * T + K, H - T};
        p.D = P{T + K, H - 1}, p.E = P{T + K, H - T - 1}, p.F = P{2 * T + K, H - T - 1};
        break;
    }
}

const std::array<std::string, BalloonStandardButtons> DefaultCaptions = {
    "&Yes", "&No", "&Ok", "&Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&NoToAll", "&YesToAll", "&Help"};

std::array<std::string, BalloonStandardButtons> captions = DefaultCaptions;

} // namespace

TBalloonPlacement PlaceBalloon(int W, int H, TBalloonPoint tip, int screenWidth, int screenHeight,
                               const TBalloonMargins& m, int o) {
    TBalloonPlacement p;
    p.BodyLeft = T, p.BodyTop = T, p.BodyRight = W - T, p.BodyBottom = H - T;
    const int L = tip.x - m.left;
    const int R = screenWidth - tip.x - m.right;
    const int U = tip.y - m.top;
    const int Dn = screenHeight - tip.y - m.bottom;
    if (o < 1 || o > 8) {
        // Ties go to the right of and below the point, where a balloon is read most easily.
        const bool left = L > R;
        const bool up = U > Dn;
        o = up ? (left ? 7 : 8) : (left ? 1 : 2);
    }
    bool tried[9] = {};
    for (;;) {
        tried[o] = true;
        int next = 0;
        if (FirstTest(o, W, H, L, R, U, Dn))
            next = Fallbacks[o].firstFallback;
        else if (SecondTest(o, W, H, L, R, U, Dn))
            next = Fallbacks[o].secondFallback;
        if (next == 0 || tried[next])
            break;
        o = next;
    }
    Take(p, o, W, H, tip.x, tip.y);
    return p;
}

int BalloonProgressMax(int timeOutMs) {
    return static_cast<int>(std::nearbyint(static_cast<double>(timeOutMs) / 100.0));
}

int BalloonRowWidth(int buttons, int imageWidth) {
    return buttons <= 0 ? 0 : buttons * imageWidth + (buttons - 1) * BalloonButtonGap;
}

TBalloonPoint BalloonTargetPoint(int left, int top, int right, int bottom, THandleOrientation how) {
    switch (how) {
    case THandleOrientation::hoLeftDown:
        return {left, bottom};
    case THandleOrientation::hoLeftUp:
        return {left, top};
    case THandleOrientation::hoRightDown:
        return {right, bottom};
    case THandleOrientation::hoRightUp:
        return {right, top};
    case THandleOrientation::hoCenter:
        break;
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

const std::array<std::string, BalloonStandardButtons>& BalloonButtonCaptions() {
    return captions;
}

void SetBalloonButtonCaptions(const std::string& value) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (start < value.size()) {
        const auto end = value.find(';', start);
        if (end == std::string::npos) {
            pieces.push_back(value.substr(start));
            break;
        }
        pieces.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    // Pieces replace the defaults, never what an earlier value left.
    captions = DefaultCaptions;
    for (std::size_t i = 0; i < pieces.size() && i < captions.size(); ++i)
        captions[i] = pieces[i];
}

void ResetBalloonButtonCaptions() {
    captions = DefaultCaptions;
}

} // namespace korvane
