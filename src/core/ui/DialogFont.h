#pragma once
#include <string>

class QObject;

namespace korvane {

// Puts the installed font of a logical font name (font substitution of the current language)
// on a form or control and on every widget it owns, recursively. A widget whose "Tag"
// property is -1 keeps its own font; the widgets it owns are still visited. Main thread.
void SetFontRecursive(QObject* root, const std::string& logicalName);

// SetFontRecursive with the dialog font "KOArial".
void ApplyDialogFont(QObject* root);

// Tag value of a widget that keeps its own font.
constexpr int KeepOwnFontTag = -1;

} // namespace korvane
