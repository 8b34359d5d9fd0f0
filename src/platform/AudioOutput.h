#pragma once
#include <string>

namespace korvane {

// The machine's default audio device through Qt Multimedia, which lives in a module of its own
// loaded on the first call here (not at start). Needs the application object.

// True when the application object exists, the sound module loads and the machine has an
// audio output.
bool HasAudioOutput();

// Plays one wave file to its end; throws std::runtime_error when it cannot be played (a file
// that is no wave file is refused before the device is asked: the device would wait for the rest
// of it). Runs a local event loop in the calling thread while the sound plays, so any thread may
// call it.
void PlayWaveFileToEnd(const std::string& path);

// True when the file starts as a wave file does: "RIFF", a length, "WAVE", and at least a whole
// header's worth of bytes.
bool LooksLikeWaveFile(const std::string& path);

// Lowers the calling thread's scheduling priority a step below normal (sound and other
// background threads); failures are ignored, the thread just keeps its priority.
void LowerCurrentThreadPriority();

} // namespace korvane
