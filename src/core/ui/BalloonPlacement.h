#pragma once
// Arithmetic of the speech-balloon windows: where the window goes around the point its tail
// points at, the tail's corner points, the countdown length and the shared button captions.
// Free of widgets so it is tested without a screen. The caption table is main-thread only.
#include <array>
#include <string>
#include <vector>

namespace korvane {

constexpr int BalloonTail = 18;       // T: depth of the tail and the body's inset
constexpr int BalloonTailOffset = 24; // K: distance of the tail from the body's corner
constexpr int BalloonMargin = 8;      // M
constexpr int BalloonSpacing = 6;     // S
constexpr int BalloonButtonGap = 5;

struct TBalloonPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TBalloonPoint&, const TBalloonPoint&) = default;
};

// Room taken by panels at the screen's edges.
struct TBalloonMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct TBalloonPlacement {
    int Orientation = 0; // 1..8, the side and end of the body the tail leaves from
    int Left = 0;        // window position on the screen
    int Top = 0;
    int BodyLeft = 0, BodyTop = 0, BodyRight = 0, BodyBottom = 0;
    TBalloonPoint A, B, C; // tail triangle of the window shape, A the tip
    TBalloonPoint D, E, F; // drawn tail outline, D the tip, E and F on the body
};

// Places a W x H balloon so that its tip is at (px, py) on a screen of the given size.
// Orientation 0 chooses the side with more room; 1..8 ask for one, falling back to another
// when it does not fit. When the fallbacks come back to an orientation already tried, nothing
// fits and the last one tried is taken.
TBalloonPlacement PlaceBalloon(int width, int height, TBalloonPoint tip, int screenWidth, int screenHeight,
                               const TBalloonMargins& margins, int orientation);

// Steps of the 100 ms countdown bar for a time-out in ms (halves to even).
int BalloonProgressMax(int timeOutMs);

// Width of a row of n buttons of the given image width.
int BalloonRowWidth(int buttons, int imageWidth);

// Which point of the target window's rectangle the tail points at.
enum class THandleOrientation { hoCenter, hoLeftDown, hoLeftUp, hoRightDown, hoRightUp };
TBalloonPoint BalloonTargetPoint(int left, int top, int right, int bottom, THandleOrientation how);

// The captions of the standard balloon buttons ("&Yes" … "&Help"), shared by every balloon.
constexpr int BalloonStandardButtons = 11;
const std::array<std::string, BalloonStandardButtons>& BalloonButtonCaptions();
// The defaults with their first captions replaced by the ";"-separated pieces of the value;
// "" gives the eleven defaults.
void SetBalloonButtonCaptions(const std::string& value);
// Puts the default captions back.
void ResetBalloonButtonCaptions();

} // namespace korvane
