#pragma once
#include "shell/LogoWindow.h"

#include <QImage>

#include <string>

namespace korvane {

// The logo drawn at an earlier start, kept in the program folder so that the next start can show
// it at its first paint, before the fonts its text needs are loaded. The file is keyed by the look
// it was drawn from, the platform and Qt's version. Any thread.

std::string KeptLogoPath();

// The kept logo of `look`; a null image when the file is missing, unreadable, cut short or of
// another look.
QImage ReadKeptLogo(const std::string& path, const TLogoLook& look);

// DrawLogo of `look`, kept at `path` for the next start when it differs from `kept` (the image
// read at this start). A failed save is logged and leaves the start as it is.
QImage DrawAndKeepLogo(const TLogoLook& look, const std::string& path, const QImage& kept);

} // namespace korvane
